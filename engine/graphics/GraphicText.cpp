// CGraphic's text: one glyph at a time through the glyph source, laid out by TextLayout.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/graphics/CGraphic.h"
#include "engine/graphics/GlyphBlit.h"
#include "engine/graphics/TextLayout.h"
#include "platform/GlyphSource.h"
#include "platform/Sjis.h"

namespace kuv {

namespace {

// Far enough out that nothing lands on an image, near enough that offsets cannot overflow.
int32_t ClampPosition(int64_t v)
{
    constexpr int64_t kFar = int64_t{1} << 30;
    return static_cast<int32_t>(std::clamp(v, -kFar, kFar));
}

// The text font and the ruby font of one layout call, made from the image's style.
struct TextFonts {
    std::unique_ptr<plat::IFont> text;
    std::unique_ptr<plat::IFont> ruby;

    bool Create(const TEXTSTYLE& style)
    {
        // The record's name may have lost its terminator to a caller that edited it in place.
        char face[kFaceNameSize + 1] = {};
        std::memcpy(face, style.faceName, kFaceNameSize);
        plat::IGlyphSource& source = plat::GetGlyphSource();
        text = source.CreateFont(face, style.textSize, style.weight);
        if (!text) return false;
        ruby = source.CreateFont(face, style.rubySize, style.weight);
        if (!ruby) {
            text.reset();
            return false;
        }
        return true;
    }
};

class CGlyphDrawer : public ITextLayoutSink {
public:
    CGlyphDrawer(CGraphic& image, TextFonts& fonts, const COLOR3& color, uint32_t flags)
        : m_image(image), m_fonts(fonts), m_color(color), m_flags(flags)
    {
    }

    void PlaceChar(const char* character, int64_t x, int64_t y, bool ruby) override
    {
        // A glyph that cannot be rendered is skipped; the layout goes on.
        m_image.DrawGlyph(ClampPosition(x), ClampPosition(y), ruby ? m_fonts.ruby.get() : m_fonts.text.get(),
                          character, m_color, m_flags);
    }

private:
    CGraphic& m_image;
    TextFonts& m_fonts;
    COLOR3 m_color;
    uint32_t m_flags;
};

int32_t TextLength(const char* text)
{
    const size_t n = std::strlen(text);
    return static_cast<int32_t>(std::min<size_t>(n, std::numeric_limits<int32_t>::max()));
}

RECT Finish(RECT* out, const RECT& rect)
{
    if (out != nullptr) *out = rect;
    return rect;
}

}  // namespace

bool CGraphic::DrawGlyph(int32_t x, int32_t y, plat::IFont* font, const char* character, const COLOR3& color,
                         uint32_t flags)
{
    if (font == nullptr || character == nullptr) return false;
    const auto lead = static_cast<unsigned char>(character[0]);
    uint32_t code = lead;
    if (plat::IsLeadByte(lead)) {
        const auto trail = static_cast<unsigned char>(character[1]);
        // A lead byte at the end of the text, or before a byte that cannot follow it, is no
        // character.
        if (!plat::IsTrailByte(trail)) return false;
        code = lead * 256u + trail;
    }
    if (code == 0) return false;

    plat::GlyphBitmap glyph;
    if (!font->RenderGlyph(code, glyph)) return false;
    if (glyph.width <= 0 || glyph.height <= 0) return true;   // a blank takes its cell, draws nothing
    if (glyph.pitch < glyph.width ||
        glyph.levels.size() < static_cast<size_t>(glyph.pitch) * static_cast<size_t>(glyph.height))
        return false;

    const uint32_t options = m_textStyle.option;
    GlyphPaint paint;
    paint.color = color;
    paint.antialias = (options & TS_ANTIALIAS) != 0;
    paint.outline = (options & TS_OUTLINE) != 0;
    paint.shadow = (options & TS_SHADOW) != 0;
    paint.layer = (flags & DRAWTEXT_LAYER) != 0;
    const GlyphTarget target{m_pixels.empty() ? nullptr : m_pixels.data(), m_width, m_height};
    const int64_t left = static_cast<int64_t>(x) + glyph.originX;
    const int64_t top = static_cast<int64_t>(y) + font->Ascent() - glyph.originY;
    BlitGlyph(target, glyph, left, top, paint);
    return true;
}

bool CGraphic::DrawTextN(int32_t x, int32_t y, const char* text, int32_t length)
{
    if (text == nullptr || length < 0) return false;
    TextFonts fonts;
    if (!fonts.Create(m_textStyle)) return false;
    CGlyphDrawer drawer(*this, fonts, m_textStyle.color, 0);
    LayOutText(LinesRules(m_textStyle, x, y, m_width, m_height), text, length, &drawer);
    return true;
}

bool CGraphic::DrawText(int32_t x, int32_t y, const char* text)
{
    if (text == nullptr) return false;
    return DrawTextN(x, y, text, TextLength(text));
}

RECT CGraphic::DrawTextWrap(RECT* out, int32_t x, int32_t y, const char* text)
{
    if (text == nullptr) return Finish(out, RECT{0, 0, 0, 0});
    TextFonts fonts;
    if (!fonts.Create(m_textStyle)) return Finish(out, RECT{0, 0, 0, 0});
    CGlyphDrawer drawer(*this, fonts, m_textStyle.color, 0);
    return Finish(out, LayOutText(WrapRules(m_textStyle, x, y, m_width, m_height), text, TextLength(text), &drawer));
}

RECT CGraphic::DrawTextRect(RECT* out, const char* text, int32_t length, const RECT& layout, uint32_t flags)
{
    if (text == nullptr || length < 0) return Finish(out, RECT{0, 0, 0, 0});
    const TextLayoutRules rules = RectRules(m_textStyle, layout, flags);
    if ((flags & DRAWTEXT_MEASURE) != 0) return Finish(out, LayOutText(rules, text, length, nullptr));
    TextFonts fonts;
    if (!fonts.Create(m_textStyle)) return Finish(out, RECT{0, 0, 0, 0});
    CGlyphDrawer drawer(*this, fonts, m_textStyle.color, flags);
    return Finish(out, LayOutText(rules, text, length, &drawer));
}

}  // namespace kuv
