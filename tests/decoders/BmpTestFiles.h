// BMP files made in code for the decoder tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace grpdectest {

// Offsets of header fields, for tests that patch a file.
constexpr size_t kBmpPixelOffsetField = 10;
constexpr size_t kBmpInfoSizeField = 14;
constexpr size_t kBmpWidthField = 18;
constexpr size_t kBmpHeightField = 22;
constexpr size_t kBmpBitCountField = 28;
constexpr size_t kBmpCompressionField = 30;
constexpr size_t kBmpColorsUsedField = 46;

struct BmpRecipe {
    int32_t width = 1;
    int32_t height = 1;            // picture height, positive
    bool topDown = false;          // stored with a negative height
    uint16_t bitCount = 24;
    uint32_t infoSize = 40;        // 40, or 124 for a version-5 header
    uint32_t compression = 0;      // 0 BI_RGB, 3 BI_BITFIELDS
    std::vector<uint32_t> masks;   // red, green, blue[, alpha]: after a 40-byte header or inside a longer one
    std::vector<uint32_t> palette; // 0x00RRGGBB entries
    uint32_t colorsUsed = 0;       // the header field, written as given
    uint32_t gapBeforePixels = 0;  // filler bytes between the palette and the pixels
    bool padLastRow = true;
    // The stored value of a pixel of the picture (top-down coordinates): a palette index, or
    // 0xRRGGBB (24-bit), or 0xAARRGGBB (32-bit).
    std::function<uint32_t(int32_t x, int32_t y)> pixel;
};

std::string MakeBmp(const BmpRecipe& recipe);
void PutLittleEndian32(std::string& bytes, size_t offset, uint32_t value);
void PutLittleEndian16(std::string& bytes, size_t offset, uint16_t value);

}  // namespace grpdectest
