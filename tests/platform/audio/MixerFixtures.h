// Buffers with known contents for the mixer tests, and a fixture that drives a mixer itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioOutput.h"

namespace audiotest {

inline plat::AudioFormat Format(uint32_t rate, uint16_t channels, uint16_t bits)
{
    plat::AudioFormat format;
    format.samplesPerSec = rate;
    format.channels = channels;
    format.bitsPerSample = bits;
    return format;
}

// Little-endian bytes of 16-bit samples.
inline std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    for (int16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<uint8_t>((static_cast<uint16_t>(s) >> 8) & 0xFF));
    }
    return bytes;
}

// A 44100 Hz 16-bit stereo buffer whose frame f holds (f + 1, -(f + 1)): every frame can be
// told apart from silence and from every other frame.
inline std::unique_ptr<plat::CAudioBuffer> CountingBuffer(plat::CAudioMixer& mixer, uint32_t frames)
{
    std::vector<int16_t> samples;
    for (uint32_t f = 0; f < frames; ++f) {
        samples.push_back(static_cast<int16_t>(f + 1));
        samples.push_back(static_cast<int16_t>(-static_cast<int32_t>(f + 1)));
    }
    auto buffer = mixer.CreateBuffer(Format(44100, 2, 16), frames * 4);
    const std::vector<uint8_t> bytes = Bytes16(samples);
    buffer->Write(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return buffer;
}

// A buffer of one value in every sample, 44100 Hz 16-bit stereo.
inline std::unique_ptr<plat::CAudioBuffer> ConstantBuffer(plat::CAudioMixer& mixer, uint32_t frames, int16_t value)
{
    auto buffer = mixer.CreateBuffer(Format(44100, 2, 16), frames * 4);
    const std::vector<uint8_t> bytes = Bytes16(std::vector<int16_t>(frames * 2, value));
    buffer->Write(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return buffer;
}

// Which frame of a CountingBuffer each mixed frame came from (-1 for silence).
inline std::vector<int32_t> FramesHeard(const std::vector<int16_t>& stereo)
{
    std::vector<int32_t> frames;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) frames.push_back(stereo[i] == 0 ? -1 : stereo[i] - 1);
    return frames;
}

// first, first + 1, ..., last.
inline std::vector<int32_t> Frames(int32_t first, int32_t last)
{
    std::vector<int32_t> run;
    for (int32_t f = first; f <= last; ++f) run.push_back(f);
    return run;
}

inline std::vector<int32_t> operator+(std::vector<int32_t> a, const std::vector<int32_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A mixer fed to an output that the test itself drives; Heard mixes the next frames.
class MixedOutputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(output.Start(&mixer)); }

    std::vector<int32_t> Heard(uint32_t frames) { return FramesHeard(output.Mix(frames)); }

    plat::CAudioMixer mixer;
    plat::CNullAudioOutput output;
};

}  // namespace audiotest
