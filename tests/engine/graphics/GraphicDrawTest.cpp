// CGraphic::Draw: clipping, the four modes' pixel rules, and an image drawn onto itself.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/CGraphic.h"
#include "tests/engine/ImageFixtures.h"

namespace {

using imgtest::Marked;
using imgtest::PixelAt;
using imgtest::Px;
using kuv::CGraphic;

// The four bytes are equal, so Fill's red, green, blue, alpha order and Px's blue, green, red,
// alpha order describe the same pixel.
const Px kBackground{9, 9, 9, 9};

// Where a blit should land after clipping.
struct Landing {
    // The source pixel (sx, sy) lands on the destination pixel (dx, dy), and width x height is the
    // size left once both images have cut the rectangle.
    int32_t dx, dy, width, height, sx, sy;
};

// The six numbers go to Draw as they stand, unclipped. The bool is also the value Draw must
// return, and a case that draws nothing leaves its landing empty.
struct ClipCase {
    const char* what;
    int32_t dx, dy, width, height, sx, sy;
    bool drawn;
    Landing landing;   // used when drawn
};

// A cut on the left or top of either image has to move both origins by the same amount, or the
// picture slides. With sx -1 and sy -2, one column and two rows go: the target moves from (1, 1)
// to (2, 3), 4x3 shrinks to 3x1 and the source starts at (0, 0). A negative size moves the source
// origin but not the target: sx 3 with width -2 becomes sx 1 with width 2. The INT32 cases need
// sums that do not wrap, since INT32_MAX + 4 does not fit in 32 bits.
TEST(GraphicDrawTest, ClipsToBothImagesAndShiftsBothOrigins)
{
    // A 4x3 source whose pixels name their place, drawn onto a 5x4 destination.
    const std::vector<ClipCase> cases = {
        {"whole source", 0, 0, 4, 3, 0, 0, true, {0, 0, 4, 3, 0, 0}},
        {"inner part", 1, 2, 2, 1, 2, 1, true, {1, 2, 2, 1, 2, 1}},
        {"starts left of and above the source", 1, 1, 4, 3, -1, -2, true, {2, 3, 3, 1, 0, 0}},
        {"runs past the destination's right and bottom", 3, 2, 4, 3, 0, 0, true, {3, 2, 2, 2, 0, 0}},
        {"starts left of and above the destination", -2, -1, 4, 3, 0, 0, true, {0, 0, 2, 2, 2, 1}},
        {"both clips at once", -1, -1, 6, 6, -1, -1, true, {0, 0, 4, 3, 0, 0}},
        {"reversed rectangle is normalised", 0, 0, -2, -2, 3, 3, true, {0, 0, 2, 2, 1, 1}},
        {"reversed width only", 2, 0, -3, 1, 4, 0, true, {2, 0, 3, 1, 1, 0}},
        {"huge size is clipped", 0, 0, INT32_MAX, INT32_MAX, 0, 0, true, {0, 0, 4, 3, 0, 0}},
        {"right of the destination", 5, 0, 4, 3, 0, 0, false, {}},
        {"above the destination", 0, -3, 4, 3, 0, 0, false, {}},
        {"far outside the destination", INT32_MAX, INT32_MAX, 4, 3, 0, 0, false, {}},
        {"far left of the destination", INT32_MIN, 0, INT32_MAX, 3, 0, 0, false, {}},
        {"right of the source", 0, 0, 2, 2, 4, 0, false, {}},
        {"left of the source", 0, 0, 2, 2, -2, 0, false, {}},
        {"reversed from the far left", 0, 0, INT32_MIN, 2, 0, 0, false, {}},
        {"zero width", 0, 0, 0, 3, 0, 0, false, {}},
        {"zero height", 0, 0, 4, 0, 0, 0, false, {}},
    };
    CGraphic source;
    ASSERT_TRUE(source.Create(4, 3, 255));
    imgtest::Paint(source, [](int32_t x, int32_t y) { return Marked(x, y); });

    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new destination for each case, so pixels drawn by one case cannot satisfy or spoil the
        // next.
        CGraphic destination;
        ASSERT_TRUE(destination.Create(5, 4, 255));
        destination.Fill(kBackground.r, kBackground.g, kBackground.b, kBackground.a);
        // The result says whether anything was left to draw after clipping, so a rectangle that
        // misses either image gives false.
        EXPECT_EQ(destination.Draw(&source, c.dx, c.dy, c.width, c.height, c.sx, c.sy, kuv::DRAW_COPY), c.drawn);
        // A landing of zero size makes the inside test below false everywhere, so a case that
        // draws nothing expects background in all twenty pixels.
        const Landing l = c.drawn ? c.landing : Landing{0, 0, 0, 0, 0, 0};
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                const bool inside = x >= l.dx && x < l.dx + l.width && y >= l.dy && y < l.dy + l.height;
                // Maps the destination pixel back to its source pixel. With dx -2 and dy -1 the
                // landing is {0, 0, 2, 2, 2, 1}, so destination (0, 0) must show source (2, 1).
                const Px want = inside ? Marked(l.sx + x - l.dx, l.sy + y - l.dy) : kBackground;
                EXPECT_EQ(PixelAt(destination, x, y), want) << "at " << x << "," << y;
            }
        }
    }
}

