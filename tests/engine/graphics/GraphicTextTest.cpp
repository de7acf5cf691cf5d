// CGraphic's text on glyphs made in code: the pixels of one glyph (outline, colour, layer,
// shadow, anti-alias threshold, clipping) and what the four text operations do around the layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/CGraphic.h"
#include "tests/engine/graphics/FakeGlyphSource.h"

namespace {

using testsupport::FakeGlyphSource;
using testsupport::MakeGlyph;
using kuv::DRAWTEXT_INDENT;
using kuv::DRAWTEXT_KINSOKU;
using kuv::DRAWTEXT_LAYER;
using kuv::DRAWTEXT_MEASURE;

struct Pixel {
    uint8_t b, g, r, a;
    bool operator==(const Pixel& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
    bool operator!=(const Pixel& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& os, const Pixel& p)
{
    return os << "(b" << int(p.b) << " g" << int(p.g) << " r" << int(p.r) << " a" << int(p.a) << ")";
}

Pixel At(const kuv::CGraphic& image, int32_t x, int32_t y)
{
    const uint8_t* p = image.GetBits() + (static_cast<size_t>(y) * image.GetWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> Bytes(const kuv::CGraphic& image)
{
    return std::vector<uint8_t>(image.GetBits(), image.GetBits() + image.GetSize());
}

COLOR3 Color(uint8_t r, uint8_t g, uint8_t b)
{
    COLOR3 c;
    c.Set(r, g, b);
    return c;
}

const COLOR3 kWhite = Color(255, 255, 255);
constexpr int32_t kCell = 28;
const int32_t kAscent = FakeGlyphSource::AscentOf(kCell);

// One glyph on one image, the glyph's top-left pixel landing on (x, y).
class GraphicGlyphTest : public ::testing::Test {
protected:
    void SetUp() override { m_font = m_source.CreateFont("face", kCell, 400); }

    void MakeImage(int32_t width, int32_t height, Pixel fill)
    {
        ASSERT_TRUE(m_image.Create(width, height, 255));
        m_image.Fill(fill.r, fill.g, fill.b, fill.a);
    }

    void SetGlyph(const std::vector<std::vector<uint8_t>>& rows)
    {
        m_source.defaultGlyph = MakeGlyph(rows, 0, kAscent);
    }

    bool Draw(int32_t x, int32_t y, uint32_t options, const COLOR3& color, uint32_t flags = 0)
    {
        m_image.GetTextStyle()->option = options;
        return m_image.DrawGlyph(x, y, m_font.get(), "A", color, flags);
    }

    // Every pixel equals fill except those listed.
    void ExpectImage(Pixel fill, const std::vector<std::pair<std::pair<int32_t, int32_t>, Pixel>>& changed)
    {
        for (int32_t y = 0; y < m_image.GetHeight(); ++y) {
            for (int32_t x = 0; x < m_image.GetWidth(); ++x) {
                Pixel want = fill;
                for (const auto& c : changed) {
                    if (c.first.first == x && c.first.second == y) want = c.second;
                }
                EXPECT_EQ(At(m_image, x, y), want) << "at " << x << "," << y;
            }
        }
    }

    FakeGlyphSource m_source;
    std::unique_ptr<plat::IFont> m_font;
    kuv::CGraphic m_image;
};

TEST_F(GraphicGlyphTest, OutlineRingsTheGlyphOnATransparentPicture)
{
    const Pixel clear{0, 0, 0, 0};
    MakeImage(9, 9, clear);
    SetGlyph({{64}});
    ASSERT_TRUE(Draw(4, 4, TS_ANTIALIAS | TS_OUTLINE, kWhite));
    // The white pixel lies on its black outline (254 = 255 x 255 >> 8); the eight around it are black.
    const Pixel black{0, 0, 0, 255};
    ExpectImage(clear, {{{4, 4}, {254, 254, 254, 255}},
                        {{3, 3}, black}, {{4, 3}, black}, {{5, 3}, black},
                        {{3, 4}, black}, {{5, 4}, black},
                        {{3, 5}, black}, {{4, 5}, black}, {{5, 5}, black}});
}

// On an opaque picture no neighbour is thinner than a glyph pixel, so the outline cannot spill
// beyond the glyph: the rim is the glyph's own soft edge, blended over black instead of over the
// picture.
TEST_F(GraphicGlyphTest, OutlineDarkensTheSoftEdgeOnAnOpaquePicture)
{
    const Pixel grey{100, 100, 100, 255};
    MakeImage(9, 5, grey);
    SetGlyph({{16, 64, 64, 16}});
    ASSERT_TRUE(Draw(2, 2, TS_ANTIALIAS | TS_OUTLINE, kWhite));
    // Edge colour 63 = 255 x 64 >> 8 over black (over the grey picture it is 138). The
    // left edge was outlined by its right neighbour with full alpha before the colour pass, the
    // right edge by itself only.
    ExpectImage(grey, {{{2, 2}, {63, 63, 63, 207}},
                       {{3, 2}, {254, 254, 254, 255}},
                       {{4, 2}, {254, 254, 254, 255}},
                       {{5, 2}, {63, 63, 63, 64}}});

    // Without the outline the soft edge blends with the picture.
    MakeImage(9, 5, grey);
    ASSERT_TRUE(Draw(2, 2, TS_ANTIALIAS, kWhite));
    EXPECT_EQ(At(m_image, 2, 2), (Pixel{138, 138, 138, 207}));
    EXPECT_EQ(At(m_image, 3, 2), (Pixel{254, 254, 254, 255}));
}

TEST_F(GraphicGlyphTest, NoShadowOnAnOpaquePicture)
{
    const Pixel grey{100, 100, 100, 255};
    SetGlyph({{64, 64}, {64, 64}});
    for (uint32_t options : {TS_ANTIALIAS | TS_SHADOW, TS_ANTIALIAS | TS_SHADOW | TS_OUTLINE}) {
        SCOPED_TRACE(options);
        MakeImage(10, 10, grey);
        ASSERT_TRUE(Draw(3, 3, options, kWhite));
        const Pixel text{254, 254, 254, 255};
        ExpectImage(grey, {{{3, 3}, text}, {{4, 3}, text}, {{3, 4}, text}, {{4, 4}, text}});
    }
}

TEST_F(GraphicGlyphTest, LayerTakesCoverageAsAlphaAndOutlinedPixelsBecomeOpaque)
{
    const COLOR3 text = Color(200, 150, 100);
    const Pixel layer{100, 150, 200, 0};   // the text colour at alpha 0
    SetGlyph({{16, 64}});

    // Plain glyph pixels keep the layer's colour and take their coverage as alpha.
    MakeImage(8, 7, layer);
    ASSERT_TRUE(Draw(3, 3, TS_ANTIALIAS, text, DRAWTEXT_LAYER));
    ExpectImage(layer, {{{3, 3}, {100, 150, 200, 64}}, {{4, 3}, {100, 150, 200, 255}}});

    // Over the outline the text colour is laid onto black with full alpha; the rim takes the
    // larger coverage of the glyph pixels next to it.
    MakeImage(8, 7, layer);
    ASSERT_TRUE(Draw(3, 3, TS_ANTIALIAS | TS_OUTLINE, text, DRAWTEXT_LAYER));
    const Pixel rim64{0, 0, 0, 64};
    const Pixel rim255{0, 0, 0, 255};
    ExpectImage(layer, {{{3, 3}, {25, 37, 50, 255}},      // (c x 64) >> 8
                        {{4, 3}, {99, 149, 199, 255}},    // (c x 255) >> 8
                        {{2, 2}, rim64}, {{2, 3}, rim64}, {{2, 4}, rim64},
                        {{3, 2}, rim255}, {{4, 2}, rim255}, {{5, 2}, rim255},
                        {{5, 3}, rim255},
                        {{3, 4}, rim255}, {{4, 4}, rim255}, {{5, 4}, rim255}});
}

TEST_F(GraphicGlyphTest, WithoutAntiAliasLevelsAreCutAt32)
{
    const Pixel clear{0, 0, 0, 0};
    SetGlyph({{31, 32, 1, 64}});
    MakeImage(8, 5, clear);
    ASSERT_TRUE(Draw(2, 2, 0, kWhite));
    const Pixel full{254, 254, 254, 254};   // full coverage over a clear pixel
    ExpectImage(clear, {{{3, 2}, full}, {{5, 2}, full}});

    // With anti-aliasing every level counts.
    MakeImage(8, 5, clear);
    ASSERT_TRUE(Draw(2, 2, TS_ANTIALIAS, kWhite));
    EXPECT_EQ(At(m_image, 2, 2), (Pixel{123, 123, 123, 60}));   // coverage 124
    EXPECT_EQ(At(m_image, 4, 2), (Pixel{3, 3, 3, 0}));          // coverage 4
}

TEST_F(GraphicGlyphTest, ShadowFallsOnTransparentPictures)
{
    const Pixel layer{100, 150, 200, 0};
    SetGlyph({{64}});

    // On a text layer the shadow is black at half the coverage, (2, 2) away ...
    MakeImage(9, 9, layer);
    ASSERT_TRUE(Draw(2, 2, TS_ANTIALIAS | TS_SHADOW, Color(200, 150, 100), DRAWTEXT_LAYER));
    ExpectImage(layer, {{{2, 2}, {100, 150, 200, 255}}, {{4, 4}, {0, 0, 0, 127}}});

    // ... or (3, 3) beside an outline.
    MakeImage(9, 9, layer);
    ASSERT_TRUE(Draw(2, 2, TS_ANTIALIAS | TS_SHADOW | TS_OUTLINE, Color(200, 150, 100), DRAWTEXT_LAYER));
    EXPECT_EQ(At(m_image, 5, 5), (Pixel{0, 0, 0, 127}));
    EXPECT_EQ(At(m_image, 4, 4), layer);

    // On a transparent picture without the layer flag the shadow darkens the colour and adds
    // alpha: 100 + ((-100 x 128) >> 8) = 50, 0 + ((128 x 128) >> 8) = 64.
    SetGlyph({{32}});
    const Pixel clearGrey{100, 100, 100, 0};
    MakeImage(9, 9, clearGrey);
    ASSERT_TRUE(Draw(2, 2, TS_ANTIALIAS | TS_SHADOW, kWhite));
    ExpectImage(clearGrey, {{{2, 2}, {177, 177, 177, 64}}, {{4, 4}, {50, 50, 50, 64}}});
}

TEST_F(GraphicGlyphTest, LaterGlyphPixelsDrawOverTheShadow)
{
    const Pixel layer{100, 150, 200, 0};
    SetGlyph({{64, 0, 0}, {0, 0, 0}, {0, 0, 64}});
    MakeImage(9, 9, layer);
    ASSERT_TRUE(Draw(1, 1, TS_ANTIALIAS | TS_SHADOW, Color(200, 150, 100), DRAWTEXT_LAYER));
    // (3, 3) took the first pixel's shadow, then the glyph pixel drew over it.
    ExpectImage(layer, {{{1, 1}, {100, 150, 200, 255}},
                        {{3, 3}, {99, 149, 199, 255}},
                        {{5, 5}, {0, 0, 0, 127}}});
}

// Clipping keeps to the image rectangle: a glyph drawn across an edge gives exactly the pixels
// that the same glyph drawn on a larger picture gives inside the window of the smaller one, so
// nothing wraps onto a neighbouring row.
TEST_F(GraphicGlyphTest, ClipsAtEveryEdgeWithoutWrapping)
{
    SetGlyph({{16, 64, 40}, {64, 64, 64}, {8, 64, 32}});
    const Pixel clear{30, 20, 10, 0};
    constexpr int32_t kSmall = 8;
    constexpr int32_t kMargin = 8;
    const struct {
        int32_t x, y;
    } places[] = {{-2, 3}, {6, 3}, {3, -2}, {3, 6}, {-2, -2}, {6, 6}, {-2, 6}, {6, -2}, {-4, 3}, {7, 7}, {3, -5}};
    for (const auto& place : places) {
        SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y));
        MakeImage(kSmall + 2 * kMargin, kSmall + 2 * kMargin, clear);
        ASSERT_TRUE(Draw(place.x + kMargin, place.y + kMargin, TS_ANTIALIAS | TS_OUTLINE | TS_SHADOW, kWhite));
        std::vector<Pixel> window;
        for (int32_t y = 0; y < kSmall; ++y) {
            for (int32_t x = 0; x < kSmall; ++x) window.push_back(At(m_image, x + kMargin, y + kMargin));
        }

        MakeImage(kSmall, kSmall, clear);
        ASSERT_TRUE(Draw(place.x, place.y, TS_ANTIALIAS | TS_OUTLINE | TS_SHADOW, kWhite));
        int changed = 0;
        for (int32_t y = 0; y < kSmall; ++y) {
            for (int32_t x = 0; x < kSmall; ++x) {
                EXPECT_EQ(At(m_image, x, y), window[y * kSmall + x]) << "at " << x << "," << y;
                changed += At(m_image, x, y) != clear;
            }
        }
        EXPECT_GT(changed, 0);
    }
}

TEST_F(GraphicGlyphTest, CharactersThatGiveNoGlyph)
{
    const Pixel clear{0, 0, 0, 0};
    MakeImage(8, 8, clear);
    m_source.glyphs[' '] = plat::GlyphBitmap();   // a blank: nothing to draw, still a glyph
    m_image.GetTextStyle()->option = TS_ANTIALIAS | TS_OUTLINE;
    EXPECT_TRUE(m_image.DrawGlyph(2, 2, m_font.get(), " ", kWhite, 0));
    EXPECT_FALSE(m_image.DrawGlyph(2, 2, m_font.get(), "", kWhite, 0));          // code 0
    EXPECT_FALSE(m_image.DrawGlyph(2, 2, m_font.get(), "\x82", kWhite, 0));      // lead byte without trail
    EXPECT_FALSE(m_image.DrawGlyph(2, 2, nullptr, "A", kWhite, 0));
    // A bitmap whose levels do not cover its rows is refused rather than read past.
    plat::GlyphBitmap broken = MakeGlyph({{64, 64}, {64, 64}}, 0, kAscent);
    broken.levels.resize(3);
    m_source.glyphs['B'] = broken;
    EXPECT_FALSE(m_image.DrawGlyph(2, 2, m_font.get(), "B", kWhite, 0));
    ExpectImage(clear, {});
    // The double-byte code reaches the source whole.
    m_source.rendered.clear();
    EXPECT_TRUE(m_image.DrawGlyph(2, 2, m_font.get(), "漢", kWhite, 0));
    ASSERT_EQ(m_source.rendered.size(), 1u);
    EXPECT_EQ(m_source.rendered[0], 0x8ABFu);
}

// ---- the text operations around the layout ----------------------------------------------------

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class GraphicTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_image.Create(400, 200, 255));
        m_image.Fill(0, 0, 0, 0);
    }

