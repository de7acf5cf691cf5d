#include "decoders/graphic/BmpLayout.h"

#include "decoders/graphic/ByteReader.h"
#include "decoders/graphic/PixelLimits.h"

namespace grpdec {

namespace {

constexpr uint64_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;     // BITMAPINFOHEADER
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kRedMask = 0x00FF0000u;
constexpr uint32_t kGreenMask = 0x0000FF00u;
constexpr uint32_t kBlueMask = 0x000000FFu;
constexpr uint32_t kAlphaMask = 0xFF000000u;

bool IsPaletteDepth(uint16_t bits) { return bits == 1 || bits == 4 || bits == 8; }

// Masks of a BI_BITFIELDS image: after a 40-byte info header the three colour masks follow it;
// headers of 52 bytes and more carry them (and from 56 bytes on an alpha mask) at offset 40
// inside. A header between the two has no defined place for them.
bool ReadMasks(CByteReader& reader, uint32_t infoSize, bool& alphaByte)
{
    if (infoSize != kInfoHeaderSize && infoSize < 52) return false;
    reader.Seek(kFileHeaderSize + kInfoHeaderSize);
    const uint32_t red = reader.U32();
    const uint32_t green = reader.U32();
    const uint32_t blue = reader.U32();
    const uint32_t alpha = infoSize >= 56 ? reader.U32() : 0;
    if (!reader.Ok()) return false;
    if (red != kRedMask || green != kGreenMask || blue != kBlueMask) return false;
    if (alpha != 0 && alpha != kAlphaMask) return false;
    alphaByte = alpha == kAlphaMask;
    return true;
}

}  // namespace

bool ReadBmpLayout(const void* data, uint32_t length, BMP_LAYOUT& layout)
{
    CByteReader reader(data, length);
    if (!reader.Expect("BM", 2)) return false;
    reader.Skip(8);                          // file size and two reserved words: not trusted
    const uint32_t pixelOffset = reader.U32();
    const uint32_t infoSize = reader.U32();
    const int32_t width = reader.I32();
    const int32_t height = reader.I32();
    reader.U16();                            // planes: 1 by definition, not worth refusing over
    const uint16_t bitCount = reader.U16();
    const uint32_t compression = reader.U32();
    reader.Skip(12);                         // image size, resolution
    const uint32_t colorsUsed = reader.U32();
    if (!reader.Ok() || infoSize < kInfoHeaderSize) return false;

    // The height's sign gives the row order; its magnitude is taken in 64 bits so that
    // INT32_MIN cannot overflow, and then fails the size check.
    const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    if (DecodedBytes(width, rows) == 0) return false;

    bool alphaByte = false;
    uint64_t headersEnd = kFileHeaderSize + infoSize;
    if (IsPaletteDepth(bitCount) || bitCount == 24) {
        if (compression != kBiRgb) return false;
    } else if (bitCount == 32) {
        if (compression == kBiRgb) {
            alphaByte = true;
        } else if (compression == kBiBitfields) {
            if (!ReadMasks(reader, infoSize, alphaByte)) return false;
            if (infoSize == kInfoHeaderSize) headersEnd += 12;
        } else {
            return false;
        }
    } else {
        return false;
    }

    uint32_t paletteCount = 0;
    if (IsPaletteDepth(bitCount)) {
        // Entries beyond what an index can reach are never used, so a larger count is trimmed.
        const uint32_t maxColors = 1u << bitCount;
        paletteCount = colorsUsed == 0 || colorsUsed > maxColors ? maxColors : colorsUsed;
        if (headersEnd + uint64_t{paletteCount} * 4 > length) return false;
    }

    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bitCount + 7) / 8;
    const uint64_t rowStride = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
    if (pixelOffset < headersEnd) return false;
    if (uint64_t{pixelOffset} + (static_cast<uint64_t>(rows) - 1) * rowStride + rowBytes > length) {
        return false;
    }

    layout.width = width;
    layout.height = static_cast<int32_t>(rows);
    layout.topDown = height < 0;
    layout.bitCount = bitCount;
    layout.pixelOffset = pixelOffset;
    layout.rowStride = rowStride;
    layout.paletteOffset = headersEnd;
    layout.paletteCount = paletteCount;
    layout.alphaByte = alphaByte;
    return true;
}

}  // namespace grpdec
