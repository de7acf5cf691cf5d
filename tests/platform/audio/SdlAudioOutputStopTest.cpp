// Stopping the SDL output while the sound server does not answer: SDL's open or close of the
// device stays blocked, Stop returns all the same, and the blocked call does no harm once the
// server answers again.
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/SdlAudioOutput.h"
#include "tests/platform/audio/FakeSdlDevice.h"
#include "tests/platform/audio/MixerFixtures.h"

namespace {

using namespace std::chrono_literals;

// Short, so that the test is quick; every wait below is long, so that a loaded machine passes.
constexpr uint32_t kStopWithinMs = 50;

struct HeldCall {
    const char* name;
    bool open;   // else the close
};

TEST(SdlAudioOutputStopTest, StopDoesNotWaitForAServerThatHoldsTheDeviceAndTheHeldCallDoesNoHarmAfterwards)
{
    for (const HeldCall& held : {HeldCall{"open", true}, HeldCall{"close", false}}) {
        SCOPED_TRACE(held.name);
        audiotest::CFakeSdlDevice device;
        plat::CAudioMixer mixer;
        plat::CSdlAudioOutput output(device, 20, kStopWithinMs);
        // Looping music keeps the device running up to the stop.
        auto music = audiotest::ConstantBuffer(mixer, 44100, 100);
        if (held.open) device.HoldOpens();
        ASSERT_TRUE(output.Start(&mixer));
        music->Play(true);
        if (held.open) {
            ASSERT_TRUE(device.WaitUntilOpening(10000ms));
        } else {
            ASSERT_TRUE(output.WaitUntilOpened());
            device.HoldCloses();
        }

        auto stopped = std::async(std::launch::async, [&] { output.Stop(); });
        const bool returned = stopped.wait_for(10s) == std::future_status::ready;
        EXPECT_TRUE(returned) << "Stop waited for the held " << held.name;
        EXPECT_TRUE(!returned || output.StillClosing());
        EXPECT_FALSE(output.IsRunning());
        const uint32_t musicAt = music->GetCurrentPosition();
        if (!held.open) {
            ASSERT_TRUE(device.WaitUntilClosing(10000ms));
            ASSERT_TRUE(device.WaitForPasses(3, 10000ms)) << "the device runs while its close is held";
        }

        // The server answers again: the device opened late is closed at once, the held close ends,
        // and neither feeds the mixer that Stop let go.
        device.ReleaseOpens();
        device.ReleaseCloses();
        stopped.wait();
        EXPECT_TRUE(device.WaitUntilClosed(1, 10000ms));
        EXPECT_EQ(music->GetCurrentPosition(), musicAt) << "the mixer was fed after Stop";
    }
}

// The output's own bound: Stop waits for a close that the server answers in time, and gives up on
// one it holds after about kStopWithinMs, not much later.
TEST(SdlAudioOutputStopTest, StopWaitsForAnAnsweredCloseAndGivesUpAfterItsBound)
{
    struct Case {
        const char* what;
        int answerAfterMs;   // -1: not before Stop has returned
        long atLeastMs;
        long underMs;
    };
    constexpr long kBound = plat::CSdlAudioOutput::kStopWithinMs;
    const Case cases[] = {
        {"answered quickly", 150, 150, kBound - 500},
        {"held", -1, kBound - 50, kBound + 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audiotest::CFakeSdlDevice device;
        plat::CAudioMixer mixer;
        plat::CSdlAudioOutput output(device);
        auto music = audiotest::ConstantBuffer(mixer, 44100, 100);
        ASSERT_TRUE(output.Start(&mixer));
        music->Play(true);
        ASSERT_TRUE(output.WaitUntilOpened());
        device.HoldCloses();
        std::thread server;
        if (c.answerAfterMs >= 0) {
            server = std::thread([&] {
                device.WaitUntilClosing(10000ms);
                std::this_thread::sleep_for(std::chrono::milliseconds(c.answerAfterMs));
                device.ReleaseCloses();
            });
        }
        const auto start = std::chrono::steady_clock::now();
        output.Stop();
        const long took = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        const bool stillClosing = output.StillClosing();
        device.ReleaseCloses();
        if (server.joinable()) server.join();
        EXPECT_GE(took, c.atLeastMs);
        EXPECT_LT(took, c.underMs);
        EXPECT_EQ(stillClosing, c.answerAfterMs < 0);
        EXPECT_TRUE(device.WaitUntilClosed(1, 10000ms));
    }
}

}  // namespace
