// org::ReadIndexedBmp: the pixel bytes of an uncompressed 8-bit palette BMP, read from a block
// with every offset and size checked against the block. Rule images (CGrayScaleFile) and the
// screens' hit masks share it.
//
// Accepted: "BM" file header, an info header of 40 bytes or more, 8 bits per pixel, BI_RGB; rows
// bottom-up (positive height) or top-down (negative height), each padded to a multiple of 4
// bytes, starting at the pixel offset of the file header; the last row may lack its padding.
// The palette is not read: the result holds the palette indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace org {

enum class IndexedBmpError {
    kNone = 0,
    kShortHeader,    // the block is too short for the two headers
    kSignature,      // no "BM", or an info header shorter than 40 bytes
    kFormat,         // not 8 bits per pixel, or compressed
    kSize,           // zero or negative width or height, or more pixels than allowed
    kTruncated,      // the pixel offset lies inside the headers, or rows run past the block
    kNoMemory,
};

struct INDEXED_BMP {
    int32_t width = 0;
    int32_t height = 0;
    // width x height indices, top row first, rows without padding.
    std::unique_ptr<uint8_t[]> pixels;
    uint32_t size = 0;   // width x height
};

// Fills out on success (kNone); otherwise leaves it untouched. maxPixels bounds width x height,
// so a damaged header cannot ask for gigabytes.
IndexedBmpError ReadIndexedBmp(const void* bytes, size_t length, uint64_t maxPixels, INDEXED_BMP& out);

// A short text naming the error, for log lines ("bad signature", ...).
const char* IndexedBmpErrorText(IndexedBmpError error);

}  // namespace org
