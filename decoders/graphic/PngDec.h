// The PNG decoder, on libpng's simplified reading interface. Every colour type and bit depth
// PNG has is accepted, interlaced or not; 16-bit samples are reduced to 8 bits, palette and grey
// images are expanded, tRNS becomes alpha and opaque images get alpha 255, all exactly as
// libpng's own reader gives them (including its gamma handling).
#pragma once

#include <cstdint>

#include "decoders/graphic/GrpDec.h"

namespace grpdec {

class CPngDec final : public IGrpDec {
public:
    bool GetInfo(const void* data, uint32_t length, GRPDEC_INFO* info) override;
    bool Decode(void* pixels, uint32_t pixelBytes, const void* data, uint32_t length) override;

    // True when the bytes begin with the 8-byte PNG signature.
    static bool HasSignature(const void* data, uint32_t length);
};

// The library's one PNG decoder.
IGrpDec* PngDecoder();

}  // namespace grpdec
