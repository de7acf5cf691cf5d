// The movie's volume: the player's percent becomes libmpv's cubic volume so that the movie is as
// loud as the game's music at the same settings, clamped to 0-100.
//
// Expected values worked out by hand. Music index v plays at 1000 x ln(v / 500) hundredths of a
// decibel, a gain of 10^(ln(v / 500) / 2); the engine hands the movie p = v x 100 / 499, and
// libmpv's gain is (volume / 100)^3:
//   p   music index   music gain   libmpv volume   (volume / 100)^3
//   1        5          0.00498        17.08           0.00498
//   25     125          0.2028         58.74           0.2027
//   50     250          0.4503         76.64           0.4502
//   100    499          1              100             1
#include <gtest/gtest.h>

#include <cmath>

#include "plugin/MovieVolume.h"
#include "plugin/VideoWndPlayer.h"
#include "tests/plugin/MovieFiles.h"
#include "tests/plugin/PluginTestSupport.h"

namespace plugintest {
namespace {

struct VolumeCase {
    int32_t percent;
    double mpvVolume;
    double musicGain;
};
const VolumeCase kVolumes[] = {
    {-5, 0.0, 0.0}, {0, 0.0, 0.0}, {1, 17.08, 0.00498}, {25, 58.74, 0.2028},
    {50, 76.64, 0.4503}, {100, 100.0, 1.0}, {150, 100.0, 1.0}, {INT32_MIN, 0.0, 0.0},
};

TEST(MovieVolumeTest, PercentBecomesTheMusicsLoudnessOnLibmpvsScale)
{
    for (const VolumeCase& c : kVolumes) {
        SCOPED_TRACE(c.percent);
        const double volume = vidplay::MpvVolumeFromPercent(c.percent);
        EXPECT_NEAR(volume, c.mpvVolume, 0.01);
        EXPECT_NEAR(std::pow(volume / 100.0, 3), c.musicGain, 0.002);
    }
}

// The value libmpv holds after Play and soon after SetVolume (a player of the static build,
// which can read it back).
TEST(MovieVolumeTest, LibmpvHoldsTheMappedVolume)
{
    RecordingEvents events;
    auto surface = MakeSurface(events);
    MovieFolder folder;
    const std::string file = folder.Write("long.y4m", SolidY4m(64, 48, 100, 25, kRed));

    vidplay::CVideoWndPlayer player;
    EXPECT_EQ(player.AppliedVolume(), -1) << "no movie open";
    const MOVIE_PLAY_INFO info = PlayInfo(file, *surface, 0, 0, 320, 240, 50);
    ASSERT_TRUE(player.Play(&info));
    EXPECT_NEAR(player.AppliedVolume(), 76.64, 0.01);

    // A change is queued, not waited for (the audio output may wait on its sound server).
    for (const VolumeCase& c : kVolumes) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(player.SetVolume(c.percent), 0);
        EXPECT_TRUE(WaitFor([&] { return std::abs(player.AppliedVolume() - c.mpvVolume) < 0.01; }, 2000))
            << player.AppliedVolume();
    }
    player.Close();
    EXPECT_EQ(player.SetVolume(50), 0) << "without a movie";
}

}  // namespace
}  // namespace plugintest
