#include "engine/graphics/GlyphBlit.h"
#include "foundation/PixelKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using kuv::GlyphPaint;
using kuv::GlyphTarget;

struct Picture {
    Picture(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r, uint8_t a) : width(w), height(h)
    {
        for (int32_t i = 0; i < w * h; ++i) bytes.insert(bytes.end(), {b, g, r, a});
    }
    GlyphTarget Target() { return GlyphTarget{bytes.data(), width, height}; }
    std::vector<uint8_t> At(int32_t x, int32_t y) const
    {
        const auto* p = bytes.data() + (static_cast<size_t>(y) * width + x) * 4;
        return std::vector<uint8_t>(p, p + 4);
    }
    int32_t width, height;
    std::vector<uint8_t> bytes;
};

plat::GlyphBitmap Glyph(int32_t width, int32_t height, std::vector<uint8_t> levels, int32_t pitch = 0)
{
    plat::GlyphBitmap glyph;
    glyph.width = width;
    glyph.height = height;
    glyph.pitch = pitch > 0 ? pitch : width;
    glyph.levels = std::move(levels);
    return glyph;
}

GlyphPaint WhiteOutline()
{
    GlyphPaint paint;
    paint.color.Set(255, 255, 255);
    paint.outline = true;
    return paint;
}

// The rim is drawn in the order of the glyph's pixels: a covered pixel first takes its own
// coverage, then grows only by neighbours drawn after it. Levels 10 and 50 are coverage 40 and 200.
TEST(GlyphBlitTest, TheRimFollowsTheOrderOfTheGlyphPixels)
{
    // Light pixel first: the heavy one after it raises it to 200 before the colour goes on.
    // Colour 255 x 40 / 256 = 39; alpha 200 + (40 - 200) x 40 / 256 = 175.
    {
        Picture picture(6, 5, 9, 9, 9, 0);
        kuv::BlitGlyph(picture.Target(), Glyph(2, 1, {10, 50}), 2, 2, WhiteOutline());
        EXPECT_EQ(picture.At(2, 2), (std::vector<uint8_t>{39, 39, 39, 175}));
        EXPECT_EQ(picture.At(3, 2), (std::vector<uint8_t>{199, 199, 199, 200}));
        EXPECT_EQ(picture.At(1, 1), (std::vector<uint8_t>{0, 0, 0, 40}));    // next to the light one only
        EXPECT_EQ(picture.At(2, 1), (std::vector<uint8_t>{0, 0, 0, 200}));   // touches both
        EXPECT_EQ(picture.At(4, 3), (std::vector<uint8_t>{0, 0, 0, 200}));
        EXPECT_EQ(picture.At(5, 2), (std::vector<uint8_t>{9, 9, 9, 0}));     // two away: untouched
    }
    // Heavy pixel first: the light one after it keeps its own 40 (colour 39, alpha 40), while the
    // heavy one is not lowered by it.
    {
        Picture picture(6, 5, 9, 9, 9, 0);
        kuv::BlitGlyph(picture.Target(), Glyph(2, 1, {50, 10}), 2, 2, WhiteOutline());
        EXPECT_EQ(picture.At(2, 2), (std::vector<uint8_t>{199, 199, 199, 200}));
        EXPECT_EQ(picture.At(3, 2), (std::vector<uint8_t>{39, 39, 39, 40}));
        EXPECT_EQ(picture.At(4, 2), (std::vector<uint8_t>{0, 0, 0, 40}));
    }
    // A pixel already more opaque than every coverage round it keeps its colour.
    {
        Picture picture(6, 5, 9, 9, 9, 230);
        kuv::BlitGlyph(picture.Target(), Glyph(2, 1, {10, 50}), 2, 2, WhiteOutline());
        EXPECT_EQ(picture.At(1, 2), (std::vector<uint8_t>{9, 9, 9, 230}));
    }
}

