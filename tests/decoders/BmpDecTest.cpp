/*
 * Builds BMP files from formulas, decodes them and compares the pixels with values computed from
 * the same formulas. PatternRecipe describes a file for a given depth, size and row order; tests
 * then adjust single fields of the recipe before MakeBmp turns it into bytes and RunDecoder
 * decodes them. ExpectedPixel or an explicit value gives the colour that must come out. The
 * formulas for stored and expected pixels must change together, because both sides rely on the
 * same helpers.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decoders/graphic/GrpDec.h"
#include "tests/decoders/BmpTestFiles.h"
#include "tests/decoders/DecodeRun.h"

namespace {

using grpdectest::BmpRecipe;
using grpdectest::DecodeRun;
using grpdectest::MakeBmp;
using grpdectest::PixelAt;
using grpdectest::RunDecoder;

// Entry 0 is 0x01FF00 and entry 1 is 0x08FE0D. Green alone differs for all 256 indexes, so reading
// the wrong entry always shows. No entry is black, which keeps them distinct from the black used
// for a bad index.
uint32_t PaletteEntry(uint32_t i) { return ((i * 7 + 1) & 0xFF) << 16 | (255 - (i & 0xFF)) << 8 | ((i * 13) & 0xFF); }

// Each channel follows its own formula, so swapped channels or axes show up: (1, 2) gives red 42,
// green 103 and blue 51, or 0x2A6733.
uint32_t Rgb(int32_t x, int32_t y)
{
    return static_cast<uint32_t>(((x * 40 + y) & 0xFF) << 16 | ((y * 50 + 3) & 0xFF) << 8 | (((x ^ y) * 17) & 0xFF));
}

// The value varies from pixel to pixel: (0, 0) gives 1 and (2, 1) gives 120 + 90 + 1 = 211.
uint32_t Alpha(int32_t x, int32_t y) { return static_cast<uint32_t>((x * 60 + y * 90 + 1) & 0xFF); }

// The modulo keeps each index inside the palette: with 20 entries, (2, 2) gives 6 + 10 + 4 = 20
// and so index 0.
uint32_t IndexOf(int32_t x, int32_t y, uint32_t paletteSize)
{
    return static_cast<uint32_t>(x * 3 + y * 5 + x * y) % paletteSize;
}

// The result has alpha in the top byte, then red, green and blue. Only 32-bit files store an
// alpha, so the other depths must come out with 255.
uint32_t ExpectedPixel(int32_t x, int32_t y, uint32_t paletteSize, uint16_t bits)
{
    switch (bits) {
    case 24: return 0xFF000000u | Rgb(x, y);
    case 32: return Alpha(x, y) << 24 | Rgb(x, y);
    default: return 0xFF000000u | PaletteEntry(IndexOf(x, y, paletteSize));
    }
}

BmpRecipe PatternRecipe(uint16_t bits, int32_t width, int32_t height, bool topDown, uint32_t paletteSize)
{
    BmpRecipe recipe;
    recipe.bitCount = bits;
    recipe.width = width;
    recipe.height = height;
    recipe.topDown = topDown;
    // For 24 and 32 bits the callers pass a palette size of 0, which leaves the palette empty.
    for (uint32_t i = 0; i < paletteSize; ++i) recipe.palette.push_back(PaletteEntry(i));
    recipe.colorsUsed = paletteSize;
    // The lambda captures by value because it is stored in the returned recipe and runs after this
    // function has ended.
    recipe.pixel = [bits, paletteSize](int32_t x, int32_t y) -> uint32_t {
        if (bits == 24) return Rgb(x, y);
        if (bits == 32) return Alpha(x, y) << 24 | Rgb(x, y);
        return IndexOf(x, y, paletteSize);
    };
    return recipe;
}

TEST(BmpDecTest, DecodesEveryStoredKind)
{
    struct Case {
        const char* name;
        uint16_t bits;
        int32_t width, height;
        bool topDown;
        uint32_t paletteSize;
        uint32_t colorsUsedField;   // as written in the header
        uint32_t gap;
        bool padLastRow;
    };
    // A colour count of 0 stands for the depth's full palette: 2 entries for 1 bit, 256 for 8
    // bits. The count of 1000 on a 4-bit file must not stop it from decoding with its 16 entries.
    const Case cases[] = {
        {"1-bit, width not a multiple of 8", 1, 13, 3, false, 2, 0, 0, true},
        {"1-bit top-down", 1, 33, 2, true, 2, 2, 0, true},
        {"4-bit top-down", 4, 7, 4, true, 16, 16, 0, true},
        {"4-bit, short palette", 4, 5, 2, false, 6, 6, 0, true},
        {"4-bit, colour count beyond the depth", 4, 3, 3, false, 16, 1000, 0, true},
        {"8-bit bottom-up, full palette", 8, 5, 4, false, 256, 0, 0, true},
        {"8-bit top-down, short palette", 8, 3, 3, true, 20, 20, 0, true},
        {"8-bit, filler before the pixels", 8, 6, 2, false, 10, 10, 7, true},
        {"24-bit, odd width pads every row", 24, 5, 3, false, 0, 0, 0, true},
        {"24-bit top-down", 24, 3, 4, true, 0, 0, 0, true},
        {"24-bit, filler before the pixels", 24, 2, 2, false, 0, 0, 9, true},
        {"24-bit, last row without padding", 24, 5, 3, false, 0, 0, 0, false},
        {"24-bit, one pixel", 24, 1, 1, false, 0, 0, 0, true},
        {"32-bit bottom-up", 32, 4, 3, false, 0, 0, 0, true},
        {"32-bit top-down", 32, 3, 2, true, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        BmpRecipe recipe = PatternRecipe(c.bits, c.width, c.height, c.topDown, c.paletteSize);
        // Replaces the count set by PatternRecipe, so that the header may say something other than
        // the number of entries stored.
        recipe.colorsUsed = c.colorsUsedField;
        recipe.gapBeforePixels = c.gap;
        recipe.padLastRow = c.padLastRow;
        const DecodeRun run = RunDecoder(GetGrpDec, MakeBmp(recipe));
        ASSERT_TRUE(run.Ok()) << c.name;
        ASSERT_EQ(run.width, c.width) << c.name;
        ASSERT_EQ(run.height, c.height) << c.name;
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                // The expected value ignores topDown: the order in which rows are stored must not
                // show in the decoded picture.
                ASSERT_EQ(PixelAt(run.pixels, c.width, x, y), ExpectedPixel(x, y, c.paletteSize, c.bits))
                    << c.name << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(BmpDecTest, ThirtyTwoBitAlpha)
{
    const uint32_t kStandardMasks[] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    struct Case {
        const char* name;
        uint32_t infoSize;
        uint32_t compression;
        std::vector<uint32_t> masks;
        bool alphaAllZero;
        bool expectOpaque;
    };
    const std::vector<uint32_t> rgb(std::begin(kStandardMasks), std::end(kStandardMasks));
    std::vector<uint32_t> rgba = rgb;
    rgba.push_back(0xFF000000u);
    std::vector<uint32_t> rgbNoAlpha = rgb;
    // A fourth mask of 0 is present but names no bits, so the stored alpha bytes must be ignored.
    rgbNoAlpha.push_back(0);
    const Case cases[] = {
        // Writers that leave the fourth byte 0 mean an opaque picture.
        {"BI_RGB, alpha byte 0 everywhere", 40, 0, {}, true, true},
        {"BI_RGB, alpha present", 40, 0, {}, false, false},
        {"BI_RGB, long header, alpha present", 124, 0, {}, false, false},
        // Three masks after a 40-byte header name no alpha channel.
        {"BI_BITFIELDS, colour masks only", 40, 3, rgb, false, true},
        {"BI_BITFIELDS, long header with alpha mask", 124, 3, rgba, false, false},
        {"BI_BITFIELDS, long header with alpha mask, alpha 0", 124, 3, rgba, true, true},
        {"BI_BITFIELDS, long header without alpha mask", 124, 3, rgbNoAlpha, false, true},
    };
    for (const Case& c : cases) {
        BmpRecipe recipe = PatternRecipe(32, 5, 3, false, 0);
        recipe.infoSize = c.infoSize;
        recipe.compression = c.compression;
        recipe.masks = c.masks;
        const bool allZero = c.alphaAllZero;
        // Where alphaAllZero is false, the varying alpha is stored even if the case expects an
        // opaque picture. The 255 must then come from the masks, not from the data.
        recipe.pixel = [allZero](int32_t x, int32_t y) { return (allZero ? 0 : Alpha(x, y) << 24) | Rgb(x, y); };
        const DecodeRun run = RunDecoder(GetGrpDec, MakeBmp(recipe));
        ASSERT_TRUE(run.Ok()) << c.name;
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                const uint32_t alpha = c.expectOpaque ? 255 : Alpha(x, y);
                ASSERT_EQ(PixelAt(run.pixels, 5, x, y), alpha << 24 | Rgb(x, y))
                    << c.name << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(BmpDecTest, TransparentPixelsStayTransparentWhenAnyAlphaIsSet)
{
    // One pixel with alpha means the byte is alpha: the zero-alpha pixels are see-through.
    BmpRecipe recipe = PatternRecipe(32, 3, 2, true, 0);
    // The only pixel with alpha is the last one of the 3 x 2 picture, so the choice between opaque
    // and transparent cannot be made from the first pixels alone.
    recipe.pixel = [](int32_t x, int32_t y) { return (x == 2 && y == 1 ? 0x80000000u : 0u) | 0x123456u; };
    const DecodeRun run = RunDecoder(GetGrpDec, MakeBmp(recipe));
    ASSERT_TRUE(run.Ok());
    // The colour under a zero alpha must be kept as well, not cleared to 0.
    EXPECT_EQ(PixelAt(run.pixels, 3, 0, 0), 0x00123456u);
    EXPECT_EQ(PixelAt(run.pixels, 3, 2, 1), 0x80123456u);
}

TEST(BmpDecTest, IndexPastThePaletteIsOpaqueBlack)
{
    struct Case {
        const char* name;
        uint16_t bits;
        uint32_t paletteSize;
        uint32_t badIndex;
    };
    // The indexes cover the first one past the palette (4 of 4), one far beyond it, and the
    // largest value that 4 bits and 1 bit can hold.
    const Case cases[] = {
        {"8-bit, palette of 4, index 200", 8, 4, 200},
        {"8-bit, palette of 4, index 4", 8, 4, 4},
        {"4-bit, palette of 3, index 15", 4, 3, 15},
        {"1-bit, palette of 1, index 1", 1, 1, 1},
    };
    for (const Case& c : cases) {
        BmpRecipe recipe = PatternRecipe(c.bits, 4, 2, false, c.paletteSize);
        const uint32_t bad = c.badIndex;
        // Only the pixel at (3, 0) has the bad index; all the others use entry 0.
        recipe.pixel = [bad](int32_t x, int32_t y) { return x == 3 && y == 0 ? bad : 0u; };
        const DecodeRun run = RunDecoder(GetGrpDec, MakeBmp(recipe));
        ASSERT_TRUE(run.Ok()) << c.name;
        EXPECT_EQ(PixelAt(run.pixels, 4, 3, 0), 0xFF000000u) << c.name;
        // Another pixel in the same row and the one below the bad index must still show entry 0,
        // so the bad index affects no pixel but its own.
        EXPECT_EQ(PixelAt(run.pixels, 4, 0, 0), 0xFF000000u | PaletteEntry(0)) << c.name;
        EXPECT_EQ(PixelAt(run.pixels, 4, 3, 1), 0xFF000000u | PaletteEntry(0)) << c.name;
    }
}

}  // namespace
