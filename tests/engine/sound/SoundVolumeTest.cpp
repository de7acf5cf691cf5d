// The volume table and the fade arithmetic.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sound/ISound.h"
#include "engine/sound/SoundFade.h"
#include "engine/sound/SoundVolume.h"

namespace {

TEST(SoundVolumeTest, TableRowsAndEnds)
{
    struct Row {
        int index;
        int32_t attenuation;
    };
    // Valid indexes run from 0 to 499. The last three rows lie outside and take the nearest end:
    // -5 is as silent as 0, while 500 and 65535 are as loud as 499.
    const std::vector<Row> rows = {{0, -10000}, {1, -6224}, {2, -5526}, {3, -5115}, {10, -3912}, {100, -1609},
                                   {250, -693}, {400, -223}, {497, -6},  {498, -3},  {499, 0},
                                   {-5, -10000}, {500, 0},   {65535, 0}};
    for (const Row& row : rows) EXPECT_EQ(kuv::SoundAttenuation(row.index), row.attenuation) << row.index;
    // Louder never attenuates more.
    for (int i = 1; i < kuv::kSoundVolumeCount; ++i) {
        // Comparing neighbours covers the entries between the sampled rows; equal values are
        // allowed, a drop is not.
        EXPECT_GE(kuv::SoundAttenuation(i), kuv::SoundAttenuation(i - 1)) << i;
    }
}

TEST(SoundVolumeTest, FadeLevels)
{
    struct Case {
        uint16_t volume;
        bool mute;
        int state;
        uint32_t elapsed;
        uint32_t duration;
        uint32_t level;
    };
    // Fading in gives volume * elapsed / duration rounded down: 400 * 999 / 1000 is 399.6, so 399.
    // Fading out falls from the volume to zero: at 250 of 1000 ms, 300 of 400 is left. Mute gives
    // 0 in either direction. In the last case 499 * 4000000000 is far beyond 32 bits, so the
    // product needs a wider type to give 498.
    const std::vector<Case> cases = {
        {400, false, kuv::SOUND_FADE_IN, 0, 1000, 0},
        {400, false, kuv::SOUND_FADE_IN, 250, 1000, 100},
        {400, false, kuv::SOUND_FADE_IN, 999, 1000, 399},
        {400, false, kuv::SOUND_FADE_IN, 1000, 1000, 400},
        {400, false, kuv::SOUND_FADE_OUT, 0, 1000, 400},
        {400, false, kuv::SOUND_FADE_OUT, 250, 1000, 300},
        {400, false, kuv::SOUND_FADE_OUT, 1000, 1000, 0},
        {400, true, kuv::SOUND_FADE_IN, 500, 1000, 0},
        {400, true, kuv::SOUND_FADE_OUT, 500, 1000, 0},
        // A volume stored from -1 (65535) fades over its whole range; the caller limits it to 499.
        {65535, false, kuv::SOUND_FADE_IN, 1, 2, 32767},
        // Large times do not overflow.
        {499, false, kuv::SOUND_FADE_IN, 4000000000u, 4000000001u, 498},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kuv::FadeLevel(c.volume, c.mute, c.state, c.elapsed, c.duration), c.level)
            << c.volume << " " << c.state << " " << c.elapsed << "/" << c.duration;
    }
}

// The step is the duration divided by 256 and rounded down, then raised to at least 1 ms: 250 /
// 256 gives 0 and becomes 1, while 2560 / 256 stays 10.
TEST(SoundVolumeTest, FadeStepsAreAt256thsButNeverZero)
{
    EXPECT_EQ(kuv::FadeStepMs(250), 1u);
    EXPECT_EQ(kuv::FadeStepMs(0), 1u);
    EXPECT_EQ(kuv::FadeStepMs(512), 2u);
    EXPECT_EQ(kuv::FadeStepMs(2560), 10u);
}

}  // namespace
