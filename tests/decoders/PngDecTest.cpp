/*
 * Checks the PNG decoder against pixels known in advance. Each test writes a PNG with WritePng,
 * runs it through RunDecoder with the directly linked GetGrpDec, and compares each pixel as
 * 0xAARRGGBB. The expected values come from the source data, so libpng is used for writing but not
 * for judging the result.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "decoders/graphic/GrpDec.h"
#include "tests/decoders/DecodeRun.h"
#include "tests/decoders/PngTestFiles.h"

namespace {

using grpdectest::DecodeRun;
using grpdectest::PixelAt;
using grpdectest::RunDecoder;
using grpdectest::WritePng;

// Pictures written with known 8-bit pixels read back as those pixels, whatever colour type the
// file stores them in; a check that does not lean on libpng's reader.
TEST(PngDecTest, ReadsBackPixelsWrittenInEachColourType)
{
    const int32_t width = 7, height = 5;   // odd sizes catch a wrong row pitch
    // The factors differ per axis and channel, so a swap shows up, and x * y keeps rows from being
    // plain shifts of each other. Sample (6, 4, 3) is 186 + 228 + 267 + 24 = 705, which becomes
    // 193.
    auto sample = [](int32_t x, int32_t y, int channel) {
        return static_cast<uint8_t>((x * 31 + y * 57 + channel * 89 + x * y) & 0xFF);
    };

    struct Case {
        const char* name;
        uint32_t format;
        int channels;
    };
    const Case cases[] = {
        {"RGBA", PNG_FORMAT_RGBA, 4},
        {"RGB", PNG_FORMAT_RGB, 3},
        {"grey + alpha", PNG_FORMAT_GA, 2},
        {"grey", PNG_FORMAT_GRAY, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> source;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // Channels are interleaved without row gaps, as WritePng expects.
                for (int ch = 0; ch < c.channels; ++ch) source.push_back(sample(x, y, ch));
            }
        }
        const std::string png = WritePng(source.data(), width, height, c.format);
        ASSERT_FALSE(png.empty()) << c.name;
        const DecodeRun run = RunDecoder(GetGrpDec, png);
        ASSERT_TRUE(run.Ok()) << c.name;
        ASSERT_EQ(run.width, width) << c.name;
        ASSERT_EQ(run.height, height) << c.name;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // Colour types without an alpha channel must decode as opaque.
                uint32_t r, g, b, a = 255;
                if (c.channels >= 3) {
                    r = sample(x, y, 0), g = sample(x, y, 1), b = sample(x, y, 2);
                    if (c.channels == 4) a = sample(x, y, 3);
                } else {
                    // Grey is spread over all three colours, and alpha, if stored, is channel 1
                    // instead of 3.
                    r = g = b = sample(x, y, 0);
                    if (c.channels == 2) a = sample(x, y, 1);
                }
                ASSERT_EQ(PixelAt(run.pixels, width, x, y), a << 24 | r << 16 | g << 8 | b)
                    << c.name << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(PngDecTest, PaletteWithTransparencyGivesAlpha)
{
    // RGBA colour map: libpng writes PLTE plus tRNS for the translucent entries.
    const uint8_t colormap[] = {
        255, 0, 0, 255,
        0, 255, 0, 128,
        0, 0, 255, 0,
        10, 20, 30, 255,
    };
    const uint8_t indices[] = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 1, 1};
    const std::string png = WritePng(indices, 4, 3, PNG_FORMAT_RGBA_COLORMAP, colormap, 4);
    ASSERT_FALSE(png.empty());
    // Without a tRNS chunk the file would not exercise palette transparency at all.
    ASSERT_NE(grpdectest::FindChunk(png, "tRNS"), std::string::npos);

    const DecodeRun run = RunDecoder(GetGrpDec, png);
    ASSERT_TRUE(run.Ok());
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            // Each colour-map entry takes 4 bytes. Pixel (1, 0) has index 1, so its entry starts
            // at byte 4 and gives 0x8000FF00. Index 2 has alpha 0 but must keep its blue:
            // 0x000000FF.
            const uint8_t* entry = colormap + indices[y * 4 + x] * 4;
            const uint32_t expected = uint32_t{entry[3]} << 24 | uint32_t{entry[0]} << 16 |
                                      uint32_t{entry[1]} << 8 | entry[2];
            EXPECT_EQ(PixelAt(run.pixels, 4, x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
}

}  // namespace
