// The SDL output on a fake device that blocks or fails where a sound server may: starting a sound
// never waits for the device, and a sound is heard once the device is there again.
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Event.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SdlAudioOutput.h"
#include "tests/platform/audio/FakeSdlDevice.h"
#include "tests/platform/audio/MixerFixtures.h"

namespace {

using namespace std::chrono_literals;

constexpr uint32_t kSoundFrames = 3000;

class SdlAudioOutputDeviceTest : public ::testing::Test {
protected:
    // A short rest, so that a test sees the device closed and opened again.
    SdlAudioOutputDeviceTest() : output(device, 20) {}

    // A sound whose frames can be told apart, with its end reported to stopped.
    std::unique_ptr<plat::CAudioBuffer> Sound(plat::CEvent& stopped)
    {
        auto sound = audiotest::CountingBuffer(mixer, kSoundFrames);
        EXPECT_TRUE(sound->SetNotifications({{plat::kAudioNotifyStop, &stopped}}));
        return sound;
    }

    // Whether start returns within two seconds while the output's thread waits for the device to
    // open; lets the open go either way.
    bool ReturnsWhileTheOpenIsHeld(const std::function<void()>& start)
    {
        EXPECT_TRUE(device.WaitUntilOpening(3000ms)) << "the device is being opened";
        auto started = std::async(std::launch::async, start);
        const bool returned = started.wait_for(2s) == std::future_status::ready;
        device.ReleaseOpens();
        started.wait();
        return returned;
    }

    // Whether the device was given the whole sound from its first frame on.
    bool HeardWhole()
    {
        const std::vector<int32_t> frames = audiotest::FramesHeard(device.TakeHeard());
        const auto first = std::find_if(frames.begin(), frames.end(), [](int32_t frame) { return frame >= 0; });
        if (frames.end() - first < static_cast<std::ptrdiff_t>(kSoundFrames)) return false;
        return std::vector<int32_t>(first, first + kSoundFrames) == audiotest::Frames(0, kSoundFrames - 1);
    }

    audiotest::CFakeSdlDevice device;
    plat::CAudioMixer mixer;
    plat::CSdlAudioOutput output;
};

TEST_F(SdlAudioOutputDeviceTest, ASoundNeverWaitsForTheDeviceToOpenAndIsHeardFromItsStartOnceItIs)
{
    // At the start of the program.
    device.HoldOpens();
    ASSERT_TRUE(output.Start(&mixer));
    plat::CEvent stopped;
    auto sound = Sound(stopped);
    EXPECT_TRUE(ReturnsWhileTheOpenIsHeld([&] { sound->Play(false); })) << "the first sound waited for the device";
    ASSERT_TRUE(stopped.Wait(3000));
    EXPECT_TRUE(HeardWhole());

    // After a rest, with two sounds at once: the first asks for the device, the second comes
    // while it opens.
    ASSERT_TRUE(device.WaitUntilClosed(1, 3000ms));
    device.HoldOpens();
    stopped.Reset();
    sound->Play(false);
    auto other = audiotest::ConstantBuffer(mixer, 441, 0);
    EXPECT_TRUE(ReturnsWhileTheOpenIsHeld([&] { other->Play(false); })) << "the second sound waited for the device";
    ASSERT_TRUE(stopped.Wait(3000));
    EXPECT_TRUE(HeardWhole());
}

TEST_F(SdlAudioOutputDeviceTest, ADeviceThatDoesNotOpenAgainIsTriedAgainAtTheNextSoundAndWrittenDown)
{
    std::mutex logLock;
    std::vector<std::string> logged;
    output.SetFailureLog([&](const std::string& reason) {
        std::lock_guard<std::mutex> guard(logLock);
        logged.push_back(reason);
    });
    ASSERT_TRUE(output.Start(&mixer));
    ASSERT_TRUE(output.WaitUntilOpened());
    ASSERT_TRUE(device.WaitUntilClosed(1, 3000ms)) << "closed after its rest";

    device.FailOpens(1);
    plat::CEvent lostStopped;
    auto lost = Sound(lostStopped);
    lost->Play(false);
    ASSERT_TRUE(lostStopped.Wait(3000)) << "the sound that waited for the failed open ends";
    EXPECT_EQ(output.Error(), audiotest::CFakeSdlDevice::kFailure);
    {
        std::lock_guard<std::mutex> guard(logLock);
        EXPECT_EQ(logged, std::vector<std::string>{audiotest::CFakeSdlDevice::kFailure});
    }

    device.TakeHeard();
    plat::CEvent stopped;
    auto sound = Sound(stopped);
    sound->Play(false);
    ASSERT_TRUE(stopped.Wait(3000));
    EXPECT_TRUE(HeardWhole()) << "the device is back, and so is the sound";
    EXPECT_EQ(output.Error(), "");
}

TEST_F(SdlAudioOutputDeviceTest, ADeviceLostWhileMusicPlaysIsReplacedAtTheNextSound)
{
    ASSERT_TRUE(output.Start(&mixer));
    ASSERT_TRUE(output.WaitUntilOpened());
    // Music that loops keeps the device from resting, so only a new sound can notice the loss.
    // It is silent, so that the new sound's frames can be told apart, and a second long, so that
    // a few passes cannot bring its cursor round to where it was.
    auto music = audiotest::ConstantBuffer(mixer, 44100, 0);
    plat::CEvent musicHeard;
    ASSERT_TRUE(music->SetNotifications({{4, &musicHeard}}));
    music->Play(true);
    // On the device that is open now, not on one closed for rest meanwhile.
    ASSERT_TRUE(musicHeard.Wait(10000));
    device.LoseDevice();
    const uint32_t musicAt = music->GetCurrentPosition();
    ASSERT_TRUE(device.WaitForPasses(3, 3000ms));
    EXPECT_EQ(music->GetCurrentPosition(), musicAt) << "the music was mixed into the lost device";

    // The lost device runs a last pass as it is closed, with the sound playing by then.
    plat::CEvent stopped;
    auto sound = Sound(stopped);
    device.TakeHeard();
    sound->Play(false);
    ASSERT_TRUE(stopped.Wait(3000));
    EXPECT_TRUE(device.WaitUntilClosed(1, 3000ms)) << "the lost device is closed";
    EXPECT_TRUE(HeardWhole()) << "the sound went to the lost device";
    music->Stop();
}

TEST_F(SdlAudioOutputDeviceTest, ADeviceOpenedWithNothingToPlayRestsAndCloses)
{
    // The fake's first pass comes as soon as the opened device is resumed, and finds nothing.
    ASSERT_TRUE(output.Start(&mixer));
    ASSERT_TRUE(output.WaitUntilOpened());
    EXPECT_TRUE(device.WaitUntilClosed(1, 3000ms)) << "left open and paused";
    EXPECT_TRUE(output.IsResting());
}

}  // namespace
