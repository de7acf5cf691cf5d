#include "decoders/graphic/PngDec.h"

#include <cstring>

#include <png.h>

#include "decoders/graphic/PixelLimits.h"

namespace grpdec {

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// One libpng read. libpng reports errors by longjmp, but the simplified interface catches them
// inside libpng itself and returns 0, so no jump ever crosses our frames; this guard only
// releases libpng's state on every way out.
class CPngRead {
public:
    CPngRead()
    {
        std::memset(&m_image, 0, sizeof m_image);
        m_image.version = PNG_IMAGE_VERSION;
    }
    ~CPngRead() { png_image_free(&m_image); }
    CPngRead(const CPngRead&) = delete;
    CPngRead& operator=(const CPngRead&) = delete;

    // Reads the header; false when the bytes are no PNG, are corrupt, or are over the size
    // limits (then pixelBytes is 0).
    bool Begin(const void* data, uint32_t length, uint64_t& pixelBytes)
    {
        pixelBytes = 0;
        if (data == nullptr || !CPngDec::HasSignature(data, length)) return false;
        if (png_image_begin_read_from_memory(&m_image, data, length) == 0) return false;
        pixelBytes = DecodedBytes(m_image.width, m_image.height);
        return pixelBytes != 0;
    }

    // Decodes into pixels already checked to hold the whole picture.
    bool Finish(void* pixels)
    {
        m_image.format = PNG_FORMAT_BGRA;
        // Row stride 0: rows follow each other without gaps, top row first.
        return png_image_finish_read(&m_image, nullptr, pixels, 0, nullptr) != 0;
    }

    png_uint_32 Width() const { return m_image.width; }
    png_uint_32 Height() const { return m_image.height; }

private:
    png_image m_image;
};

}  // namespace

bool CPngDec::HasSignature(const void* data, uint32_t length)
{
    return data != nullptr && length >= sizeof kPngSignature &&
           std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
}

bool CPngDec::GetInfo(const void* data, uint32_t length, GRPDEC_INFO* info)
{
    if (info == nullptr) return false;
    CPngRead read;
    uint64_t pixelBytes;
    if (!read.Begin(data, length, pixelBytes)) return false;
    FillInfo(*info, read.Width(), read.Height());
    return true;
}

bool CPngDec::Decode(void* pixels, uint32_t pixelBytes, const void* data, uint32_t length)
{
    if (pixels == nullptr) return false;
    CPngRead read;
    uint64_t needed;
    if (!read.Begin(data, length, needed) || pixelBytes < needed) return false;
    return read.Finish(pixels);
}

IGrpDec* PngDecoder()
{
    static CPngDec decoder;
    return &decoder;
}

}  // namespace grpdec
