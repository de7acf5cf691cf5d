// An output without device and without thread: the mixer runs only when the test calls Mix.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace plat {

class CNullAudioOutput final : public IAudioOutput {
public:
    bool Start(CAudioMixer* mixer) override;
    void Stop() override;

    // Mixes frames frames and returns them (left, right, ...); nothing while not started. The
    // result is valid until the next call.
    const std::vector<int16_t>& Mix(uint32_t frames);

private:
    CAudioMixer* m_mixer = nullptr;
    std::vector<int16_t> m_samples;
};

}  // namespace plat
