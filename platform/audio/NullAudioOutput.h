// An output without device and without thread: the mixer runs only when the test calls Mix, and
// rests as a device would (AudioOutput.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace plat {

class CNullAudioOutput final : public IAudioOutput {
public:
    bool Start(CAudioMixer* mixer) override;
    void Stop() override;

    // Mixes frames frames and returns them (left, right, ...); nothing while not started, and
    // silence without calling the mixer while resting. The result is valid until the next call.
    const std::vector<int16_t>& Mix(uint32_t frames);

    bool IsResting() const { return m_resting; }
    // How often the output went to rest and was woken since it started.
    int RestCount() const { return m_rests; }
    int WakeCount() const { return m_wakes; }

private:
    CAudioMixer* m_mixer = nullptr;
    std::atomic<bool> m_resting{false};
    std::atomic<int> m_rests{0};
    std::atomic<int> m_wakes{0};
    std::vector<int16_t> m_samples;
};

}  // namespace plat
