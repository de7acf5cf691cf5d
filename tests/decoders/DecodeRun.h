// Runs a decoder library's contract the way the engine does: GetGrpDec, GetInfo, an image of the
// reported size, Decode. Shared by the decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decoders/graphic/GrpDec.h"

namespace grpdectest {

struct DecodeRun {
    bool hasDecoder = false;
    bool infoOk = false;
    bool decodeOk = false;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;   // BGRA, top-down; filled only when decodeOk

    bool Ok() const { return hasDecoder && infoOk && decodeOk; }
};

DecodeRun RunDecoder(GetGrpDecProc getGrpDec, const std::string& bytes);

// 4 bytes of one pixel of a BGRA picture, as 0xAARRGGBB for readable failure messages.
uint32_t PixelAt(const std::vector<uint8_t>& bgra, int32_t width, int32_t x, int32_t y);

std::string ReadHostFile(const std::string& hostPath);

}  // namespace grpdectest
