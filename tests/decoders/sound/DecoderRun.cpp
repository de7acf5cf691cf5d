/*
 * Runs a decoder over bytes in memory: OpenDecoder yields an opened one or null, ReadToEnd drains
 * it, and AsSamples turns the bytes into numbers to compare.
 */
#include "tests/decoders/sound/DecoderRun.h"

#include <cstring>

namespace snddectest {

DecoderPtr OpenDecoder(const std::string& oggBytes)
{
    CMemorySndFile file(oggBytes);
    DecoderPtr decoder(CreateSndDec(&file));
    if (!decoder || !decoder->Open(&file, nullptr, nullptr)) return nullptr;
    return decoder;   // the file goes away here: the decoder must not need it any more
}

std::vector<uint8_t> ReadToEnd(ISndDec& decoder, uint32_t chunk)
{
    std::vector<uint8_t> all;
    std::vector<uint8_t> piece(chunk);
    for (;;) {
        const uint32_t got = decoder.Read(piece.data(), chunk, false);
        // A chunk smaller than one frame also reads 0, so the result is then empty.
        if (got == 0) break;
        all.insert(all.end(), piece.begin(), piece.begin() + got);
    }
    return all;
}

std::vector<int16_t> AsSamples(const std::vector<uint8_t>& bytes)
{
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Low byte first: 0x34 0x12 becomes 0x1234.
        samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return samples;
}

}  // namespace snddectest
