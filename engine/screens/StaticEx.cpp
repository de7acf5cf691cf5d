/*
 * Renders a label into two pool images: a canvas with the finished picture and a layer that
 * carries just the text. The constructor and each accepted change store the new state first and
 * then call Paint, which redraws both images completely from that state. PictureState copies the
 * canvas out for the page. Both images are kept from one paint to the next and go back to the pool
 * in the destructor.
 */
#include "engine/screens/StaticEx.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/GrpCtrl.h"
#include "platform/GlyphSource.h"

namespace kuv {

namespace {

// The layer draws a style of height 0 at this height.
constexpr int32_t kDefaultPaintHeight = 24;

uint8_t Red(uint32_t c) { return static_cast<uint8_t>(c >> 16); }
uint8_t Green(uint32_t c) { return static_cast<uint8_t>(c >> 8); }
uint8_t Blue(uint32_t c) { return static_cast<uint8_t>(c); }

// Averages each channel by itself, so no carry runs into the next colour, and halves round down:
// 0xFFFFFF with 0x000001 gives 0x7F7F80.
uint32_t Mean(uint32_t a, uint32_t b)
{
    auto mean = [](uint8_t x, uint8_t y) { return static_cast<uint32_t>((x + y) / 2); };
    return (mean(Red(a), Red(b)) << 16) | (mean(Green(a), Green(b)) << 8) | mean(Blue(a), Blue(b));
}

TEXTSTYLE LabelStyle()
{
    TEXTSTYLE style;
    style.textSize = 11;
    style.rubySize = 0;
    style.charaSpace = 0;
    style.lineSpace = 1;
    static const char kFace[] = "ＭＳ ゴシック";
    static_assert(sizeof kFace <= kFaceNameSize, "the label's face fits the record");
    std::memcpy(style.faceName, kFace, sizeof kFace);
    style.weight = 400;
    // This white is a placeholder for drawing: Paint puts the label's own text colour into its
    // copy of the style.
    style.color.Set(255, 255, 255);
    style.option = 0;
    return style;
}

}  // namespace

CStaticEx::CStaticEx(const char* text, int32_t width, int32_t height, uint32_t textColour, uint32_t backColour,
                     CGrpCtrl* pool)
    : m_pool(pool != nullptr ? pool : &g_GrpCtrl),
      m_style(LabelStyle()),
      m_textColour(textColour),
      m_shadowColour(Mean(textColour, backColour)),
      m_backColour(backColour),
      m_text(text != nullptr ? text : ""),
      m_width(std::max(width, 0)),
      m_height(std::max(height, 0))
{
    m_canvas = m_pool->New(m_width, m_height);
    Paint();
}

CStaticEx::~CStaticEx()
{
    m_pool->Delete(m_layer);
    m_pool->Delete(m_canvas);
}

bool CStaticEx::SetFontInfo(const TEXTSTYLE& style)
{
    TEXTSTYLE copy = style;
    copy.faceName[kFaceNameSize - 1] = '\0';  // a record that lost its terminator ends here
    std::unique_ptr<plat::IFont> font =
        plat::GetGlyphSource().CreateFont(copy.faceName, copy.textSize, copy.weight);
    // No member has changed up to this point, so a failure needs no undoing and no repaint.
    if (!font) return false;
    m_font = std::move(font);
    m_style = copy;
    m_shadow = (copy.option & TS_SHADOW) != 0;
    Paint();
    return true;
}

void CStaticEx::SetTextColor(uint32_t textColour)
{
    SetTextBkColor(textColour, m_backColour);
}

void CStaticEx::SetTextBkColor(uint32_t textColour, uint32_t backColour)
{
    m_textColour = textColour;
    m_backColour = backColour;
    m_shadowColour = Mean(textColour, backColour);
    Paint();
}

void CStaticEx::SetText(const char* text)
{
    m_text = text != nullptr ? text : "";
    Paint();
}

void CStaticEx::Repaint()
{
    Paint();
}

void CStaticEx::Paint()
{
    // An image that could not be made is asked for again at each paint. Without a canvas nothing
    // is drawn; without a layer the canvas shows the bare background.
    if (m_canvas == nullptr) m_canvas = m_pool->New(m_width, m_height);
    if (m_canvas == nullptr) return;
    m_canvas->Fill(Red(m_backColour), Green(m_backColour), Blue(m_backColour), 255);
    if (m_layer == nullptr) m_layer = m_pool->Clone(m_canvas);
    if (m_layer == nullptr) return;
    // The text goes on a clear layer of its own colour, so its edges blend into the background.
    m_layer->Fill(Red(m_textColour), Green(m_textColour), Blue(m_textColour), 0);
    TEXTSTYLE style = m_style;
    style.color.Set(Red(m_textColour), Green(m_textColour), Blue(m_textColour));
    // The default height goes into the copy, so GetStyle still reports the 0 that was set.
    if (style.textSize == 0) style.textSize = kDefaultPaintHeight;
    m_layer->SetTextStyle(&style);
    const int32_t length = static_cast<int32_t>(std::min<size_t>(m_text.size(), INT32_MAX));
    m_layer->DrawTextRect(nullptr, m_text.c_str(), length, RECT{0, 0, m_width, m_height}, DRAWTEXT_LAYER);
    m_canvas->Draw(m_layer, 0, 0, m_width, m_height, 0, 0, DRAW_BLEND);
}

plat::PageCtlState CStaticEx::PictureState(int id) const
{
    plat::PageCtlState state;
    state.id = id;
    state.text = m_text;
    // Without pixels the state carries just the id and the text, and its size fields keep their
    // defaults.
    if (m_canvas == nullptr || m_canvas->GetBits() == nullptr) return state;
    state.width = m_canvas->GetWidth();
    state.height = m_canvas->GetHeight();
    const uint8_t* bits = m_canvas->GetBits();
    state.pixels.assign(bits, bits + m_canvas->GetSize());
    return state;
}

}  // namespace kuv
