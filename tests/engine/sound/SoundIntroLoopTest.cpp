// Two-part sounds: the intro plays once, then only the loop part repeats, whether the buffer
// holds both parts or streams them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound/SoundVolume.h"
#include "tests/engine/sound/SoundFixture.h"

namespace soundtest {
namespace {

// The two parts start from different bases so that the frame-by-frame comparison can tell loop
// data from intro data.
constexpr int kIntroBase = 1000;
constexpr int kLoopBase = 20000;

// What the parts give: the intro once, then the loop part repeats times times, then silence.
std::vector<int16_t> Expected(uint32_t intro, uint32_t loop, int repeats, size_t length)
{
    std::vector<int16_t> expected;
    for (uint32_t i = 0; i < intro; ++i) expected.push_back(FakeSample(kIntroBase, i));
    for (int r = 0; r < repeats; ++r) {
        for (uint32_t i = 0; i < loop; ++i) expected.push_back(FakeSample(kLoopBase, i));
    }
    // Pads with silence up to length: with 3000 intro frames, one pass of 5000 and a length of
    // 18000, the last 10000 frames must be zero. With three passes the data fills the length
    // exactly.
    expected.resize(length, 0);
    return expected;
}

using SoundIntroLoopTest = SoundFixture;

TEST_F(SoundIntroLoopTest, IntroOnceThenTheLoopPart)
{
    struct Case {
        uint32_t intro;
        uint32_t loop;
        bool repeat;
        bool streams;
    };
    // The first two cases fit in the buffer whole. In the last two each part alone is shorter than
    // the ring of four quarters, but together they make five quarters and 821 frames, so the
    // expected streaming depends on the sum of both lengths.
    const std::vector<Case> cases = {
        {3000, 5000, true, false},
        {3000, 5000, false, false},
        {3 * kQuarterFrames + 500, 2 * kQuarterFrames + 321, true, true},
        {3 * kQuarterFrames + 500, 2 * kQuarterFrames + 321, false, true},
    };
    for (const Case& c : cases) {
        WriteSound("intro.snd", FakeSoundFile(c.intro, kRate, 1, kIntroBase));
        WriteSound("loop.snd", FakeSoundFile(c.loop, kRate, 1, kLoopBase));
        auto* sound = static_cast<kuv::CSound*>(manager.NewIntroLoop("intro.snd", "loop.snd", true));
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->IsStreaming(), c.streams);
        EXPECT_STREQ(sound->GetName(), "");
        EXPECT_STREQ(sound->GetIntroName(), dir.LogicalOf("snd\\intro.snd").c_str());
        EXPECT_STREQ(sound->GetLoopName(), dir.LogicalOf("snd\\loop.snd").c_str());
        // Full volume means no attenuation; anything lower would scale the samples and break the
        // exact comparison below.
        sound->SetVolume(kuv::kSoundVolumeMax);
        ASSERT_TRUE(sound->Play(0, c.repeat));
        Started(sound);
        // Long enough for two jumps back to the loop's start when repeating, and for two loop
        // lengths of silence when not.
        const size_t length = c.intro + 3 * c.loop;
        const std::vector<int16_t> out = Mix(sound, static_cast<uint32_t>(length));
        const std::vector<int16_t> expected = Expected(c.intro, c.loop, c.repeat ? 3 : 1, length);
        // Counts matching frames up to the first difference, so a failure names the frame where
        // the order of the parts broke. It equals the size when everything matches.
        size_t first = 0;
        while (first < out.size() && out[first] == expected[first]) ++first;
        EXPECT_EQ(first, out.size()) << (c.streams ? "streamed" : "whole") << (c.repeat ? " looping" : "")
                                     << " at frame " << first;
        EXPECT_EQ(sound->IsPlaying(), c.repeat);
        // Part 1 is the loop part. It stays current even after a sound that does not repeat has
        // stopped.
        EXPECT_EQ(sound->GetPart(), 1);
        GiveBack(sound);
    }
}

TEST_F(SoundIntroLoopTest, PartsOfDifferentFormatsAreRefusedWithACode)
{
    WriteSound("intro.snd", FakeSoundFile(3000, kRate, 1, kIntroBase));
    WriteSound("stereo.snd", FakeSoundFile(3000, kRate, 2, kLoopBase));
    WriteSound("fast.snd", FakeSoundFile(3000, 11025, 1, kLoopBase));
    // Each refused loop part differs from the intro in one property, the channel count or the
    // sample rate, so each check is tested by itself.
    for (const char* loop : {"stereo.snd", "fast.snd"}) {
        EXPECT_EQ(manager.NewIntroLoop("intro.snd", loop, false), nullptr) << loop;
        org::CString codes;
        manager.GetErrString(&codes);
        // The second round expects the same single code, so the code of the first refusal must not
        // pile up with the next.
        EXPECT_EQ(org::ToStdString(codes), "d-6") << loop;
    }
    // A refused pair must not leave a half-made sound counted as live.
    EXPECT_EQ(manager.GetLiveCount(), 0);
}

}  // namespace
}  // namespace soundtest
