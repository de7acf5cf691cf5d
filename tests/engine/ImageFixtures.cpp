/*
 * Builds and inspects images in memory for the engine tests. Paint and Pixels go through SetPixel
 * and PixelAt, so the byte layout is kept in those two: 4 bytes a pixel, blue first, rows one
 * pitch apart. MemoryFile serves bytes as a game file, and MakePng makes such bytes from a pixel
 * function.
 */
#include "tests/engine/ImageFixtures.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <png.h>

namespace imgtest {

std::ostream& operator<<(std::ostream& out, const Px& p)
{
    return out << "(b" << int(p.b) << " g" << int(p.g) << " r" << int(p.r) << " a" << int(p.a) << ")";
}

Px PixelAt(const kuv::IGraphic& image, int32_t x, int32_t y)
{
    // Rows are found by pitch, not width: with a pitch of 64, pixel (3, 2) is at 2 * 64 + 3 * 4 =
    // 140.
    const uint8_t* p = image.GetBits() + size_t(y) * size_t(image.GetPitch()) + size_t(x) * 4;
    return Px{p[0], p[1], p[2], p[3]};
}

void SetPixel(kuv::IGraphic& image, int32_t x, int32_t y, Px px)
{
    uint8_t* p = image.GetBits() + size_t(y) * size_t(image.GetPitch()) + size_t(x) * 4;
    p[0] = px.b;
    p[1] = px.g;
    p[2] = px.r;
    p[3] = px.a;
}

void Paint(kuv::IGraphic& image, const std::function<Px(int32_t, int32_t)>& pixel)
{
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x) SetPixel(image, x, y, pixel(x, y));
}

std::vector<Px> Pixels(const kuv::IGraphic& image)
{
    std::vector<Px> all;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x) all.push_back(PixelAt(image, x, y));
    return all;
}

uint32_t MemoryFile::Seek(int32_t offset, int origin)
{
    // Origin 0 counts from the current position, 1 from the end and any other value from the
    // start, unlike the C constants.
    const int64_t base = origin == 0 ? m_position : origin == 1 ? int64_t(m_bytes.size()) : 0;
    const int64_t target = base + offset;
    // A target before the start leaves the position alone. One past the end is accepted.
    if (target < 0) return 0;
    m_position = static_cast<uint32_t>(target);
    return m_position;
}

uint32_t MemoryFile::Read(void* buffer, uint32_t count)
{
    // Without this check the subtraction below would wrap around after a seek past the end.
    if (m_position >= m_bytes.size()) return 0;
    const uint32_t n = std::min(count, uint32_t(m_bytes.size()) - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

std::string MakePng(int32_t width, int32_t height, const std::function<Px(int32_t, int32_t)>& pixel)
{
    std::vector<uint8_t> rgba;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const Px p = pixel(x, y);
            // Px is in blue-first order, but the PNG format chosen below takes red first.
            rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Without a buffer this call only works out the size needed; the second call writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("png size");
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("png write");
    // The write sets size to the bytes really used, so the string is cut to that.
    bytes.resize(size);
    return bytes;
}

}  // namespace imgtest