// The refused calls come first and the destination is checked after them, so a call that returns
// false but has already written pixels fails too. The cell draw at the end shows that the same two
// images do work together.
TEST(GraphicDrawTest, RefusesMissingImagesAndUnknownModes)
{
    CGraphic source, destination, empty;
    ASSERT_TRUE(source.Create(2, 2, 255));
    ASSERT_TRUE(destination.Create(2, 2, 255));
    source.Fill(1, 2, 3, 4);
    EXPECT_FALSE(destination.Draw(nullptr, 0, 0, 2, 2, 0, 0, kuv::DRAW_COPY));
    EXPECT_FALSE(destination.Draw(&empty, 0, 0, 2, 2, 0, 0, kuv::DRAW_COPY));
    EXPECT_FALSE(empty.Draw(&source, 0, 0, 2, 2, 0, 0, kuv::DRAW_COPY));
    // The modes run from 0 to 3, so 4 and -1 are the nearest values on each side.
    EXPECT_FALSE(destination.Draw(&source, 0, 0, 2, 2, 0, 0, 4));
    EXPECT_FALSE(destination.Draw(&source, 0, 0, 2, 2, 0, 0, -1));
    EXPECT_FALSE(destination.DrawRect(&source, nullptr, kuv::DRAW_COPY));
    for (const Px& p : imgtest::Pixels(destination)) EXPECT_EQ(p, (Px{0, 0, 0, 255}));

    // The order is sx, sy, width, height, dx, dy: column 1 of the source, two pixels high, goes to
    // column 0 of the destination. Column 1 of the destination must therefore stay black.
    const kuv::CELL_RECT cell{1, 0, 1, 2, 0, 0};
    EXPECT_TRUE(destination.DrawRect(&source, &cell, kuv::DRAW_COPY));
    EXPECT_EQ(PixelAt(destination, 0, 1), (Px{3, 2, 1, 4}));
    EXPECT_EQ(PixelAt(destination, 1, 1), (Px{0, 0, 0, 255}));
}

// The opacity belongs to the source image as a whole and is separate from the alpha in its pixels.
// Pixels are written blue, green, red, alpha.
struct ModeCase {
    const char* what;
    int mode;
    uint8_t opacity;
    Px source;
    Px destination;
    Px result;
};