    FakeGlyphSource m_source;
    kuv::CGraphic m_image;
};

TEST_F(GraphicTextTest, FontsComeFromTheStyle)
{
    TEXTSTYLE* style = m_image.GetTextStyle();
    style->textSize = 24;
    style->rubySize = 10;
    style->weight = 700;
    ASSERT_TRUE(m_image.DrawText(0, 0, "a"));
    ASSERT_EQ(m_source.requests.size(), 2u);
    EXPECT_EQ(m_source.requests[0].face, std::string("ＭＳ ゴシック"));
    EXPECT_EQ(m_source.requests[0].cellHeight, 24);
    EXPECT_EQ(m_source.requests[1].cellHeight, 10);
    EXPECT_EQ(m_source.requests[1].weight, 700);

    // A face name that fills the record without a terminator is cut at the record's end.
    std::memset(style->faceName, 'F', sizeof style->faceName);
    ASSERT_TRUE(m_image.DrawText(0, 0, "a"));
    EXPECT_EQ(m_source.requests.back().face, std::string(kFaceNameSize, 'F'));
}

TEST_F(GraphicTextTest, FailingFontsEndTheCall)
{
    const std::vector<uint8_t> before = Bytes(m_image);
    for (int32_t failing : {28, 8}) {   // the text font, then the ruby font
        SCOPED_TRACE(failing);
        m_source.failingCellHeight = failing;
        RECT out{1, 2, 3, 4};
        EXPECT_FALSE(m_image.DrawText(10, 10, "abc"));
        EXPECT_FALSE(m_image.DrawTextN(10, 10, "abc", 3));
        EXPECT_TRUE(SameRect(m_image.DrawTextWrap(&out, 10, 10, "abc"), RECT{0, 0, 0, 0}));
        EXPECT_TRUE(SameRect(out, RECT{0, 0, 0, 0}));
        out = RECT{1, 2, 3, 4};
        EXPECT_TRUE(SameRect(m_image.DrawTextRect(&out, "abc", 3, RECT{0, 0, 300, 100}, 0), RECT{0, 0, 0, 0}));
        EXPECT_TRUE(SameRect(out, RECT{0, 0, 0, 0}));
    }
    EXPECT_TRUE(m_source.rendered.empty());
    EXPECT_EQ(Bytes(m_image), before);
}

