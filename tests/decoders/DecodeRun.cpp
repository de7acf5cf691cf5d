/*
 * Drives a decoder from factory to pixels and records how far it got, with helpers to read a file
 * and to inspect a pixel. RunDecoder stops at the first failed step, so the flags after it stay
 * false and the pixels stay empty.
 */
#include "tests/decoders/DecodeRun.h"

#include <cstdio>
#include <utility>

namespace grpdectest {

DecodeRun RunDecoder(GetGrpDecProc getGrpDec, const std::string& bytes)
{
    DecodeRun run;
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    IGrpDec* decoder = getGrpDec(bytes.data(), length);
    run.hasDecoder = decoder != nullptr;
    if (decoder == nullptr) return run;

    GRPDEC_INFO info{};
    run.infoOk = decoder->GetInfo(bytes.data(), length, &info);
    if (!run.infoOk) return run;
    run.width = info.width;
    run.height = info.height;
    // Checked before the casts below, where a negative size would become a huge one. infoOk stays
    // true here and decodeOk false.
    if (info.width <= 0 || info.height <= 0) return run;

    std::vector<uint8_t> pixels(static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4);
    run.decodeOk = decoder->Decode(pixels.data(), static_cast<uint32_t>(pixels.size()), bytes.data(), length);
    if (run.decodeOk) run.pixels = std::move(pixels);
    return run;
}

uint32_t PixelAt(const std::vector<uint8_t>& bgra, int32_t width, int32_t x, int32_t y)
{
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    // Blue is the lowest byte: 30 20 10 FF in memory gives 0xFF102030.
    return static_cast<uint32_t>(bgra[at]) | (static_cast<uint32_t>(bgra[at + 1]) << 8) |
           (static_cast<uint32_t>(bgra[at + 2]) << 16) | (static_cast<uint32_t>(bgra[at + 3]) << 24);
}

// A file that cannot be opened gives an empty string, the same as an empty file, so callers must
// check for that.
std::string ReadHostFile(const std::string& hostPath)
{
    std::string bytes;
    if (FILE* file = std::fopen(hostPath.c_str(), "rb")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
        std::fclose(file);
    }
    return bytes;
}

}  // namespace grpdectest
