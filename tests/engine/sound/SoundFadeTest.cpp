// Fades on the sound's own thread, timed by a test clock, and the volume and mute rules.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/ErrLog.h"
#include "engine/sound/SoundVolume.h"
#include "platform/Clock.h"
#include "platform/audio/AudioGain.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/sound/SoundFixture.h"

namespace soundtest {
namespace {

// Time stands still at 5000 until a test moves it, so a fade's progress depends on the test and
// not on the machine's speed. The value is atomic because the fade thread reads it while the test
// writes.
class FakeClock : public plat::IClock {
public:
    uint32_t NowMs() override { return now.load(); }
    std::atomic<uint32_t> now{5000};
};

class SoundFadeTest : public SoundFixture {
protected:
    void SetUp() override
    {
        // Installed before the manager and its sounds exist and removed only after the base
        // TearDown has ended them, so no fade sees the time jump between two clocks.
        plat::SetClockForTesting(&clock);
        SoundFixture::SetUp();
        WriteSound("m.snd", FakeSoundFile(3 * kRate, kRate, 1, 1000));
        sound = NewSound("m.snd", false);
        ASSERT_NE(sound, nullptr);
        sound->SetVolume(400);
    }
    void TearDown() override
    {
        SoundFixture::TearDown();
        plat::SetClockForTesting(nullptr);
    }

    // Moves the clock and waits until the fade thread has brought the buffer to attenuation.
    bool ReachesAt(uint32_t ms, int32_t attenuation)
    {
        // The time is absolute, not a step: for a fade begun at 5000, passing 5250 means 250 ms
        // into it.
        clock.now = ms;
        return WaitUntil([&] { return sound->GetAttenuation() == attenuation; });
    }