TEST_F(GraphicTextTest, MissingText)
{
    RECT out{1, 2, 3, 4};
    EXPECT_FALSE(m_image.DrawText(0, 0, nullptr));
    EXPECT_FALSE(m_image.DrawTextN(0, 0, nullptr, 3));
    EXPECT_TRUE(SameRect(m_image.DrawTextWrap(&out, 0, 0, nullptr), RECT{0, 0, 0, 0}));
    EXPECT_TRUE(SameRect(out, RECT{0, 0, 0, 0}));
    EXPECT_TRUE(SameRect(m_image.DrawTextRect(nullptr, nullptr, 3, RECT{0, 0, 300, 100}, 0), RECT{0, 0, 0, 0}));
    // An empty text is a text: the call succeeds and draws nothing.
    EXPECT_TRUE(m_image.DrawText(0, 0, ""));
    EXPECT_TRUE(m_source.rendered.empty());
}

TEST_F(GraphicTextTest, VoicePartsAreDrawnOnlyByDrawTextN)
{
    const char text[] = "(v1)\x82\xA0";   // "(v1)あ"
    const std::vector<uint32_t> all = {'(', 'v', '1', ')', 0x82A0};
    ASSERT_TRUE(m_image.DrawTextN(0, 0, text, 6));
    EXPECT_EQ(m_source.rendered, all);

    const std::vector<uint32_t> shown = {0x82A0};
    m_source.rendered.clear();
    m_image.DrawTextRect(nullptr, text, 6, RECT{0, 0, 300, 100}, 0);
    EXPECT_EQ(m_source.rendered, shown);
    m_source.rendered.clear();
    m_image.DrawTextWrap(nullptr, 0, 0, text);
    EXPECT_EQ(m_source.rendered, shown);
}

