// Where the parts of a BMP file lie and how its pixels are stored, read from its headers with
// every offset and size checked against the file's length.
//
// Accepted: a BITMAPINFOHEADER (40 bytes) or a longer info header that begins like it (the
// versions of 52, 56, 108 and 124 bytes; what lies past the first 40 bytes is read only for the
// masks); 1-, 4- and 8-bit palette images and 24- and 32-bit images; uncompressed (BI_RGB), and
// for 32 bits also BI_BITFIELDS with the standard masks (red 0x00FF0000, green 0x0000FF00, blue
// 0x000000FF, alpha 0xFF000000 or none); rows bottom-up (positive height) or top-down (negative
// height), each padded to 4 bytes, starting at the pixel offset of the file header. The last row
// may lack its padding. Refused: the old 12-byte core header, run-length and other compressions,
// 16-bit and other bit depths, other masks, a palette or pixel rows beyond the end of the data,
// a pixel offset inside the headers, sizes over the library's limits.
#pragma once

#include <cstdint>

namespace grpdec {

struct BMP_LAYOUT {
    int32_t width = 0;
    int32_t height = 0;             // always positive here
    bool topDown = false;           // rows stored top row first (negative height in the file)
    uint16_t bitCount = 0;          // 1, 4, 8, 24 or 32
    uint64_t pixelOffset = 0;       // first stored row
    uint64_t rowStride = 0;         // bytes from one stored row to the next (multiple of 4)
    uint64_t paletteOffset = 0;     // palette images only: entries of 4 bytes (blue, green, red, unused)
    uint32_t paletteCount = 0;      // entries present in the file, at most 1 << bitCount
    // 32-bit images: whether the fourth byte of a pixel may carry alpha. False when the file's
    // masks say there is none (BI_BITFIELDS without an alpha mask): every pixel is then opaque.
    bool alphaByte = false;
};

// False when the data is no BMP this library accepts (see above).
bool ReadBmpLayout(const void* data, uint32_t length, BMP_LAYOUT& layout);

}  // namespace grpdec
