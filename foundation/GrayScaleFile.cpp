/*
 * Turns an indexed bitmap held in memory into an owned block of one-byte levels, raising each 0 to
 * 1.
 */
#include "foundation/GrayScaleFile.h"

#include <algorithm>
#include <utility>

#include "foundation/IndexedBmp.h"

namespace org {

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
        // The source's sizes are zeroed because its pixels move away; left in place, they would
        // describe a block it no longer has.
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
    INDEXED_BMP bmp;
    // Decoding goes into a local, so a failed read leaves the current image and its sizes
    // untouched.
    if (ReadIndexedBmp(bytes, length, kMaxPixels, bmp) != IndexedBmpError::kNone)
        return false;
    // A rule image holds levels 1-255 only; 0 is reserved.
    std::replace(bmp.pixels.get(), bmp.pixels.get() + bmp.size, uint8_t{0}, uint8_t{1});

    // Taken over only after the levels are adjusted: pixels 0, 1, 200 are stored as 1, 1, 200.
    m_width = bmp.width;
    m_height = bmp.height;
    m_pixels = std::move(bmp.pixels);
    m_size = bmp.size;
    return true;
}

}  // namespace org
