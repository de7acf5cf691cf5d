// The PCM layout of an audio buffer's data, and the mixer's own output layout.
#pragma once

#include <cstdint>

namespace plat {

// Highest sample rate a buffer may have.
constexpr uint32_t kMaxAudioRate = 384000;
// The rate the mixer runs at unless told otherwise (the device gets 16-bit stereo at it).
constexpr uint32_t kDefaultDeviceRate = 44100;

// 8-bit samples are unsigned (silence 0x80), 16-bit samples signed little-endian; channels are
// interleaved, left first.
struct AudioFormat {
    uint32_t samplesPerSec = kDefaultDeviceRate;
    uint16_t channels = 2;        // 1 or 2
    uint16_t bitsPerSample = 16;  // 8 or 16

    // Bytes of one frame (one sample of every channel).
    uint32_t BlockAlign() const { return static_cast<uint32_t>(channels) * (bitsPerSample / 8); }
    bool IsValid() const
    {
        return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
               samplesPerSec >= 1 && samplesPerSec <= kMaxAudioRate;
    }
};

}  // namespace plat
