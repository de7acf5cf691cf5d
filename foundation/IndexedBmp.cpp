/*
 * Checks a BMP block and copies its rows into a new array, top row first and without padding. The
 * checks build on each other: the block length comes before any field is read, the dimensions
 * before the row arithmetic, and the end of the last row before allocation and copying. The output
 * struct is written only after the last step that can fail.
 */
#include "foundation/IndexedBmp.h"

#include <cstring>
#include <new>
#include <utility>

namespace org {

namespace {

// Offsets in the file header (14 bytes) and the info header that follows it.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kPixelOffsetAt = 10;
constexpr size_t kInfoSizeAt = 14;
constexpr size_t kWidthAt = 18;
constexpr size_t kHeightAt = 22;
constexpr size_t kBitCountAt = 28;
constexpr size_t kCompressionAt = 30;
constexpr uint32_t kMinInfoSize = 40;
constexpr uint32_t kBiRgb = 0;

// The caller checks that the block holds the headers before reading them.
uint16_t ReadU16(const uint8_t* p)
{
    // Built byte by byte, so the fields need no alignment and the host's byte order does not
    // matter: 08 00 gives 8.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

int32_t ReadI32(const uint8_t* p)
{
    return static_cast<int32_t>(ReadU32(p));
}

}  // namespace

IndexedBmpError ReadIndexedBmp(const void* data, size_t length, uint64_t maxPixels, INDEXED_BMP& out)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // 14 + 40 = 54 bytes; the last fixed field read below ends at byte 34.
    if (bytes == nullptr || length < kFileHeaderSize + kMinInfoSize) return IndexedBmpError::kShortHeader;
    if (bytes[0] != 'B' || bytes[1] != 'M') return IndexedBmpError::kSignature;

    const uint64_t pixelOffset = ReadU32(bytes + kPixelOffsetAt);
    const uint64_t infoSize = ReadU32(bytes + kInfoSizeAt);
    if (infoSize < kMinInfoSize) return IndexedBmpError::kSignature;
    if (ReadU16(bytes + kBitCountAt) != 8 || ReadU32(bytes + kCompressionAt) != kBiRgb) return IndexedBmpError::kFormat;

    // Positive height: bottom row first; negative: top row first. 64-bit, so INT32_MIN negates.
    const int64_t width = ReadI32(bytes + kWidthAt);
    const int64_t rawHeight = ReadI32(bytes + kHeightAt);
    const bool bottomUp = rawHeight > 0;
    const int64_t height = bottomUp ? rawHeight : -rawHeight;
    if (width <= 0 || height <= 0) return IndexedBmpError::kSize;
    // The width is below 2^31 and the height at most 2^31, so the product fits in 64 bits.
    const uint64_t pixelCount = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // The second bound keeps the 32-bit out.size exact whatever maxPixels allows.
    if (pixelCount > maxPixels || pixelCount > UINT32_MAX) return IndexedBmpError::kSize;

    // Pixels follow the headers, and every row must lie inside the block. The last row needs no
    // padding after it.
    const uint64_t stride = (static_cast<uint64_t>(width) + 3) & ~uint64_t{3};
    // Both header sizes are added in 64 bits, so a huge infoSize cannot wrap past this test.
    if (pixelOffset < kFileHeaderSize + infoSize) return IndexedBmpError::kTruncated;
    // Width 5 and height 3 give a stride of 8, so the rows end 8 * 2 + 5 = 21 bytes after
    // pixelOffset, not 24.
    const uint64_t end = pixelOffset + stride * static_cast<uint64_t>(height - 1) + static_cast<uint64_t>(width);
    if (end > length) return IndexedBmpError::kTruncated;

    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[pixelCount]);
    if (!pixels) return IndexedBmpError::kNoMemory;

    const size_t rowBytes = static_cast<size_t>(width);
    for (int64_t i = 0; i < height; ++i) {
        const uint8_t* source = bytes + pixelOffset + stride * static_cast<uint64_t>(i);
        // With height 3 and bottom-up storage, stored row 0 becomes output row 2.
        const int64_t row = bottomUp ? height - 1 - i : i;
        std::memcpy(pixels.get() + static_cast<uint64_t>(row) * rowBytes, source, rowBytes);
    }
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    out.pixels = std::move(pixels);
    out.size = static_cast<uint32_t>(pixelCount);
    return IndexedBmpError::kNone;
}

const char* IndexedBmpErrorText(IndexedBmpError error)
{
    switch (error) {
    case IndexedBmpError::kNone: return "no error";
    case IndexedBmpError::kShortHeader: return "short header";
    case IndexedBmpError::kSignature: return "bad signature";
    case IndexedBmpError::kFormat: return "not an uncompressed 8-bit bitmap";
    case IndexedBmpError::kSize: return "bad size";
    case IndexedBmpError::kTruncated: return "truncated pixel rows";
    case IndexedBmpError::kNoMemory: return "out of memory";
    }
    return "unknown error";
}

}  // namespace org
