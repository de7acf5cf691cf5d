#include "foundation/PixelRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A 32-bit image with a row stride of its own; bytes between rows hold a sentinel so that a write
// past the row end shows.
struct Image {
    Image(int32_t w, int32_t h, int32_t stridePixels, uint8_t fill = 0xCD)
        : width(w), height(h), stride(stridePixels * 4), bytes(static_cast<size_t>(stride) * h, fill)
    {
    }
    uint8_t* Pixel(int32_t x, int32_t y) { return bytes.data() + y * stride + x * 4; }
    void Set(int32_t x, int32_t y, uint8_t b, uint8_t g, uint8_t r, uint8_t a)
    {
        uint8_t* p = Pixel(x, y);
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = a;
    }

    int32_t width;
    int32_t height;
    int32_t stride;
    std::vector<uint8_t> bytes;
};

// The blend as defined: the signed difference times the level, floored on division by 256.
uint8_t Expected(int from, int to, int level)
{
    const int product = (to - from) * level;
    const int floored = product >= 0 ? product / 256 : -((-product + 255) / 256);
    return static_cast<uint8_t>(from + floored);
}

TEST(PixelRowsTest, CopyRowsWithTheirOwnStrides)
{
    for (int32_t width : {1, 2, 3, 4, 5, 8, 9}) {
        SCOPED_TRACE("width " + std::to_string(width));
        Image source(width, 3, width + 2);
        Image destination(width, 3, width + 3, 0x11);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < width; ++x)
                source.Set(x, y, static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                           static_cast<uint8_t>(x + y), static_cast<uint8_t>(200 + x));

        ASSERT_TRUE(CopyPixelRows(width, 3, destination.bytes.data(), destination.stride,
                                  source.bytes.data(), source.stride));
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < width + 3; ++x) {
                const std::vector<uint8_t> got(destination.Pixel(x, y), destination.Pixel(x, y) + 4);
                const std::vector<uint8_t> want =
                    x < width ? std::vector<uint8_t>(source.Pixel(x, y), source.Pixel(x, y) + 4)
                              : std::vector<uint8_t>(4, 0x11);
                EXPECT_EQ(got, want) << "x " << x << ", y " << y;
            }
        }
    }
}

TEST(PixelRowsTest, CopyWithNegativeStrideFlipsAnImage)
{
    Image source(2, 3, 2);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x)
            source.Set(x, y, static_cast<uint8_t>(10 * y + x), 0, 0, 0);
    Image destination(2, 3, 2);
    ASSERT_TRUE(CopyPixelRows(2, 3, destination.bytes.data(), destination.stride,
                              source.Pixel(0, 2), -source.stride));
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x)
            EXPECT_EQ(destination.Pixel(x, y)[0], 10 * (2 - y) + x);
}

TEST(PixelRowsTest, RefusedCallsLeaveTheDestinationAlone)
{
    Image a(4, 2, 4, 0x22);
    Image b(4, 2, 4, 0x33);
    Image d(4, 2, 4, 0x44);
    const std::vector<uint8_t> before = d.bytes;
    struct Case {
        const char* name;
        int32_t width;
        int32_t rows;
        bool nullDestination;
        bool nullTo;     // the copy's source
        bool nullFrom;
    };
    const std::vector<Case> cases = {
        {"null destination", 4, 2, true, false, false},
        {"null to / source", 4, 2, false, true, false},
        {"null from", 4, 2, false, false, true},
        {"zero width", 0, 2, false, false, false},
        {"zero rows", 4, 0, false, false, false},
        {"negative width", -1, 2, false, false, false},
        {"negative rows", 4, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t* dst = c.nullDestination ? nullptr : d.bytes.data();
        const uint8_t* to = c.nullTo ? nullptr : a.bytes.data();
        const uint8_t* from = c.nullFrom ? nullptr : b.bytes.data();
        if (!c.nullFrom) {
            EXPECT_FALSE(CopyPixelRows(c.width, c.rows, dst, d.stride, to, a.stride));
        }
        for (int level : {0, 128, 255}) {
            EXPECT_FALSE(BlendPixelRows(c.width, c.rows, dst, d.stride, to, a.stride, from, b.stride,
                                        level))
                << "level " << level;
        }
        EXPECT_EQ(d.bytes, before);
    }
}

TEST(PixelRowsTest, BlendExamples)
{
    struct Case {
        int from;
        int to;
        int level;
        int result;
    };
    const std::vector<Case> cases = {
        {200, 0, 128, 100},
        {0, 255, 128, 127},
        {0, 255, 254, 253},   // 254 stops short of the to image
        {255, 0, 254, 1},     // floored: truncation towards zero would give 2
        {11, 10, 1, 10},      // floored: -1/256 goes down to -1
        {10, 11, 1, 10},
        {100, 200, 64, 125},
        {0, 255, 0, 0},
        {0, 255, 255, 255},
        {40, 90, -7, 40},     // below the range: the from image
        {40, 90, 300, 90},    // above the range: the to image
    };
    // Width 7: four pixels take the wide path and three the narrow one.
    const int32_t width = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.to) +
                     " level " + std::to_string(c.level));
        Image from(width, 1, width);
        Image to(width, 1, width);
        Image destination(width, 1, width);
        for (int32_t x = 0; x < width; ++x) {
            // The same pair in every colour channel, and once with from and to swapped in green
            // so that the channels are not all treated alike by accident.
            from.Set(x, 0, uint8_t(c.from), uint8_t(c.to), uint8_t(c.from), 0x3C);
            to.Set(x, 0, uint8_t(c.to), uint8_t(c.from), uint8_t(c.to), 0xC3);
            destination.Set(x, 0, 0, 0, 0, 0x5A);
        }
        ASSERT_TRUE(BlendPixelRows(width, 1, destination.bytes.data(), destination.stride,
                                   to.bytes.data(), to.stride, from.bytes.data(), from.stride,
                                   c.level));
        const int swapped = c.level <= 0 ? c.to : c.level >= 255 ? c.from : Expected(c.to, c.from, c.level);
        const int alpha = c.level <= 0 ? 0x3C : c.level >= 255 ? 0xC3 : 0x5A;
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = destination.Pixel(x, 0);
            EXPECT_EQ(p[0], c.result) << "blue, x " << x;
            EXPECT_EQ(p[1], swapped) << "green, x " << x;
            EXPECT_EQ(p[2], c.result) << "red, x " << x;
            EXPECT_EQ(p[3], alpha) << "alpha, x " << x;
        }
    }
}

