// The SDL output on SDL's dummy driver: its own thread drives the mixer in real time.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Event.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SdlAudioOutput.h"
#include "tests/platform/audio/MixerFixtures.h"

namespace {

TEST(SdlAudioOutputTest, TheDeviceThreadMovesTheBuffersWhileTheGameChangesThem)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::CAudioMixer mixer;
    auto buffer = audiotest::ConstantBuffer(mixer, 4410, 1000);   // 100 ms
    plat::CEvent half, stopped;
    ASSERT_TRUE(buffer->SetNotifications({{2205 * 4, &half}, {plat::kAudioNotifyStop, &stopped}}));
    buffer->Play(true);

    plat::CSdlAudioOutput output;
    ASSERT_TRUE(output.Start(&mixer)) << output.Error();
    EXPECT_TRUE(output.IsRunning());
    ASSERT_TRUE(output.WaitUntilOpened()) << output.Error();
    EXPECT_EQ(output.DriverName(), "dummy");

    // While the device thread mixes, buffers come and go on this thread.
    for (int i = 0; i < 20; ++i) {
        auto extra = audiotest::ConstantBuffer(mixer, 441, 50);
        extra->Play(true);
        extra->SetVolume(-100 * i);
    }
    EXPECT_EQ(plat::WaitForAny({&half}, 3000), 0) << "the cursor passed the middle within 3 s";
    ASSERT_TRUE(buffer->SetStopAt(0));
    EXPECT_EQ(plat::WaitForAny({&stopped}, 3000), 0) << "and came round to the start again";
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(buffer->GetCurrentPosition(), 0u);

    output.Stop();
    EXPECT_FALSE(output.IsRunning());
    output.Stop();
}

TEST(SdlAudioOutputTest, TheDevicePausesWhenNothingPlaysAndASoundResumesIt)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::CAudioMixer mixer;
    auto silent = audiotest::ConstantBuffer(mixer, 4410, 0);
    silent->SetWakesOutput(false);
    silent->Play(true);
    auto sound = audiotest::ConstantBuffer(mixer, 441, 1000);   // 10 ms
    plat::CEvent stopped;
    ASSERT_TRUE(sound->SetNotifications({{plat::kAudioNotifyStop, &stopped}}));
    sound->Play(false);

    plat::CSdlAudioOutput output;
    // Started before the device is open: it plays once the device is, to its end.
    ASSERT_TRUE(output.Start(&mixer)) << output.Error();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(plat::WaitForAny({&stopped}, 3000), 0) << "the sound was played to its end";
        // The pass in which it ended found nothing else that keeps the device awake.
        EXPECT_TRUE(output.IsResting());
        stopped.Reset();
        sound->Play(false);
        // Resumed as the sound starts: a device found resting now has already played the sound
        // through (a pass of SDL's may come before this look).
        const bool resting = output.IsResting();
        EXPECT_FALSE(resting && sound->IsPlaying()) << "resumed as the sound starts";
    }
    output.Stop();
    EXPECT_FALSE(output.IsResting());
}

TEST(SdlAudioOutputTest, ADeviceThatDoesNotOpenLeavesTheProgramSilentAndNothingWaitsForASound)
{
    setenv("SDL_AUDIODRIVER", "kuv-no-such-driver", 1);
    plat::CAudioMixer mixer;
    auto before = audiotest::ConstantBuffer(mixer, 44100, 1000);   // 1 s
    plat::CEvent stoppedBefore;
    ASSERT_TRUE(before->SetNotifications({{plat::kAudioNotifyStop, &stoppedBefore}}));
    before->Play(true);

    plat::CSdlAudioOutput output;
    ASSERT_TRUE(output.Start(&mixer)) << "the device is opened on the output's thread";
    EXPECT_FALSE(output.WaitUntilOpened());
    EXPECT_FALSE(output.Error().empty());
    EXPECT_FALSE(output.IsResting());
    EXPECT_FALSE(before->IsPlaying()) << "the sound that waited for the device ended";
    EXPECT_EQ(plat::WaitForAny({&stoppedBefore}, 0), 0);

    auto after = audiotest::ConstantBuffer(mixer, 44100, 1000);
    after->Play(true);
    EXPECT_FALSE(after->IsPlaying()) << "and so does any later one, at once";
    output.Stop();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
