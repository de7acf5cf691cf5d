// The BMP decoder (formats: see BmpLayout.h).
//
// Palette images: an index at or past the palette's colour count gives opaque black, as if the
// palette were padded with black entries; the picture still decodes.
// 24-bit and palette images are opaque (alpha 255).
// 32-bit images: the fourth byte of each pixel is taken as straight (not premultiplied) alpha,
// except that when it is 0 in every pixel the picture is opaque: many writers leave that byte 0
// and mean no transparency at all. BI_BITFIELDS images without an alpha mask are opaque.
#pragma once

#include <cstdint>

#include "decoders/graphic/GrpDec.h"

namespace grpdec {

class CBmpDec final : public IGrpDec {
public:
    bool GetInfo(const void* data, uint32_t length, GRPDEC_INFO* info) override;
    bool Decode(void* pixels, uint32_t pixelBytes, const void* data, uint32_t length) override;

    // True when the bytes begin with "BM".
    static bool HasSignature(const void* data, uint32_t length);
};

// The library's one BMP decoder.
IGrpDec* BmpDecoder();

}  // namespace grpdec