// The drawing order written out plainly: each glyph pixel in turn lays its rim on its
// neighbours, then each in turn lays its shadow and its colour. Only for comparison.
void ReferenceBlit(Picture& picture, const plat::GlyphBitmap& glyph, int64_t left, int64_t top, const GlyphPaint& paint)
{
    auto coverage = [&](int32_t gx, int32_t gy) {
        int level = glyph.levels[static_cast<size_t>(gy) * glyph.pitch + gx];
        if (!paint.antialias) level = level < 32 ? 0 : 64;
        return std::min(level * 4, 255);
    };
    auto at = [&](int64_t x, int64_t y) -> uint8_t* {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return nullptr;
        return picture.bytes.data() + (y * picture.width + x) * 4;
    };
    auto black = [](uint8_t* p, int a) {
        p[0] = p[1] = p[2] = 0;
        p[3] = static_cast<uint8_t>(a);
    };
    auto toward = [](int v, int t, int a) { return static_cast<uint8_t>(v + (((t - v) * a) >> 8)); };
    if (paint.outline) {
        for (int32_t gy = 0; gy < glyph.height; ++gy)
            for (int32_t gx = 0; gx < glyph.width; ++gx) {
                const int a = coverage(gx, gy);
                if (a == 0) continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (uint8_t* p = at(left + gx + dx, top + gy + dy))
                            if ((dx == 0 && dy == 0) || p[3] < a) black(p, a);
            }
    }
    const int offset = paint.outline ? 3 : 2;
    for (int32_t gy = 0; gy < glyph.height; ++gy)
        for (int32_t gx = 0; gx < glyph.width; ++gx) {
            const int a = coverage(gx, gy);
            if (a == 0) continue;
            if (uint8_t* p = at(left + gx, top + gy)) {
                if (!paint.layer) {
                    p[0] = toward(p[0], paint.color.blue, a);
                    p[1] = toward(p[1], paint.color.green, a);
                    p[2] = toward(p[2], paint.color.red, a);
                    p[3] = toward(p[3], a, a);
                } else if (p[3] == 0) {
                    p[3] = static_cast<uint8_t>(a);
                } else {
                    p[0] = static_cast<uint8_t>(paint.color.blue * a >> 8);
                    p[1] = static_cast<uint8_t>(paint.color.green * a >> 8);
                    p[2] = static_cast<uint8_t>(paint.color.red * a >> 8);
                    p[3] = 255;
                }
            }
            uint8_t* q = paint.shadow ? at(left + gx + offset, top + gy + offset) : nullptr;
            if (q == nullptr || q[3] >= a / 2) continue;
            if (paint.layer) {
                black(q, a / 2);
            } else {
                const int q3 = q[3];
                for (int i = 0; i < 3; ++i) q[i] = static_cast<uint8_t>(q[i] + ((-q[i] * a) >> 8));
                q[3] = static_cast<uint8_t>(std::max(q3, q3 + (((a - q3) * a) >> 8)));
            }
        }
}

void CompareWithThePlainDrawingOrder()
{
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const int64_t places[][2] = {{5, 4}, {-3, 6}, {17, -2}, {30, 19}, {-8, -8}, {0, 0}, {39, 23}, {50, 30}};
    int compared = 0;
    for (uint32_t options = 0; options < 16; ++options) {
        GlyphPaint paint;
        paint.color.Set(static_cast<uint8_t>(next()), static_cast<uint8_t>(next()), static_cast<uint8_t>(next()));
        paint.antialias = (options & 1) != 0;
        paint.outline = (options & 2) != 0;
        paint.shadow = (options & 4) != 0;
        paint.layer = (options & 8) != 0;
        for (const auto& place : places) {
            SCOPED_TRACE("options " + std::to_string(options) + " at " + std::to_string(place[0]) + "," +
                         std::to_string(place[1]));
            // Widths past sixteen take the glyph rows sixteen levels at a time as well.
            const int32_t w = 1 + static_cast<int32_t>(next() % 36);
            const int32_t h = 1 + static_cast<int32_t>(next() % 12);
            const int32_t pitch = w + static_cast<int32_t>(next() % 3);
            std::vector<uint8_t> levels(static_cast<size_t>(pitch) * h);
            // Mostly empty or full, some partial: the shapes real glyphs have; now and then a level
            // beyond 64, which is held to full coverage.
            for (uint8_t& level : levels) {
                const uint32_t r = next() % 8;
                level = static_cast<uint8_t>(r < 3 ? 0 : r < 5 ? 64 : r < 6 ? next() % 256 : next() % 70);
            }
            const plat::GlyphBitmap glyph = Glyph(w, h, levels, pitch);
            Picture expected(40, 24, 0, 0, 0, 0);
            for (uint8_t& byte : expected.bytes) byte = static_cast<uint8_t>(next() % 3 == 0 ? 0 : next());
            Picture got = expected;
            ReferenceBlit(expected, glyph, place[0], place[1], paint);
            kuv::BlitGlyph(got.Target(), glyph, place[0], place[1], paint);
            ASSERT_EQ(got.bytes, expected.bytes);
            ++compared;
        }
    }
    EXPECT_EQ(compared, 16 * 8);
}

// Many glyphs of noise over a picture of noise, at places inside and across every edge, with
// every combination of rim, shadow, layer and anti-aliasing: the blit gives what the plain drawing
// order gives, byte for byte, on each pixel path.
TEST(GlyphBlitTest, MatchesThePlainDrawingOrderEverywhere)
{
    const org::PixelPath saved = org::GetPixelPath();
    for (org::PixelPath path : {org::PixelPath::Portable, org::PixelPath::Avx2}) {
        if (!org::SetPixelPath(path)) continue;
        SCOPED_TRACE(org::PixelPathName(path));
        CompareWithThePlainDrawingOrder();
    }
    org::SetPixelPath(saved);
}

}  // namespace