TEST(PixelRowsTest, BlendMatchesTheFlooredFormulaEverywhere)
{
    // Every from value against every seventeenth to value, in each channel, at every level that
    // blends; rows wider than the image, destination alpha varied per pixel. 259 pixels: the
    // last three of each row take the narrow path.
    const int32_t width = 259;
    const int32_t rows = 16;
    Image from(width, rows, width + 1);
    Image to(width, rows, width + 5);
    Image destination(width, rows, width + 3, 0x77);
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t t = static_cast<uint8_t>(y * 17);
            from.Set(x, y, uint8_t(x), uint8_t(255 - x), t, uint8_t(x));
            to.Set(x, y, t, t, uint8_t(x), uint8_t(255 - x));
        }
    }
    for (int level = 1; level < 255; ++level) {
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < width; ++x)
                destination.Pixel(x, y)[3] = static_cast<uint8_t>(x ^ y);
        ASSERT_TRUE(BlendPixelRows(width, rows, destination.bytes.data(), destination.stride,
                                   to.bytes.data(), to.stride, from.bytes.data(), from.stride, level));
        int mismatches = 0;
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t* d = destination.Pixel(x, y);
                const uint8_t* f = from.Pixel(x, y);
                const uint8_t* t = to.Pixel(x, y);
                for (int c = 0; c < 3; ++c)
                    mismatches += d[c] != Expected(f[c], t[c], level);
                mismatches += d[3] != static_cast<uint8_t>(x ^ y);
            }
            for (int32_t x = width; x < width + 3; ++x)
                for (int c = 0; c < 4; ++c)
                    mismatches += destination.Pixel(x, y)[c] != 0x77;
        }
        ASSERT_EQ(mismatches, 0) << "level " << level;
    }
}

TEST(PixelRowsTest, BlendAndCopyInPlace)
{
    // A transition may blend the back buffer towards the new picture where it stands.
    const int32_t width = 9;
    Image from(width, 2, width);
    Image to(width, 2, width);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < width; ++x) {
            from.Set(x, y, uint8_t(20 * x), uint8_t(7 * y), 250, uint8_t(x));
            to.Set(x, y, uint8_t(255 - 9 * x), 99, 3, 0xEE);
        }
    for (int level : {0, 77, 255}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Image apart(width, 2, width);
        ASSERT_TRUE(BlendPixelRows(width, 2, apart.bytes.data(), apart.stride, to.bytes.data(),
                                   to.stride, from.bytes.data(), from.stride, level));
        // In place: the destination is the from image itself. Its alpha is the from alpha, so
        // the separate destination starts with the same alpha for a fair comparison.
        Image work = from;
        Image reference(width, 2, width);
        reference.bytes = from.bytes;
        ASSERT_TRUE(BlendPixelRows(width, 2, reference.bytes.data(), reference.stride,
                                   to.bytes.data(), to.stride, from.bytes.data(), from.stride, level));
        ASSERT_TRUE(BlendPixelRows(width, 2, work.bytes.data(), work.stride, to.bytes.data(),
                                   to.stride, work.bytes.data(), work.stride, level));
        EXPECT_EQ(work.bytes, reference.bytes);
        // Colour channels do not depend on where the destination was.
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(work.Pixel(x, y)[c], apart.Pixel(x, y)[c]);
    }
}

}  // namespace
