/*
 * Checks a text label that paints into a picture: its starting style, its shadow colour, its
 * pixels, and the images it borrows from the shared pool. Labels are made directly and a font is
 * given with SetFontInfo; PictureState then hands out the pixels to compare. The glyph source
 * supplies predictable glyphs, logs the requests it gets and can refuse a face by name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/GrpCtrl.h"
#include "engine/screens/StaticEx.h"
#include "tests/engine/screens/PageGlyphSource.h"

namespace {

using kuv::CStaticEx;
using testsupport::PageGlyphSource;

// (blue, green, red, alpha) of the pixel at (x, y).
std::vector<int> PixelAt(const plat::PageCtlState& state, int x, int y)
{
    // Rows lie one after another with no padding, four bytes to a pixel: (2, 2) in a picture 40
    // wide starts at byte (2 x 40 + 2) x 4 = 328.
    const size_t at = (static_cast<size_t>(y) * state.width + x) * 4;
    return {state.pixels[at], state.pixels[at + 1], state.pixels[at + 2], state.pixels[at + 3]};
}

// The blend over the canvas may round a full level one step short.
void ExpectNear(const std::vector<int>& expected, const std::vector<int>& pixel, const char* where)
{
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(expected[i], pixel[i], 1) << where << " byte " << i;
}

TEXTSTYLE Style(const char* face, int32_t height, uint32_t option)
{
    TEXTSTYLE style;
    std::strncpy(style.faceName, face, sizeof style.faceName - 1);
    style.textSize = height;
    style.weight = 400;
    style.option = option;
    return style;
}

TEST(StaticEx, StartsWithTheLabelStyleAndMeanShadowColour)
{
    PageGlyphSource glyphs;
    CStaticEx label("", 8, 8, 0x102030, 0x3050FF);
    EXPECT_EQ(11, label.GetStyle().textSize);
    EXPECT_EQ(1, label.GetStyle().lineSpace);
    EXPECT_STREQ("ＭＳ ゴシック", label.GetStyle().faceName);
    EXPECT_EQ(400, label.GetStyle().weight);
    EXPECT_EQ(0u, label.GetStyle().option);
    EXPECT_FALSE(label.HasFont());
    EXPECT_EQ(0x203897u, label.GetShadowColor());  // (0x10 + 0x30) / 2, (0x20 + 0x50) / 2, (0x30 + 0xFF) / 2
    label.SetTextBkColor(0xFFFFFF, 0x000001);
    // The mean is taken for each colour byte, fraction dropped: (0xFF + 0x00) / 2 = 0x7F, (0xFF +
    // 0x01) / 2 = 0x80.
    EXPECT_EQ(0x7F7F80u, label.GetShadowColor());
}

TEST(StaticEx, PaintsTheTextColourOverTheBackgroundAtHeight24ForHeightZero)
{
    PageGlyphSource glyphs;
    // The colours are written with red in the high byte, but the pixels start with blue, so
    // 0xF0E0D0 is read back as D0, E0, F0.
    CStaticEx label("A", 40, 30, 0x0000FF, 0xF0E0D0);
    ASSERT_TRUE(label.SetFontInfo(Style("Face", 0, 0)));
    EXPECT_TRUE(label.HasFont());
    EXPECT_FALSE(label.HasShadow());

    const plat::PageCtlState state = label.PictureState(1001);
    ASSERT_EQ(40, state.width);
    ASSERT_EQ(30, state.height);
    ASSERT_EQ(40u * 30u * 4u, state.pixels.size());
    // "A" is a solid block half a 24-pixel cell wide: blue where it lies, the background beside it.
    ExpectNear({255, 0, 0, 255}, PixelAt(state, 2, 2), "top left of A");
    // The last pixel inside the glyph: the block covers columns 0 to 11 and rows 0 to 23, so
    // column 12 is already background.
    ExpectNear({255, 0, 0, 255}, PixelAt(state, 11, 23), "bottom right of A");
    ExpectNear({0xD0, 0xE0, 0xF0, 255}, PixelAt(state, 12, 2), "beside A");
    ExpectNear({0xD0, 0xE0, 0xF0, 255}, PixelAt(state, 39, 29), "bottom right");
    bool drewAt24 = false;
    for (const auto& r : glyphs.requests) drewAt24 = drewAt24 || (r.face == "Face" && r.cellHeight == 24);
    EXPECT_TRUE(drewAt24);

    label.SetText("");
    ExpectNear({0xD0, 0xE0, 0xF0, 255}, PixelAt(label.PictureState(1001), 2, 2), "without text");
}

TEST(StaticEx, AFontThatCannotBeMadeKeepsTheOldStyle)
{
    PageGlyphSource glyphs;
    glyphs.unmakeable.insert("Gone");
    CStaticEx label("A", 16, 16, 0, 0xFFFFFF);
    ASSERT_TRUE(label.SetFontInfo(Style("Face", 10, TS_SHADOW)));
    const std::vector<uint8_t> before = label.PictureState(1).pixels;
    // Face, height and option all differ from the style in force, so a partly applied change would
    // show in one of the checks below.
    EXPECT_FALSE(label.SetFontInfo(Style("Gone", 20, 0)));
    EXPECT_STREQ("Face", label.GetStyle().faceName);
    EXPECT_EQ(10, label.GetStyle().textSize);
    EXPECT_TRUE(label.HasShadow());
    EXPECT_EQ(before, label.PictureState(1).pixels);
}

TEST(StaticEx, GivesItsImagesBackToThePool)
{
    PageGlyphSource glyphs;
    // The pool is global and may hold other images, so counts are compared with this starting
    // value.
    const int32_t before = kuv::g_GrpCtrl.GetCount();
    {
        CStaticEx label("A", 16, 16, 0, 0xFFFFFF);
        // A label holds two pool images, and its destructor gives both back at the end of the
        // block.
        EXPECT_EQ(before + 2, kuv::g_GrpCtrl.GetCount());
    }
    EXPECT_EQ(before, kuv::g_GrpCtrl.GetCount());
    {
        CStaticEx empty("A", 0, 16, 0, 0xFFFFFF);  // no canvas can be made: nothing to show
        EXPECT_TRUE(empty.PictureState(1).pixels.empty());
    }
    EXPECT_EQ(before, kuv::g_GrpCtrl.GetCount());
}

}  // namespace
