// Text through the real glyph source: a kanji in the default face lands inside its cell.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/graphics/CGraphic.h"
#include "platform/FreeTypeGlyphSource.h"

namespace {

TEST(GraphicTextFontTest, DrawsAKanjiInsideItsCell)
{
    {
        plat::CFreeTypeGlyphSource probe(plat::FindFontConfigFile());
        if (probe.MatchFamily("ＭＳ ゴシック", 400) != "IPAGothic")
            GTEST_SKIP() << "IPA fonts are not installed";
    }
    kuv::CGraphic image;
    ASSERT_TRUE(image.Create(100, 80, 255));
    image.Fill(0, 0, 0, 0);
    TEXTSTYLE* style = image.GetTextStyle();
    ASSERT_STREQ(style->faceName, "ＭＳ ゴシック");
    ASSERT_EQ(style->textSize, 28);

    const RECT layout{20, 10, 100, 80};
    RECT cells{};
    image.DrawTextRect(&cells, "漢", 2, layout, 0);
    // One full-width cell on the first text line, below the ruby line.
    EXPECT_EQ(cells.left, 20);
    EXPECT_EQ(cells.top, 18);
    EXPECT_EQ(cells.right, 48);
    EXPECT_EQ(cells.bottom, 46);

    // White strokes on a black rim (the default style), all within the cell and its rim.
    int covered = 0;
    int white = 0;
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const uint8_t* p = image.GetBits() + (static_cast<size_t>(y) * image.GetWidth() + x) * 4;
            if (p[3] == 0) continue;
            ++covered;
            white += p[0] > 200 && p[1] > 200 && p[2] > 200;
            EXPECT_TRUE(x >= cells.left - 1 && x <= cells.right && y >= cells.top - 1 && y <= cells.bottom)
                << "at " << x << "," << y;
        }
    }
    EXPECT_GT(covered, 28 * 28 / 4);
    EXPECT_GT(white, 28 * 2);
}

}  // namespace
