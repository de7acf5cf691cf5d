// org::CGrayScaleFile: an 8-bit grey rule image read from the bytes of a BMP file. The grey-scale
// wipes use it as a per-pixel threshold map. The bytes are read by org::ReadIndexedBmp
// (IndexedBmp.h), which the screens' hit masks share.
//
// Accepted input: an uncompressed (BI_RGB) 8-bit palette bitmap, "BM" file header followed by an
// info header of 40 bytes or more. The palette is not read: each pixel byte (palette index) is the
// grey level itself. Rows may be stored bottom-up (positive height) or top-down (negative height);
// each row is padded to a multiple of 4 bytes and the pixel data begins at the file header's
// pixel offset. The last row may lack its padding.
//
// Limit: at most kMaxPixels (64 Mi) pixels, so a damaged header cannot ask for gigabytes.
//
// Anything else - a short block, wrong magic, another bit depth, compression, zero width or
// height, too many pixels, pixel data that does not fit inside the block - leaves the object
// empty: width, height, size zero and no pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace org {

class CGrayScaleFile {
public:
    static constexpr uint64_t kMaxPixels = uint64_t{64} * 1024 * 1024;

    CGrayScaleFile() = default;   // empty
    CGrayScaleFile(const void* bytes, size_t length);
    CGrayScaleFile(CGrayScaleFile&& other) noexcept;
    CGrayScaleFile& operator=(CGrayScaleFile&& other) noexcept;
    CGrayScaleFile(const CGrayScaleFile&) = delete;
    CGrayScaleFile& operator=(const CGrayScaleFile&) = delete;
    virtual ~CGrayScaleFile();

    // Frees the pixels; the object is empty afterwards.
    void Release();

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // width x height grey levels 1-255, rows top-down with no padding; null when empty. Level 0
    // never occurs: it is raised to 1 on reading.
    const uint8_t* GetPixels() const { return m_pixels.get(); }
    // Number of pixels (width x height).
    uint32_t GetSize() const { return m_size; }
    bool IsEmpty() const { return m_pixels == nullptr; }

private:
    bool Read(const uint8_t* bytes, size_t length);

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<uint8_t[]> m_pixels;
    uint32_t m_size = 0;
};

}  // namespace org
