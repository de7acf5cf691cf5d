// The real glyph source on the IPA fonts through the project's fontconfig file: face names,
// cell metrics and rendered glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/FreeTypeGlyphSource.h"

namespace {

constexpr uint32_t kKan = 0x8ABF;     // 漢
constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kLetterA = 0x41;

class FreeTypeGlyphSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_config = plat::FindFontConfigFile();
        ASSERT_FALSE(m_config.empty()) << "resources/fonts.conf not found";
        m_source = std::make_unique<plat::CFreeTypeGlyphSource>(m_config);
        // The test command installs the IPA fonts; a bare machine may lack them.
        if (m_source->MatchFamily("IPAGothic", 400) != "IPAGothic") GTEST_SKIP() << "IPA fonts are not installed";
    }

    // Sum of all levels: how much ink a glyph has.
    static int64_t Ink(const plat::GlyphBitmap& glyph)
    {
        int64_t ink = 0;
        for (int32_t y = 0; y < glyph.height; ++y) {
            for (int32_t x = 0; x < glyph.width; ++x) ink += glyph.levels[static_cast<size_t>(y) * glyph.pitch + x];
        }
        return ink;
    }

    std::string m_config;
    std::unique_ptr<plat::CFreeTypeGlyphSource> m_source;
};

TEST_F(FreeTypeGlyphSourceTest, WindowsFaceNamesMapToTheIpaFonts)
{
    const struct {
        const char* face;
        const char* family;
    } cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"MS Gothic", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"MS PGothic", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"MS Mincho", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"MS PMincho", "IPAPMincho"},
        {"ms gothic", "IPAGothic"},             // fontconfig ignores case and blanks in names
        {"No Such Face Anywhere", "IPAGothic"},   // unknown names fall back to a Japanese face
        {"", "IPAGothic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(m_source->MatchFamily(c.face, 400), c.family);
        EXPECT_EQ(m_source->MatchFamily(c.face, 700), c.family);
    }
}

TEST_F(FreeTypeGlyphSourceTest, CellHeightIsAscentPlusDescent)
{
    for (int32_t cell : {8, 16, 28, 40}) {
        SCOPED_TRACE(cell);
        std::unique_ptr<plat::IFont> font = m_source->CreateFont("ＭＳ ゴシック", cell, 400);
        ASSERT_TRUE(font);
        // Japanese faces put the baseline at roughly 85 % of the cell.
        EXPECT_GE(font->Ascent(), cell * 3 / 4);
        EXPECT_LT(font->Ascent(), cell);

        plat::GlyphBitmap glyph;
        ASSERT_TRUE(font->RenderGlyph(kKan, glyph));
        ASSERT_GT(glyph.width, 0);
        ASSERT_GT(glyph.height, 0);
        EXPECT_EQ(glyph.pitch % 4, 0);
        EXPECT_GE(glyph.pitch, glyph.width);
        ASSERT_EQ(glyph.levels.size(), static_cast<size_t>(glyph.pitch) * glyph.height);
        EXPECT_LE(*std::max_element(glyph.levels.begin(), glyph.levels.end()), 64);
        EXPECT_EQ(*std::max_element(glyph.levels.begin(), glyph.levels.end()), 64);   // solid strokes
        // A full-width kanji fills most of its em square and stays inside the cell.
        const int32_t top = font->Ascent() - glyph.originY;
        EXPECT_GE(top, 0);
        EXPECT_LE(top + glyph.height, cell + 1);
        EXPECT_GE(glyph.originX, 0);
        EXPECT_LE(glyph.originX + glyph.width, cell + 1);
        EXPECT_GE(glyph.height, cell * 2 / 3);
    }
}

TEST_F(FreeTypeGlyphSourceTest, SpecialHeights)
{
    // 0 asks for the default cell, a negative height for the em height.
    std::unique_ptr<plat::IFont> byDefault = m_source->CreateFont("ＭＳ ゴシック", 0, 400);
    ASSERT_TRUE(byDefault);
    EXPECT_GT(byDefault->Ascent(), 8);
    std::unique_ptr<plat::IFont> byEm = m_source->CreateFont("ＭＳ ゴシック", -28, 400);
    std::unique_ptr<plat::IFont> byCell = m_source->CreateFont("ＭＳ ゴシック", 28, 400);
    ASSERT_TRUE(byEm);
    ASSERT_TRUE(byCell);
    EXPECT_GT(byEm->Ascent(), byCell->Ascent());   // a 28-pixel em makes a taller cell
    EXPECT_FALSE(m_source->CreateFont("ＭＳ ゴシック", plat::CFreeTypeGlyphSource::kMaxCellHeight + 1, 400));
    EXPECT_FALSE(m_source->CreateFont(nullptr, 28, 400));
}

TEST_F(FreeTypeGlyphSourceTest, BlanksAndUnmappableCodes)
{
    std::unique_ptr<plat::IFont> font = m_source->CreateFont("ＭＳ ゴシック", 28, 400);
    ASSERT_TRUE(font);
    plat::GlyphBitmap glyph;
    EXPECT_TRUE(font->RenderGlyph(kSpace, glyph));
    EXPECT_TRUE(glyph.width == 0 || glyph.height == 0);
    EXPECT_TRUE(font->RenderGlyph(0x8140, glyph));   // the ideographic space
    EXPECT_TRUE(glyph.width == 0 || glyph.height == 0);
    EXPECT_FALSE(font->RenderGlyph(0, glyph));
    EXPECT_FALSE(font->RenderGlyph(0x82, glyph));     // a lead byte alone
    EXPECT_FALSE(font->RenderGlyph(0x81FF, glyph));   // no such character
    EXPECT_FALSE(font->RenderGlyph(0x12345, glyph));
}

TEST_F(FreeTypeGlyphSourceTest, BoldHasMoreInk)
{
    std::unique_ptr<plat::IFont> regular = m_source->CreateFont("ＭＳ ゴシック", 28, 400);
    std::unique_ptr<plat::IFont> bold = m_source->CreateFont("ＭＳ ゴシック", 28, 700);
    ASSERT_TRUE(regular);
    ASSERT_TRUE(bold);
    for (uint32_t code : {kKan, kLetterA}) {
        plat::GlyphBitmap thin;
        plat::GlyphBitmap thick;
        ASSERT_TRUE(regular->RenderGlyph(code, thin));
        ASSERT_TRUE(bold->RenderGlyph(code, thick));
        EXPECT_GT(Ink(thick), Ink(thin) * 11 / 10) << code;
    }
}

// Two fonts of one face at different sizes render at their own sizes, interleaved.
TEST_F(FreeTypeGlyphSourceTest, FontsOfOneFaceKeepTheirSizes)
{
    std::unique_ptr<plat::IFont> large = m_source->CreateFont("ＭＳ ゴシック", 40, 400);
    std::unique_ptr<plat::IFont> small = m_source->CreateFont("ＭＳ ゴシック", 10, 400);
    ASSERT_TRUE(large);
    ASSERT_TRUE(small);
    plat::GlyphBitmap a;
    plat::GlyphBitmap b;
    plat::GlyphBitmap c;
    ASSERT_TRUE(large->RenderGlyph(kKan, a));
    ASSERT_TRUE(small->RenderGlyph(kKan, b));
    ASSERT_TRUE(large->RenderGlyph(kKan, c));
    EXPECT_GT(a.height, 2 * b.height);
    EXPECT_EQ(a.height, c.height);
    EXPECT_EQ(a.levels, c.levels);
}

}  // namespace