TEST_F(GraphicTextTest, GlyphsLandInTheirCells)
{
    // One pixel at the top-left of every glyph's cell: (x + 0, y + ascent - ascent).
    m_source.defaultGlyph = MakeGlyph({{64}}, 0, FakeGlyphSource::AscentOf(28));
    m_image.GetTextStyle()->option = TS_ANTIALIAS;
    m_image.GetTextStyle()->color = Color(10, 20, 30);
    ASSERT_TRUE(m_image.DrawTextN(5, 6, "ab", 2));
    // First text line at y + ruby height; half-width cells 14 apart.
    const Pixel glyph{29, 19, 9, 254};
    EXPECT_EQ(At(m_image, 5, 14), glyph);
    EXPECT_EQ(At(m_image, 19, 14), glyph);
    int drawn = 0;
    for (int32_t y = 0; y < m_image.GetHeight(); ++y) {
        for (int32_t x = 0; x < m_image.GetWidth(); ++x) drawn += At(m_image, x, y).a != 0;
    }
    EXPECT_EQ(drawn, 2);
}

TEST_F(GraphicTextTest, MeasuringDrawsNothingAndGivesTheDrawingCallsRectangle)
{
    const char* texts[] = {
        "「春香{桜:さくら}が咲いた(v01)。\\nあいうえおかきくけこさしすせそたちつてと",
        "あいう　えお{漢字:かんじ}かきくけこ、さしすせそ。たちつてと\\n\\nなにぬねの",
        "{:}}(\\n",
    };
    const RECT layout{20, 10, 200, 190};
    TEXTSTYLE* style = m_image.GetTextStyle();
    style->charaSpace = 1;
    style->lineSpace = 3;
    const uint32_t flagSets[] = {0, DRAWTEXT_KINSOKU, DRAWTEXT_INDENT,
                                 DRAWTEXT_INDENT | DRAWTEXT_KINSOKU | DRAWTEXT_LAYER};
    for (const char* text : texts) {
        for (uint32_t flags : flagSets) {
            SCOPED_TRACE(std::string(text) + " flags " + std::to_string(flags));
            const int32_t length = static_cast<int32_t>(std::strlen(text));
            m_image.Fill(0, 0, 0, 0);
            const std::vector<uint8_t> before = Bytes(m_image);
            m_source.requests.clear();
            RECT measuredOut{};
            const RECT measured =
                m_image.DrawTextRect(&measuredOut, text, length, layout, flags | DRAWTEXT_MEASURE);
            EXPECT_TRUE(m_source.requests.empty());
            EXPECT_EQ(Bytes(m_image), before);

            RECT drawnOut{};
            const RECT drawn = m_image.DrawTextRect(&drawnOut, text, length, layout, flags);
            EXPECT_EQ(m_source.requests.size(), 2u);
            EXPECT_NE(Bytes(m_image), before);
            EXPECT_TRUE(SameRect(measured, drawn));
            EXPECT_TRUE(SameRect(measuredOut, drawn));
            EXPECT_TRUE(SameRect(drawnOut, drawn));
            EXPECT_FALSE(SameRect(drawn, RECT{0, 0, 0, 0}));
        }
    }
}