    FakeClock clock;
    kuv::CSound* sound = nullptr;
};

// The fade is linear in the volume index, not in the attenuation. After 250 of 1000 ms the index
// is 400 x 250 / 1000 = 100, after 500 ms it is 200, and it ends at the sound's own volume of 400,
// not at the maximum.
TEST_F(SoundFadeTest, FadeInRisesToTheVolumeAndEnds)
{
    ASSERT_TRUE(sound->Play(1000, false));
    EXPECT_EQ(sound->GetFadeState(), kuv::SOUND_FADE_IN);
    EXPECT_EQ(sound->GetAttenuation(), plat::kAudioVolumeMin);
    EXPECT_TRUE(ReachesAt(5250, kuv::SoundAttenuation(100)));
    EXPECT_TRUE(ReachesAt(5500, kuv::SoundAttenuation(200)));
    EXPECT_TRUE(ReachesAt(6000, kuv::SoundAttenuation(400)));
    EXPECT_EQ(sound->GetFadeState(), kuv::SOUND_FADE_IN);   // the end is the first step past it
    EXPECT_TRUE(ReachesAt(6001, kuv::SoundAttenuation(400)));
    EXPECT_TRUE(WaitUntil([&] { return sound->GetFadeState() == kuv::SOUND_FADE_NONE; }));
    EXPECT_TRUE(sound->IsPlaying());
}

// Half of the 250 ms leaves half the index, 200, with the sound still playing. At 5251, the first
// millisecond past the end, the fade itself has to stop the sound.
TEST_F(SoundFadeTest, FadeOutFallsAndStopsTheSound)
{
    ASSERT_TRUE(sound->Play(0, true));
    EXPECT_EQ(sound->GetAttenuation(), kuv::SoundAttenuation(400));
    ASSERT_TRUE(sound->Stop(250));
    EXPECT_EQ(sound->GetFadeState(), kuv::SOUND_FADE_OUT);
    EXPECT_TRUE(ReachesAt(5125, kuv::SoundAttenuation(200)));
    EXPECT_TRUE(sound->IsPlaying());
    clock.now = 5251;
    EXPECT_TRUE(WaitUntil([&] { return !sound->IsPlaying(); }));
    EXPECT_EQ(sound->GetAttenuation(), plat::kAudioVolumeMin);
    EXPECT_EQ(sound->GetFadeState(), kuv::SOUND_FADE_NONE);
}

TEST_F(SoundFadeTest, MuteDuringAFadeInHoldsSilenceUntilItsEnd)
{
    ASSERT_TRUE(sound->Play(1000, false));
    // Waiting for an audible level first makes sure that the silence seen at 5750 comes from the
    // mute and not from the fade's silent start; unmuted, the index there would be 300.
    EXPECT_TRUE(ReachesAt(5500, kuv::SoundAttenuation(200)));
    sound->SetMute(true);
    EXPECT_TRUE(ReachesAt(5750, plat::kAudioVolumeMin));
    clock.now = 6001;
    EXPECT_TRUE(WaitUntil([&] { return sound->GetFadeState() == kuv::SOUND_FADE_NONE; }));
    EXPECT_EQ(sound->GetAttenuation(), plat::kAudioVolumeMin);
    // The fade ran to its end under the mute and left the stored volume alone, so lifting the mute
    // brings back the full 400 at once.
    sound->SetMute(false);
    EXPECT_EQ(sound->GetAttenuation(), kuv::SoundAttenuation(400));
}

TEST_F(SoundFadeTest, AStopReplacesARunningFadeIn)
{
    ASSERT_TRUE(sound->Play(1000, false));
    EXPECT_TRUE(ReachesAt(5500, kuv::SoundAttenuation(200)));
    ASSERT_TRUE(sound->Stop(0));
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->GetFadeState(), kuv::SOUND_FADE_NONE);
    // This is past the end of the replaced fade, which would raise the sound to 400 if it were
    // still running. That nothing happens cannot be polled for, so the fade thread gets 30 ms of
    // real time to go wrong.
    clock.now = 7000;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(sound->GetAttenuation(), plat::kAudioVolumeMin);
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundFadeTest, VolumeAndMuteAreAppliedAtOnce)
{
    struct Case {
        int volume;
        bool mute;
        uint16_t stored;
        int32_t attenuation;
    };
    // The index is stored in 16 bits without clamping: -1 becomes 65535 and, like 600, gives no
    // attenuation. Under mute the 499 is still stored while the buffer stays silent.
    const std::vector<Case> cases = {
        {250, false, 250, -693}, {0, false, 0, -10000}, {-1, false, 65535, 0}, {499, true, 499, -10000},
        {600, false, 600, 0},
    };
    for (const Case& c : cases) {
        sound->SetMute(c.mute);
        sound->SetVolume(c.volume);
        EXPECT_EQ(sound->GetVolume(), c.stored) << c.volume;
        EXPECT_EQ(sound->IsMute(), c.mute ? 1 : 0);
        EXPECT_EQ(sound->GetAttenuation(), c.attenuation) << c.volume;
    }
}

TEST_F(SoundFadeTest, PauseChangesNothingAndSoundsWithoutABufferRefuse)
{
    ASSERT_TRUE(sound->Play(0, false));
    EXPECT_TRUE(sound->Pause(true));
    EXPECT_TRUE(sound->IsPlaying());

    testsupport::LogCapture log;
    // Never loaded, so it has no buffer: each call has to return false, and Play, Stop and Pause
    // each log their own message.
    kuv::CSound empty(manager.GetMixer(), CreateFakeSndDec, DeleteFakeSndDec);
    EXPECT_FALSE(empty.Play(0, false));
    EXPECT_EQ(empty.GetErrCode(), kuv::SOUND_ERR_NO_BUFFER);
    EXPECT_FALSE(empty.Stop(0));
    EXPECT_FALSE(empty.Pause(true));
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_FALSE(empty.Load(nullptr, false));
    EXPECT_EQ(empty.GetErrCode(), kuv::SOUND_ERR_NO_BUFFER);   // no file: no new code
    EXPECT_TRUE(log.Has("DirectSoundBuffer未作成時に再生"));
    EXPECT_TRUE(log.Has("DirectSoundBuffer未作成時に停止"));
    EXPECT_TRUE(log.Has("DirectSoundBuffer未作成時に一時停止"));
}

}  // namespace
}  // namespace soundtest
