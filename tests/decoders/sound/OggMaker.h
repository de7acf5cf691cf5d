// Ogg Vorbis files made in the tests with libvorbisenc, and the samples they were made from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace snddectest {

// Interleaved 16-bit samples of a sine tone per channel: channel c has frequency
// baseHz x (c + 1) at amplitude 0.5.
std::vector<int16_t> MakeTone(int channels, int rate, int frames, double baseHz);

// Encodes interleaved samples to a whole Ogg Vorbis file (one logical stream, with a serial number
// no other file made here has, so that files can be chained).
std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate);

}  // namespace snddectest
