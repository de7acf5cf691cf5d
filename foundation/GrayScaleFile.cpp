#include "foundation/GrayScaleFile.h"

#include <algorithm>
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

// The callers check that the block holds the headers before reading them.
uint16_t ReadU16(const uint8_t* p)
{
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

CGrayScaleFile::CGrayScaleFile(const void* bytes, size_t length)
{
    Read(static_cast<const uint8_t*>(bytes), length);
}

CGrayScaleFile::CGrayScaleFile(CGrayScaleFile&& other) noexcept
    : m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)),
      m_pixels(std::move(other.m_pixels)),
      m_size(std::exchange(other.m_size, 0))
{
}

CGrayScaleFile& CGrayScaleFile::operator=(CGrayScaleFile&& other) noexcept
{
    if (this != &other) {
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_pixels = std::move(other.m_pixels);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

CGrayScaleFile::~CGrayScaleFile() = default;

void CGrayScaleFile::Release()
{
    // Sizes go with the pixels, so no caller can index a block that is gone.
    m_pixels.reset();
    m_width = 0;
    m_height = 0;
    m_size = 0;
}

bool CGrayScaleFile::Read(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr || length < kFileHeaderSize + kMinInfoSize)
        return false;
    if (bytes[0] != 'B' || bytes[1] != 'M')
        return false;

    const uint64_t pixelOffset = ReadU32(bytes + kPixelOffsetAt);
    const uint64_t infoSize = ReadU32(bytes + kInfoSizeAt);
    const int64_t width = ReadI32(bytes + kWidthAt);
    const int64_t rawHeight = ReadI32(bytes + kHeightAt);
    if (infoSize < kMinInfoSize || ReadU16(bytes + kBitCountAt) != 8 ||
        ReadU32(bytes + kCompressionAt) != kBiRgb)
        return false;

    // Positive height: bottom row first; negative: top row first. 64-bit, so INT32_MIN negates.
    const bool bottomUp = rawHeight > 0;
    const int64_t height = bottomUp ? rawHeight : -rawHeight;
    if (width <= 0 || height <= 0)
        return false;
    const uint64_t pixelCount = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (pixelCount > kMaxPixels)
        return false;

    // Pixels follow the headers and the palette, and every row must lie inside the block. The
    // last row needs no padding after it.
    const uint64_t stride = (static_cast<uint64_t>(width) + 3) & ~uint64_t{3};
    if (pixelOffset < kFileHeaderSize + infoSize)
        return false;
    const uint64_t end = pixelOffset + stride * static_cast<uint64_t>(height - 1) +
                         static_cast<uint64_t>(width);
    if (end > length)
        return false;

    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[pixelCount]);
    if (!pixels)
        return false;

    const size_t rowBytes = static_cast<size_t>(width);
    for (int64_t i = 0; i < height; ++i) {
        const uint8_t* source = bytes + pixelOffset + stride * static_cast<uint64_t>(i);
        const int64_t row = bottomUp ? height - 1 - i : i;
        std::memcpy(pixels.get() + static_cast<uint64_t>(row) * rowBytes, source, rowBytes);
    }
    // A rule image holds levels 1-255 only; 0 is reserved.
    std::replace(pixels.get(), pixels.get() + pixelCount, uint8_t{0}, uint8_t{1});

    m_width = static_cast<int32_t>(width);
    m_height = static_cast<int32_t>(height);
    m_pixels = std::move(pixels);
    m_size = static_cast<uint32_t>(pixelCount);
    return true;
}

}  // namespace org
