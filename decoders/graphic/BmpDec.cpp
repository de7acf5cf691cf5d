/*
 * Turns an uncompressed BMP held in memory into top-down rows of BGRA pixels. GetInfo and Decode
 * both start with ReadBmpLayout, and the code after it relies on the checked offsets, counts and
 * stride without testing bounds again. Decode then builds a 256-entry palette, settles once
 * whether alpha is forced to 255, and converts row by row with the routine for the bit depth. The
 * decoder object has no data of its own, so calls share nothing.
 */
#include "decoders/graphic/BmpDec.h"

#include <cstring>

#include "decoders/graphic/BmpLayout.h"
#include "decoders/graphic/PixelLimits.h"

namespace grpdec {

namespace {

struct BGRA {
    uint8_t b, g, r, a;
};

// The palette widened to every index the bit depth can express; missing entries stay black.
void ReadPalette(const uint8_t* file, const BMP_LAYOUT& layout, BGRA (&palette)[256])
{
    for (BGRA& entry : palette) entry = BGRA{0, 0, 0, 255};
    const uint8_t* source = file + layout.paletteOffset;
    // paletteCount is 0 for 24- and 32-bit images, so nothing is read for them.
    for (uint32_t i = 0; i < layout.paletteCount; ++i, source += 4) {
        palette[i] = BGRA{source[0], source[1], source[2], 255};
    }
}

void PaletteRow(const uint8_t* source, uint8_t* out, int32_t width, uint16_t bits,
                const BGRA (&palette)[256])
{
    // With bits = 4, perByte is 2 and mask is 15; x = 3 then reads byte 1 with shift 8 - 4 * 2 =
    // 0, its low half.
    const unsigned perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int32_t x = 0; x < width; ++x, out += 4) {
        // Leftmost pixel in the high bits of each byte.
        const unsigned shift = 8 - bits * (1 + static_cast<unsigned>(x) % perByte);
        const unsigned index = (source[static_cast<unsigned>(x) / perByte] >> shift) & mask;
        std::memcpy(out, &palette[index], 4);
    }
}

void RgbRow(const uint8_t* source, uint8_t* out, int32_t width)
{
    for (int32_t x = 0; x < width; ++x, source += 3, out += 4) {
        out[0] = source[0];
        out[1] = source[1];
        out[2] = source[2];
        out[3] = 255;
    }
}

void RgbaRow(const uint8_t* source, uint8_t* out, int32_t width, bool opaque)
{
    std::memcpy(out, source, static_cast<size_t>(width) * 4);
    if (opaque) {
        for (int32_t x = 0; x < width; ++x) out[x * 4 + 3] = 255;
    }
}

// Stops at the first non-zero alpha byte, so only a picture with none is scanned to the end. Row
// order does not matter here, and row padding is never read.
bool AllAlphaZero(const uint8_t* file, const BMP_LAYOUT& layout)
{
    for (int32_t y = 0; y < layout.height; ++y) {
        const uint8_t* row = file + layout.pixelOffset + static_cast<uint64_t>(y) * layout.rowStride;
        for (int32_t x = 0; x < layout.width; ++x) {
            if (row[x * 4 + 3] != 0) return false;
        }
    }
    return true;
}

}  // namespace

bool CBmpDec::HasSignature(const void* data, uint32_t length)
{
    return data != nullptr && length >= 2 && std::memcmp(data, "BM", 2) == 0;
}

bool CBmpDec::GetInfo(const void* data, uint32_t length, GRPDEC_INFO* info)
{
    BMP_LAYOUT layout;
    if (info == nullptr || !ReadBmpLayout(data, length, layout)) return false;
    FillInfo(*info, layout.width, layout.height);
    return true;
}

bool CBmpDec::Decode(void* pixels, uint32_t pixelBytes, const void* data, uint32_t length)
{
    BMP_LAYOUT layout;
    if (pixels == nullptr || !ReadBmpLayout(data, length, layout)) return false;
    // ReadBmpLayout has already refused sizes for which DecodedBytes gives 0, so a zero result
    // cannot let a small buffer through.
    if (pixelBytes < DecodedBytes(layout.width, layout.height)) return false;

    const uint8_t* file = static_cast<const uint8_t*>(data);
    BGRA palette[256];
    ReadPalette(file, layout, palette);
    // The depth test must come first: AllAlphaZero reads four bytes per pixel and would run past
    // the rows of a narrower format.
    const bool opaque = layout.bitCount == 32 && (!layout.alphaByte || AllAlphaZero(file, layout));

    const uint64_t outPitch = static_cast<uint64_t>(layout.width) * 4;
    for (int32_t y = 0; y < layout.height; ++y) {
        // For a bottom-up image of height 3, output row 0 comes from stored row 2 and output row 2
        // from stored row 0.
        const int32_t stored = layout.topDown ? y : layout.height - 1 - y;
        const uint8_t* source = file + layout.pixelOffset + static_cast<uint64_t>(stored) * layout.rowStride;
        uint8_t* out = static_cast<uint8_t*>(pixels) + static_cast<uint64_t>(y) * outPitch;
        switch (layout.bitCount) {
        case 24: RgbRow(source, out, layout.width); break;
        case 32: RgbaRow(source, out, layout.width, opaque); break;
        // Only 1, 4 and 8 bits get here, since ReadBmpLayout refuses other depths; PaletteRow
        // divides by the depth and needs it to be a divisor of 8.
        default: PaletteRow(source, out, layout.width, layout.bitCount, palette); break;
        }
    }
    return true;
}

IGrpDec* BmpDecoder()
{
    static CBmpDec decoder;
    return &decoder;
}

}  // namespace grpdec
