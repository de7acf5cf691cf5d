// Runs the decoder contract the way the engine does, for the decoder tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "decoders/sound/SndDec.h"
#include "tests/decoders/sound/MemorySndFile.h"

namespace snddectest {

struct DecoderDeleter {
    void operator()(ISndDec* decoder) const { DeleteSndDec(decoder); }
};
using DecoderPtr = std::unique_ptr<ISndDec, DecoderDeleter>;

// A decoder for the bytes, opened; null when CreateSndDec or Open refused them.
DecoderPtr OpenDecoder(const std::string& oggBytes);

// Everything from the current position to the end, read in pieces of chunk bytes without loop.
std::vector<uint8_t> ReadToEnd(ISndDec& decoder, uint32_t chunk = 4096);

// Interleaved 16-bit samples of decoded bytes.
std::vector<int16_t> AsSamples(const std::vector<uint8_t>& bytes);

}  // namespace snddectest
