// A movie's sound on a sound server that stops answering: libmpv's release then waits for the
// server, but closing or releasing the player returns at once; the plug-in tells the release as
// pending until the server answers again, and then it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/plugin/PluginTestSupport.h"
#include "tests/support/PulseServer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMovie.h"
#include "tests/support/VirtualXServer.h"

namespace plugintest {
namespace {

using Clock = std::chrono::steady_clock;

TEST(MovieFrozenSoundTest, CloseAndReleaseDoNotWaitForAFrozenSoundServer)
{
    testsupport::PulseServer pulse;
    if (!pulse.Installed()) GTEST_SKIP() << "pulseaudio is not installed";
    ASSERT_TRUE(pulse.Running()) << "pulseaudio did not start";
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::MakeTestMovie(dir.HostOf("mov.mpg"), "160x120", 5, true));
    const std::string file = dir.LogicalOf("mov.mpg");
    // The player's sound goes to the test's server (a dummy SDL driver would choose no sound).
    testsupport::ScopedEnv driver("SDL_AUDIODRIVER", nullptr);
    const std::string address = pulse.Address();
    testsupport::ScopedEnv server("PULSE_SERVER", address.c_str());
    RecordingEvents events;
    auto surface = MakeSurface(events);

    for (const bool release : {false, true}) {
        SCOPED_TRACE(release ? "released" : "closed");
        PlayerPtr player = NewPlayer();
        const MOVIE_PLAY_INFO info = PlayInfo(file, *surface, 0, 0, 320, 240);
        ASSERT_TRUE(player->Play(&info));
        ASSERT_TRUE(WaitFor([&] { return pulse.SinkInputs() >= 1; }, 10000)) << "the movie's sound never reached the server";
        Spin(500);
        pulse.Freeze();
        Spin(300);

        const auto started = Clock::now();
        if (release) {
            player.reset();
        } else {
            player->Stop();
            player->Close();
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        EXPECT_LT(took.count(), 500) << (release ? "ReleaseInstance" : "Stop and Close") << " took " << took.count()
                                     << " ms";
        EXPECT_EQ(VisibleMovieWidgets(*surface), 0);
        // libmpv still waits for the server, and says so; the game goes on meanwhile.
        EXPECT_FALSE(WaitForReleases(500));
        Spin(200);

        pulse.Thaw();
        EXPECT_TRUE(WaitForReleases(10000)) << "the release did not end once the server answered";
    }
}

}  // namespace
}  // namespace plugintest