// Source and destination are each one flat colour, so one expected pixel serves for the whole
// image, and a difference between pixels of a row points at the grouping rather than the rule.
TEST(GraphicDrawTest, EachModeFollowsItsPixelRule)
{
    // Four different values, so a channel that is swapped or wrongly kept shows in the result.
    const Px d{1, 200, 100, 50};
    const std::vector<ModeCase> cases = {
        {"copy takes all four bytes", 0, 255, {10, 20, 30, 40}, d, {10, 20, 30, 40}},
        {"copy ignores opacity below 255", 0, 7, {10, 20, 30, 40}, d, {10, 20, 30, 40}},
        {"colour keeps the destination alpha", 1, 255, {10, 20, 30, 40}, d, {10, 20, 30, 50}},
        {"alpha keeps the destination colour", 2, 255, {10, 20, 30, 40}, d, {1, 200, 100, 40}},
        {"blend, opaque source: copy and opaque", 3, 255, {10, 20, 30, 255}, d, {10, 20, 30, 255}},
        {"blend, alpha 254: copy and opaque", 3, 255, {10, 20, 30, 254}, d, {10, 20, 30, 255}},
        {"blend, alpha 0: untouched", 3, 255, {10, 20, 30, 0}, d, d},
        {"blend, alpha 1 at opacity 128: product 0, untouched", 3, 128, {255, 0, 0, 1}, d, d},
        // a = 255 * 254 >> 8 = 253: mixed, not copied. Blue 1 + 200 * 253 / 256 = 198; green
        // 200 + floor(-199 * 253 / 256) = 3.
        {"blend, opacity 254 lowers a to 253", 3, 254, {201, 1, 100, 255}, d, {198, 3, 100, 50}},
        // (0 - 1) * 128 >> 8 floors to -1, so blue drops to 0; green 0 + 255 * 128 / 256 = 127.
        {"blend floors negative products", 3, 255, {0, 255, 100, 128}, {1, 0, 100, 60}, {0, 127, 100, 60}},
        // a = 200 * 100 >> 8 = 78: blue 0 + 255 * 78 >> 8 = 77, red 255 + (-255 * 78 >> 8) = 177.
        {"blend with opacity", 3, 100, {255, 10, 0, 200}, {0, 10, 255, 3}, {77, 10, 177, 3}},
    };
    // Thirteen pixels per row: a group of eight, one of four and one more, so every path agrees.
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        CGraphic source, destination;
        // The third argument of Create is the image's opacity. It is varied on the source, while
        // the destination stays at 255.
        ASSERT_TRUE(source.Create(13, 2, c.opacity));
        ASSERT_TRUE(destination.Create(13, 2, 255));
        imgtest::Paint(source, [&](int32_t, int32_t) { return c.source; });
        imgtest::Paint(destination, [&](int32_t, int32_t) { return c.destination; });
        EXPECT_TRUE(destination.Draw(&source, 0, 0, 13, 2, 0, 0, c.mode));
        for (const Px& p : imgtest::Pixels(destination)) EXPECT_EQ(p, c.result);
    }
}

// Opacity 0 counts as success with nothing drawn, so callers must not read true as a sign that
// pixels changed. It needs a rule of its own, because copy mode otherwise ignores opacity: at 7 it
// still copies all four bytes.
TEST(GraphicDrawTest, HiddenSourceDrawsNothingInEveryMode)
{
    for (int mode = 0; mode <= 3; ++mode) {
        CGraphic source, destination;
        ASSERT_TRUE(source.Create(3, 3, 0));
        source.Fill(200, 100, 50, 255);
        ASSERT_TRUE(destination.Create(3, 3, 255));
        EXPECT_TRUE(destination.Draw(&source, 0, 0, 3, 3, 0, 0, mode)) << "mode " << mode;
        for (const Px& p : imgtest::Pixels(destination)) EXPECT_EQ(p, (Px{0, 0, 0, 255})) << "mode " << mode;
    }
}

// The blend rule written out pixel by pixel, to check whole rows of mixed pixels against.
Px BlendReference(Px s, Px d, int opacity)
{
    // Full opacity skips the scaling because the shift divides by 256, not 255. Scaled, a pixel
    // alpha of 254 would become 254 * 255 >> 8 = 253 and be mixed instead of copied, and an alpha
    // of 1 would become 0 and vanish.
    int a = opacity == 255 ? s.a : (s.a * opacity) >> 8;
    if (a == 0) return d;
    // From 254 up the source colour is taken unmixed and the result is made opaque.
    if (a >= 254) return Px{s.b, s.g, s.r, 255};
    auto mix = [a](int sv, int dv) { return uint8_t(dv + (((sv - dv) * a) >> 8)); };
    // A mixed pixel keeps the destination's alpha, unlike the opaque branch above.
    return Px{mix(s.b, d.b), mix(s.g, d.g), mix(s.r, d.r), d.a};
}

