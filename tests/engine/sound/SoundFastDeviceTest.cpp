// A device that takes samples as fast as they come: the mixer is called in a tight loop on a
// thread of its own, with no pacing, while music streams and its ring is refilled as fast as it
// is played. What the game's thread asks of the sound, and the whole exit, must still return.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/sound/SoundVolume.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "tests/engine/sound/SoundFixture.h"

namespace soundtest {
namespace {

using namespace std::chrono_literals;

// Every call below takes microseconds when nothing keeps it from its locks; a loaded machine
// stays far below this.
constexpr auto kBound = 2s;

// An output whose device takes samples as fast as they come: its thread calls the mixer in a
// tight loop, with no pacing, while the test lets it pull. Each pass takes a whole ring, so all
// four quarters are due at once: the ring is always due for a refill, as it is when a real
// decoder meets such a device.
class CFlatOutOutput final : public plat::IAudioOutput {
public:
    ~CFlatOutOutput() override { Stop(); }

    bool Start(plat::CAudioMixer* mixer) override
    {
        Stop();
        m_mixer = mixer;
        m_quit = false;
        mixer->SetWakeHook([] {});
        m_thread = std::thread([this] { Run(); });
        return true;
    }
    void Stop() override
    {
        if (!m_thread.joinable()) return;
        m_mixer->SetWakeHook(nullptr);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_quit = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    void SetPulling(bool pulling)
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_pulling = pulling;
        }
        m_changed.notify_all();
    }
    uint64_t Passes() const { return m_passes; }

private:
    static constexpr uint32_t kBlockFrames = kRingFrames;

    void Run()
    {
        std::vector<int16_t> block(2 * kBlockFrames);
        for (;;) {
            if (!m_pulling.load()) {
                std::unique_lock<std::mutex> lock(m_lock);
                m_changed.wait(lock, [this] { return m_quit || m_pulling; });
            }
            if (m_quit) return;
            m_mixer->Mix(block.data(), kBlockFrames);
            ++m_passes;
        }
    }

    plat::CAudioMixer* m_mixer = nullptr;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_pulling{false};
    std::atomic<uint64_t> m_passes{0};
};

class SoundFastDeviceTest : public SoundFixture {
protected:
    SoundFastDeviceTest() { device = &fast; }
    void TearDown() override
    {
        fast.SetPulling(false);
        SoundFixture::TearDown();
    }

    CFlatOutOutput fast;
};

// Three streams play at once (music, ambience, a long voice), as they may in a scene. Each row
// makes its call ten times on each of them; a call that waits for a lock the device or a refill
// keeps taking adds up to far beyond the bound.
TEST_F(SoundFastDeviceTest, TheGameThreadsCallsAndTheExitReturnWhileTheDevicePullsFlatOut)
{
    using Sounds = std::vector<kuv::ISound*>;
    const auto eachTenTimes = [](std::function<void(kuv::ISound*)> call) {
        return [call](kuv::CDxSound&, const Sounds& sounds) {
            for (int i = 0; i < 10; ++i) {
                for (kuv::ISound* sound : sounds) call(sound);
            }
        };
    };
    struct Call {
        const char* what;
        std::function<void(kuv::CDxSound&, const Sounds&)> run;
    };
    const Call calls[] = {
        {"GetFadeState", eachTenTimes([](kuv::ISound* sound) { sound->GetFadeState(); })},
        {"SetVolume", eachTenTimes([](kuv::ISound* sound) { sound->SetVolume(250); })},
        {"SetMute", eachTenTimes([](kuv::ISound* sound) { sound->SetMute(true); })},
        {"IsPlaying", eachTenTimes([](kuv::ISound* sound) { sound->IsPlaying(); })},
        {"Stop with a fade", eachTenTimes([](kuv::ISound* sound) { sound->Stop(250); })},
        {"Stop at once", eachTenTimes([](kuv::ISound* sound) { sound->Stop(0); })},
        {"Play again", eachTenTimes([](kuv::ISound* sound) { sound->Play(0, true); })},
        // What the program's exit does: the channels give their sounds back, and the manager ends.
        {"give back and end",
         [](kuv::CDxSound& manager, const Sounds& sounds) {
             for (kuv::ISound* sound : sounds) manager.Delete(sound);
             manager.Uninitialize();
         }},
    };
    WriteSound("long.snd", FakeSoundFile(180 * kRate, kRate, 1, 1000));
    for (const Call& call : calls) {
        SCOPED_TRACE(call.what);
        Sounds sounds;
        for (int i = 0; i < 3; ++i) {
            kuv::CSound* sound = NewSound("long.snd", true);
            ASSERT_NE(sound, nullptr);
            ASSERT_TRUE(sound->IsStreaming());
            ASSERT_TRUE(sound->Play(0, true));
            sounds.push_back(sound);
        }
        fast.SetPulling(true);
        // Each ring goes round a few times before the calls.
        const auto* first = static_cast<kuv::CSound*>(sounds.front());
        const uint32_t refills = first->GetRefillCount();
        EXPECT_TRUE(WaitUntil([&] { return first->GetRefillCount() >= refills + 8; }));

        const auto start = std::chrono::steady_clock::now();
        auto done = std::async(std::launch::async, [&] { call.run(manager, sounds); });
        const bool returned = done.wait_for(kBound) == std::future_status::ready;
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        const uint64_t passes = fast.Passes();
        // Let calls that hang go, so that the test ends either way.
        fast.SetPulling(false);
        done.wait();
        EXPECT_TRUE(returned) << "took " << took.count() << " ms while the device pulled flat out";
        EXPECT_GT(passes, 0u);
        if (manager.GetMixer() == nullptr) continue;
        for (kuv::ISound* sound : sounds) GiveBack(sound);
    }
}

}  // namespace
}  // namespace soundtest
