// The SDL output on a fake device that blocks or fails where a sound server may: starting a sound
// never waits for the device, and a sound is heard once the device is there again.
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

TEST_F(SdlAudioOutputDeviceTest, ADeviceLostWhileMusicPlaysIsClosedAtOnceAndReplacedAtTheNextSound)
{
    ASSERT_TRUE(output.Start(&mixer));
    ASSERT_TRUE(output.WaitUntilOpened());
    // Music that loops keeps the device from resting, so only the loss can close it. It is
    // silent, so that the new sound's frames can be told apart, and a second long, so that a few
    // passes cannot bring its cursor round to where it was.
    auto music = audiotest::ConstantBuffer(mixer, 44100, 0);
    plat::CEvent musicHeard;
    ASSERT_TRUE(music->SetNotifications({{4, &musicHeard}}));
    music->Play(true);
    // On the device that is open now, not on one closed for rest meanwhile.
    ASSERT_TRUE(musicHeard.Wait(10000));
    const int closed = device.Closes();
    device.LoseDevice();
    const uint32_t musicAt = music->GetCurrentPosition();
    // SDL's thread would wake every period for the lost device until the next sound.
    EXPECT_TRUE(device.WaitUntilClosed(closed + 1, 3000ms)) << "the lost device is left open";
    EXPECT_FALSE(device.WaitForPasses(1, 200ms)) << "something still wakes for the lost device";
    EXPECT_TRUE(output.IsResting());
    EXPECT_EQ(music->GetCurrentPosition(), musicAt) << "the music was mixed into the lost device";
    EXPECT_TRUE(music->IsPlaying()) << "the music waits for the next device";

    // The next sound has a new device opened and is heard there from its first frame.
    plat::CEvent stopped;
    auto sound = Sound(stopped);
    device.TakeHeard();
    sound->Play(false);
    ASSERT_TRUE(stopped.Wait(3000));
    EXPECT_TRUE(HeardWhole()) << "the sound was not heard whole on the new device";
    EXPECT_NE(music->GetCurrentPosition(), musicAt) << "the music did not go on with it";
    music->Stop();
}

// A device that takes samples as fast as they come (ALSA's null device) is fed in real time:
// the mixer is not called flat out, and a thread that changes a buffer meanwhile is not kept
// waiting.
TEST_F(SdlAudioOutputDeviceTest, ADeviceFasterThanRealTimeIsFedInRealTime)
{
    device.PullFlatOut();
    ASSERT_TRUE(output.Start(&mixer));
    auto music = audiotest::ConstantBuffer(mixer, 44100, 100);
    music->Play(true);
    ASSERT_TRUE(output.WaitUntilOpened());
    ASSERT_TRUE(device.WaitForPasses(1, 3000ms));

    const auto start = std::chrono::steady_clock::now();
    const uint64_t passesBefore = device.Passes();
    auto slowest = std::chrono::steady_clock::duration::zero();
    while (std::chrono::steady_clock::now() - start < 1s) {
        const auto before = std::chrono::steady_clock::now();
        music->SetVolume(-100);
        slowest = std::max(slowest, std::chrono::steady_clock::now() - before);
        std::this_thread::sleep_for(1ms);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    const uint64_t passes = device.Passes() - passesBefore;
    // 1024 frames at 44100 Hz is 23.2 ms; the feeding runs at most kLeadMs ahead of the clock.
    // Passes that came late on a loaded machine are made up for, and a held-up test thread
    // stretches the window: twenty times that is allowed. Flat out it is tens of thousands.
    const auto lead = std::chrono::milliseconds(plat::CSdlAudioOutput::kLeadMs);
    const double realTime = std::chrono::duration<double, std::milli>(took + lead).count() / (1024.0 * 1000.0 / 44100.0);
    EXPECT_LE(static_cast<double>(passes), 20 * realTime) << "the device was fed faster than real time";
    EXPECT_LT(slowest, 500ms) << "a buffer change waited for the device";
    music->Stop();
}

// SDL's thread holds the device's lock through a pass, and a sound server can keep it there: the
// thread that starts a sound (the game's) does not wait for it, and the sound is heard once the
// device goes on.
TEST_F(SdlAudioOutputDeviceTest, StartingASoundNeverWaitsForTheDevice)
{
    ASSERT_TRUE(output.Start(&mixer));
    ASSERT_TRUE(output.WaitUntilOpened());
    auto music = audiotest::ConstantBuffer(mixer, 44100, 0);
    music->Play(true);
    plat::CEvent stopped;
    auto sound = Sound(stopped);
    device.TakeHeard();
    device.HoldPasses();
    if (!device.WaitUntilPassHeld(10000)) {
        device.ReleasePasses();
        FAIL() << "no pass of the device";
    }

    auto started = std::async(std::launch::async, [&] { sound->Play(false); });
    const bool returned = started.wait_for(2s) == std::future_status::ready;
    device.ReleasePasses();
    started.wait();
    EXPECT_TRUE(returned) << "starting a sound waited for the device";
    ASSERT_TRUE(stopped.Wait(3000));
    EXPECT_TRUE(HeardWhole());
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