TEST_F(GraphicTextTest, DrawTextWrapGivesTheCellsOfTheWholeText)
{
    // 400 wide from x 10: the right limit is 390.
    RECT out{};
    const RECT cells = m_image.DrawTextWrap(&out, 10, 0, "「あいうえおかきくけこさしすせそたちつ");
    EXPECT_TRUE(SameRect(out, cells));
    EXPECT_EQ(cells.left, 10);
    EXPECT_EQ(cells.top, 8);
    // "「" and eleven kana: a twelfth would take the last cell, which is kept for characters that
    // may not begin a line.
    EXPECT_EQ(cells.right, 10 + 12 * 28);
    EXPECT_EQ(cells.bottom, 8 + 38 + 28);   // two lines
}

// DrawTextN from far outside the image: every loop ends and nothing is drawn out of bounds.
TEST_F(GraphicTextTest, DrawTextNFromOutsideTheImage)
{
    const std::vector<uint8_t> before = Bytes(m_image);
    const int32_t places[][2] = {{-1000, 0}, {5000, 0}, {0, -1000}, {0, 5000}, {-2000000000, -2000000000},
                                 {2000000000, 2000000000}};
    const char text[] = "{漢:かんじ}あい\\nう";
    for (const auto& place : places) EXPECT_TRUE(m_image.DrawTextN(place[0], place[1], text, sizeof text - 1));
    EXPECT_EQ(Bytes(m_image), before);
    // A start left of the image draws the part that reaches into it.
    EXPECT_TRUE(m_image.DrawTextN(-14, 0, "ab", 2));
    EXPECT_NE(Bytes(m_image), before);
}

}  // namespace
