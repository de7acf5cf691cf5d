// A sound manager on the null output with the fake decoder, its mixer running at 8000 Hz so
// that 16-bit sounds at that rate come out of the mixer sample for sample; sound files written
// to a folder of the test ("snd") that the manager searches.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/FileCtrl.h"
#include "engine/sound/DxSound.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundVolume.h"
#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioOutput.h"
#include "tests/engine/sound/FakeSndDec.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

namespace soundtest {

constexpr uint32_t kRate = 8000;
// A ring holds eight seconds: four quarters of two seconds.
constexpr uint32_t kQuarterFrames = 2 * kRate;
constexpr uint32_t kRingFrames = 4 * kQuarterFrames;

// Reports a device whose fastest rate is kRate, so the mixer is made at that rate.
class CTestDxSound : public kuv::CDxSound {
protected:
    bool GetDeviceCaps(kuv::SOUND_DEVICE_CAPS& caps) override
    {
        caps.stereo = true;
        caps.bits16 = true;
        caps.maxSampleRate = kRate;
        return true;
    }
};

// Polls until done() holds, for at most two seconds.
template <typename Done>
bool WaitUntil(Done done)
{
    return testsupport::WaitUntil(std::chrono::seconds(2), done, std::chrono::milliseconds(1));
}

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        kuv::CFileCtrl::ResetForTesting();
        manager.SetOutput(device);
        ASSERT_TRUE(manager.InitializeWithDecoder(CreateFakeSndDec, DeleteFakeSndDec));
        ASSERT_TRUE(manager.SetupDevice());
        ASSERT_EQ(manager.GetMixer()->DeviceRate(), kRate);
        ASSERT_TRUE(manager.AddFolder("snd"));
    }
    void TearDown() override
    {
        manager.Uninitialize();
        EXPECT_EQ(FakeDecodersAlive(), 0);
        kuv::CFileCtrl::ResetForTesting();
    }

    void WriteSound(const std::string& name, const std::string& bytes) { dir.WriteHostFile("snd/" + name, bytes); }

    // A sound at full volume (a new sound's index is 0, silence), so the mixer's output is
    // the sound's data.
    kuv::CSound* NewSound(const std::string& name, bool stream)
    {
        kuv::ISound* sound = manager.New(name.c_str(), stream);
        if (sound != nullptr) sound->SetVolume(kuv::kSoundVolumeMax);
        return static_cast<kuv::CSound*>(sound);
    }

    // Stops a sound at once and gives it back, so that no fade-out of it is mixed into what the
    // next sound plays; waits until it is freed.
    void GiveBack(kuv::ISound* sound)
    {
        sound->Stop(0);
        manager.Delete(sound);
        EXPECT_TRUE(WaitUntil([&] { return manager.GetQueuedCount() == 0; }));
    }

    // Mixes frames frames and returns the left channel. Mixing goes in steps that cross at most
    // one notification each, and after each step waits until the refill thread has handled
    // every notification passed so far (played counts the frames since the play started).
    std::vector<int16_t> Mix(kuv::CSound* sound, uint32_t frames)
    {
        std::vector<int16_t> left;
        left.reserve(frames);
        while (frames > 0) {
            const uint32_t step = frames < 4000 ? frames : 4000;
            const bool wasPlaying = sound->IsPlaying();
            const std::vector<int16_t>& out = output.Mix(step);
            for (uint32_t i = 0; i < step; ++i) left.push_back(out[2 * i]);
            if (wasPlaying) {
                m_played += step;
                if (sound->IsStreaming()) {
                    // Quarter k's last frame is reached once played >= k x quarter - 1.
                    const uint32_t due = m_refillBase + (m_played + 1) / kQuarterFrames;
                    const uint32_t expected = sound->IsPlaying() ? due : sound->GetRefillCount();
                    EXPECT_TRUE(WaitUntil([&] { return sound->GetRefillCount() >= expected; }));
                }
            }
            frames -= step;
        }
        return left;
    }
    // The refill count once at least least quarters are handled and the refill pass that
    // counted them has ended. The refill thread waits for the mixer before it refills, so every
    // notification set by one output.Mix call is handled in the pass that handles the first of
    // them; the stream lock, taken here (IsStreaming), is held by the thread for the whole pass.
    uint32_t SettledRefills(kuv::CSound* sound, uint32_t least)
    {
        EXPECT_TRUE(WaitUntil([&] { return sound->GetRefillCount() >= least; })) << least;
        sound->IsStreaming();
        return sound->GetRefillCount();
    }
    // The event the sound registered at offset of its buffer (kAudioNotifyStop: its first stop
    // event); null when there is none.
    static plat::CEvent* NotificationAt(kuv::CSound* sound, uint32_t offset)
    {
        for (const plat::AudioNotify& notify : sound->GetBuffer()->GetNotifications()) {
            if (notify.offset == offset) return notify.event;
        }
        return nullptr;
    }
    // Starts counting for Mix after a Play.
    void Started(kuv::CSound* sound)
    {
        m_played = 0;
        m_refillBase = sound->GetRefillCount();
    }

    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir cwd{dir.HostPath()};
    plat::CNullAudioOutput output;
    // The output the manager is set up with (a test may put another in before SetUp).
    plat::IAudioOutput* device = &output;
    CTestDxSound manager;

private:
    uint32_t m_played = 0;
    uint32_t m_refillBase = 0;
};

}  // namespace soundtest
