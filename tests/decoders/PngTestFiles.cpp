/*
 * Makes PNGs, reads them back through libpng's simplified API, and edits their chunks. To corrupt
 * a chunk's data but keep its checksum valid, a test finds the chunk, changes the bytes, then
 * calls FixChunkCrc.
 */
#include "tests/decoders/PngTestFiles.h"

#include <cstring>

#include <png.h>

namespace grpdectest {

namespace {

uint32_t Crc32(const uint8_t* data, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial
        // is applied just when the bit shifted out is 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace

std::string WritePng(const void* pixels, uint32_t width, uint32_t height, uint32_t format,
                     const void* colormap, uint32_t colormapEntries)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    image.colormap_entries = colormapEntries;
    png_alloc_size_t size = 0;
    // This first pass only measures the size; the second writes into a buffer of that size. The
    // row stride of 0 means rows without gaps.
    if (!png_image_write_get_memory_size(image, size, 0, pixels, 0, colormap)) return {};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, &bytes[0], &size, 0, pixels, 0, colormap)) return {};
    bytes.resize(size);
    return bytes;
}

bool ReadPngReference(const std::string& bytes, uint32_t& width, uint32_t& height,
                      std::vector<uint8_t>& bgra)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    // Must be set between begin and finish: it selects the output layout, and PNG_IMAGE_SIZE
    // depends on it.
    image.format = PNG_FORMAT_BGRA;
    width = image.width;
    height = image.height;
    bgra.assign(PNG_IMAGE_SIZE(image), 0);
    return png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr) != 0;
}

size_t FindChunk(const std::string& png, const char type[4])
{
    // Chunks start after the 8-byte signature. Each takes 12 bytes (length, type, CRC) plus its
    // data, so a 13-byte IHDR at 8 puts the next chunk at 33.
    size_t at = 8;
    while (at + 12 <= png.size()) {
        if (std::memcmp(png.data() + at + 4, type, 4) == 0) return at;
        at += 12 + static_cast<size_t>(GetBigEndian32(png, at));
    }
    return std::string::npos;
}

void FixChunkCrc(std::string& png, size_t chunkOffset)
{
    const size_t length = GetBigEndian32(png, chunkOffset);
    const auto* typeAndData = reinterpret_cast<const uint8_t*>(png.data() + chunkOffset + 4);
    // The CRC covers type and data but not the length field, which must already be right because
    // it locates the CRC. For a 13-byte IHDR at 8 the CRC goes to 29.
    PutBigEndian32(png, chunkOffset + 8 + length, Crc32(typeAndData, 4 + length));
}

uint32_t GetBigEndian32(const std::string& bytes, size_t offset)
{
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + offset);
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

void PutBigEndian32(std::string& bytes, size_t offset, uint32_t value)
{
    bytes[offset] = static_cast<char>(value >> 24);
    bytes[offset + 1] = static_cast<char>(value >> 16);
    bytes[offset + 2] = static_cast<char>(value >> 8);
    bytes[offset + 3] = static_cast<char>(value);
}

}  // namespace grpdectest
