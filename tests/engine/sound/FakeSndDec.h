// An in-memory stand-in for the sound decoder library. Its "files" are one text line that says
// what PCM to serve, so a test writes a sound file in a few bytes and knows every sample:
//   FAKESND <frames> <rate> <channels> <base> <decodable>
// serves 16-bit PCM of frames frames (GetSize), of which only the first decodable can really be
// read (fewer stands for a damaged end). Sample c of frame i is FakeSample(base, i, c).
// A file starting "FAILSND" makes a decoder whose Open fails; anything else gets no decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decoders/sound/SndDec.h"

namespace soundtest {

inline int16_t FakeSample(int base, uint32_t frame, int channel = 0)
{
    return static_cast<int16_t>(base + static_cast<int>(frame % 7919) + channel);
}

std::string FakeSoundFile(uint32_t frames, uint32_t rate, int channels, int base, uint32_t decodable);
inline std::string FakeSoundFile(uint32_t frames, uint32_t rate, int channels, int base)
{
    return FakeSoundFile(frames, rate, channels, base, frames);
}

// The two exports of the fake library.
ISndDec* CreateFakeSndDec(ISndFile* file);
void DeleteFakeSndDec(ISndDec* decoder);

// Decoders alive now (made and not deleted).
int FakeDecodersAlive();

}  // namespace soundtest
