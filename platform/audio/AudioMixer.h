// The software mixer that stands in for the sound card's secondary buffers: it owns the list of
// buffers and sums the playing ones, resampled to its device rate, into 16-bit stereo.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioFormat.h"

namespace plat {

struct AudioMixerState;

class CAudioMixer {
public:
    // deviceRate: frames per second of the output; 0 or more than kMaxAudioRate gives
    // kDefaultDeviceRate.
    explicit CAudioMixer(uint32_t deviceRate = kDefaultDeviceRate);
    ~CAudioMixer();
    CAudioMixer(const CAudioMixer&) = delete;
    CAudioMixer& operator=(const CAudioMixer&) = delete;

    uint32_t DeviceRate() const;

    // A new, stopped buffer of bytes bytes of silence in format, at full volume. Null for an
    // invalid format, a size under one frame or over kMaxAudioBufferBytes, or no memory. The
    // buffer may outlive the mixer (it is simply not mixed any more).
    std::unique_ptr<CAudioBuffer> CreateBuffer(const AudioFormat& format, uint32_t bytes);

    // Writes frames frames of 16-bit stereo (left, right) at the device rate: the sum of every
    // playing buffer at its volume, limited to the 16-bit range; silence when none plays.
    // Moves the buffers' cursors and sets their notifications on the way. Called by the output
    // (from its own thread) or by tests. True when a buffer that wakes the output
    // (CAudioBuffer::SetWakesOutput) still plays afterwards: false lets the output rest.
    bool Mix(int16_t* out, uint32_t frames);

    // Stops every buffer (an output that cannot play: nothing waits for a sound that is never
    // heard).
    void StopAll();

    // The output's wake-up: called on the thread that starts a buffer that wakes the output,
    // outside the mixer's lock. Set by the output when it starts, empty again when it stops.
    void SetWakeHook(std::function<void()> wake);

private:
    static constexpr uint32_t kChunkFrames = 512;

    void MixLocked(int16_t* out, uint32_t frames);

    std::shared_ptr<AudioMixerState> m_state;
    float m_sum[kChunkFrames * 2];   // used under the state's lock
};

}  // namespace plat