TEST(GraphicDrawTest, BlendOfMixedRowsMatchesThePixelRule)
{
    // The fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    auto any = [&random]() {
        const uint32_t v = random();
        // Alpha often at the edges of the rule (0, 1, 253, 254, 255).
        static const uint8_t edges[] = {0, 1, 253, 254, 255};
        // About a third of the pixels take an edge alpha: the top byte is a multiple of 3 for 86
        // of its 256 values. Plain random bytes would seldom hit 0, 254 or 255.
        const uint8_t a = (v >> 24) % 3 == 0 ? edges[(v >> 8) % 5] : uint8_t(v >> 24);
        return Px{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), a};
    };
    // Widths that leave every mix of eight-pixel, four-pixel and single-pixel rests.
    for (const int32_t width : {35, 13, 7, 1}) {
        // 255 skips the scaling. 254 brings an alpha of 255 down to 253, so no pixel is copied
        // outright. 1 turns each product into 0, as 255 * 1 >> 8 is 0, so the destination must not
        // change at all.
        for (const int opacity : {255, 254, 128, 1}) {
            SCOPED_TRACE("width " + std::to_string(width) + " opacity " + std::to_string(opacity));
            CGraphic source, destination;
            // The images differ in width, so a row step taken from the wrong image shows. Nothing
            // is clipped: the widest draw covers source columns 1 to 35 of 37 and destination
            // columns 3 to 37 of 41.
            ASSERT_TRUE(source.Create(37, 5, uint8_t(opacity)));
            ASSERT_TRUE(destination.Create(41, 6, 255));
            imgtest::Paint(source, [&](int32_t, int32_t) { return any(); });
            imgtest::Paint(destination, [&](int32_t, int32_t) { return any(); });
            // Taken before the draw, because the reference needs the old destination pixels that
            // the draw overwrites.
            const std::vector<Px> before = imgtest::Pixels(destination);
            // Odd origins, so rows start off any grouping.
            ASSERT_TRUE(destination.Draw(&source, 3, 1, width, 5, 1, 0, kuv::DRAW_BLEND));
            for (int32_t y = 0; y < 6; ++y) {
                for (int32_t x = 0; x < 41; ++x) {
                    const Px old = before[size_t(y) * 41 + size_t(x)];
                    const bool inside = x >= 3 && x < 3 + width && y >= 1;
                    // The draw goes to (3, 1) from source (1, 0), so the source column is x - 3 +
                    // 1 = x - 2 and the source row is y - 1.
                    const Px want = inside ? BlendReference(PixelAt(source, x - 2, y - 1), old, opacity) : old;
                    ASSERT_EQ(PixelAt(destination, x, y), want) << "at " << x << "," << y;
                }
            }
        }
    }
}

// Drawing an image onto a shifted part of itself gives what drawing an untouched copy gives.
TEST(GraphicDrawTest, OntoItselfShiftedByOnePixelInEveryMode)
{
    struct Shift {
        int32_t dx, dy;
    };
    // The signs matter because the overlap changes direction. Moving by +1 in a row, a plain
    // left-to-right copy would read pixels it has just written; moving by -1, a right-to-left copy
    // would. The same holds for rows when dy is +1 or -1.
    const Shift shifts[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}};
    // Colour and alpha change with the position, so a pixel read after being overwritten differs
    // from the right one. The casts let large values wrap, such as 6 * 50 = 300 to 44.
    auto paint = [](kuv::IGraphic& image) {
        imgtest::Paint(image, [](int32_t x, int32_t y) {
            return Px{uint8_t(x * 20 + 3), uint8_t(y * 30 + 5), uint8_t(x * y + 7), uint8_t(x * 50 + y * 9)};
        });
    };
    for (int mode = 0; mode <= 3; ++mode) {
        for (const Shift& s : shifts) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " shift " + std::to_string(s.dx) + "," +
                         std::to_string(s.dy));
            CGraphic image, copy, expected;
            // Thirteen columns drawn: groups of eight and four and a rest on every row.
            for (CGraphic* g : {&image, &copy, &expected}) {
                // An opacity of 200 makes the blend mode scale its alphas too, instead of taking
                // the full-opacity branch.
                ASSERT_TRUE(g->Create(15, 5, 200));
                paint(*g);
            }
            // The 13x3 rectangle starts at (1, 1) in a 15x5 image, which leaves a border of one
            // pixel, so none of the shifts is clipped. The source here is a separate image, so
            // there is no overlap to get wrong.
            ASSERT_TRUE(expected.Draw(&copy, 1 + s.dx, 1 + s.dy, 13, 3, 1, 1, mode));
            ASSERT_TRUE(image.Draw(&image, 1 + s.dx, 1 + s.dy, 13, 3, 1, 1, mode));
            // Whole images are compared, so a write outside the shifted rectangle fails as well.
            EXPECT_EQ(imgtest::Pixels(image), imgtest::Pixels(expected));
        }
    }
}

}  // namespace
