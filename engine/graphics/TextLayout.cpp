#include "engine/graphics/TextLayout.h"

#include <algorithm>
#include <limits>

#include "engine/graphics/Graphic.h"
#include "engine/graphics/Markup.h"
#include "foundation/Rect.h"
#include "platform/Sjis.h"

namespace kuv {

namespace {

int32_t ClampToInt32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Bytes of the character at text[i]: 2 for a lead byte with its trail byte, else 1; 0 for a lead
// byte in the last position, which has no trail byte to form a character with.
int32_t CharBytes(const char* text, int32_t i, int32_t length)
{
    if (!plat::IsLeadByte(static_cast<unsigned char>(text[i]))) return 1;
    if (i + 1 >= length) return 0;
    return static_cast<int32_t>(plat::CharSize(text, static_cast<size_t>(i), static_cast<size_t>(length)));
}

// Index of the first character at or after from that is the single byte c (character by
// character, so a trail byte never matches); length when there is none.
int32_t FindChar(const char* text, int32_t from, int32_t length, char c)
{
    int32_t i = from;
    while (i < length) {
        if (text[i] == c) return i;
        const int32_t n = CharBytes(text, i, length);
        if (n == 0) break;
        i += n;
    }
    return length;
}

bool IsFullWidthSpace(const char* text, int32_t i, int32_t length)
{
    static const char kSpace[] = "　";
    return i + 1 < length && text[i] == kSpace[0] && text[i + 1] == kSpace[1];
}

class CTextLayout {
public:
    CTextLayout(const TextLayoutRules& rules, const char* text, int32_t length, ITextLayoutSink* sink)
        : m_rules(rules), m_text(text), m_length(length), m_sink(sink), m_x(rules.startX),
          m_textTop(rules.startY + rules.rubyHeight)
    {
    }

    RECT Run()
    {
        int32_t i = 0;
        while (i < m_length) {
            if (m_rules.kind != TextLayoutKind::kLines) {
                if (NeedsBreak(i)) {
                    NewLine();
                    // A wrapped line of a rectangle does not begin with a full-width space.
                    if (m_rules.kind == TextLayoutKind::kRect && IsFullWidthSpace(m_text, i, m_length)) {
                        i += 2;
                        continue;
                    }
                }
                if (PastBottom()) break;
            }

            const int token = GetMarkupToken(m_text + i, m_length - i);
            if (token == MARKUP_NEWLINE) {
                i += GetMarkupTokenLen(token);
                NewLine();
            } else if (token == MARKUP_RUBY_OPEN) {
                i += GetMarkupTokenLen(token);
                m_rubyOpen = true;
                m_baseX = m_x;
                m_baseWidth = 0;
                m_rubyTop = m_textTop - m_rules.rubyHeight;
            } else if (token == MARKUP_RUBY_SEP && m_rubyOpen) {
                const int32_t from = i + GetMarkupTokenLen(token);
                const int32_t close = FindChar(m_text, from, m_length, '}');
                PlaceReading(from, close);
                i = std::min(close + 1, m_length);
            } else if (token == MARKUP_VOICE_OPEN && m_rules.kind != TextLayoutKind::kLines) {
                const int32_t close = FindChar(m_text, i + GetMarkupTokenLen(token), m_length, ')');
                i = std::min(close + 1, m_length);
            } else {
                const int32_t n = CharBytes(m_text, i, m_length);
                if (n == 0) break;   // a lone lead byte ends the text
                if (m_rules.kind == TextLayoutKind::kLines && PastLineEnd()) break;
                ApplyIndent(i);
                PlaceText(i, n);
                i += n;
            }
        }
        return m_cells.ToRECT();
    }

private:
    // Wrapping: no room for another half-width cell, or room for only one full cell and a
    // character that may begin a line.
    bool NeedsBreak(int32_t i) const
    {
        const int64_t h = m_rules.step;
        if (m_rules.rightLimit <= m_x + 2 * h) return true;
        return m_rules.kinsoku && m_rules.rightLimit <= m_x + 4 * h &&
               !IsKinsokuChar(KINSOKU_HEAD, m_text + i, m_length - i);
    }

    bool PastBottom() const
    {
        if (m_rules.kind == TextLayoutKind::kRect) return m_rules.bottomLimit <= m_textTop;
        return m_rules.bottomLimit <= m_textTop + m_rules.textHeight;
    }

    bool PastLineEnd() const
    {
        return m_rules.rightLimit <= m_x + 2 * (m_rules.textHeight / 2) ||
               m_rules.bottomLimit <= m_textTop + m_rules.textHeight;
    }

    int64_t LineStartX() const { return m_rules.startX + (m_indented ? m_rules.textHeight : 0); }

    void NewLine()
    {
        m_textTop += m_rules.lineAdvance;
        m_x = LineStartX();
    }

    // A paragraph's first character is indented by one full cell unless it opens a quote; any
    // other character (or a quote at the line start) makes later lines start one text height in.
    void ApplyIndent(int32_t i)
    {
        if (!m_rules.indent) return;
        if (m_x == m_rules.startX && !IsKinsokuChar(KINSOKU_OPEN_QUOTE, m_text + i, m_length - i))
            m_x += 2 * m_rules.step;
        else
            m_indented = true;
    }

    void PlaceText(int32_t i, int32_t bytes)
    {
        if (m_sink != nullptr) m_sink->PlaceChar(m_text + i, m_x, m_textTop, false);
        for (int32_t b = 0; b < bytes; ++b) {
            AddCell(m_x, m_textTop, m_x + m_rules.step, m_textTop + m_rules.textHeight);
            m_x += m_rules.step;
            m_baseWidth += m_rules.step;
        }
    }

    // The reading text[from, to) centred over the base that began at the last "{".
    void PlaceReading(int32_t from, int32_t to)
    {
        const int64_t rubyStep = m_rules.rubyHeight / 2;
        int64_t x = m_baseX + m_baseWidth / 2 - (static_cast<int64_t>(to - from) * rubyStep) / 2;
        const bool lines = m_rules.kind == TextLayoutKind::kLines;
        const int64_t nextLineX = lines ? m_rules.startX : LineStartX();
        const bool nextLineHasRoom = nextLineX + 2 * m_rules.textHeight < m_rules.rightLimit;
        int32_t i = from;
        while (i < to) {
            const int32_t n = CharBytes(m_text, i, to);
            if (n == 0) break;
            if (x + 2 * m_rules.textHeight >= m_rules.rightLimit && nextLineHasRoom) {
                x = nextLineX;
                m_rubyTop += m_rules.lineAdvance;
            }
            if (m_sink != nullptr) m_sink->PlaceChar(m_text + i, x, m_rubyTop, true);
            for (int32_t b = 0; b < n; ++b) {
                AddCell(x, m_rubyTop, x + rubyStep, m_rubyTop + m_rules.rubyHeight);
                x += rubyStep;
            }
            i += n;
        }
    }

    void AddCell(int64_t left, int64_t top, int64_t right, int64_t bottom)
    {
        m_cells.Union(RECT{ClampToInt32(left), ClampToInt32(top), ClampToInt32(right), ClampToInt32(bottom)});
    }

    const TextLayoutRules& m_rules;
    const char* m_text;
    int32_t m_length;
    ITextLayoutSink* m_sink;
    int64_t m_x;
    int64_t m_textTop;
    bool m_rubyOpen = false;
    int64_t m_baseX = 0;
    int64_t m_baseWidth = 0;
    int64_t m_rubyTop = 0;
    bool m_indented = false;
    org::CRect m_cells;
};

}  // namespace

TextLayoutRules LinesRules(const TEXTSTYLE& style, int32_t x, int32_t y, int32_t imageWidth, int32_t imageHeight)
{
    TextLayoutRules rules;
    rules.kind = TextLayoutKind::kLines;
    rules.textHeight = style.textSize;
    rules.rubyHeight = style.rubySize;
    rules.step = rules.textHeight / 2;
    rules.lineAdvance = rules.textHeight + rules.rubyHeight + 4;
    rules.startX = x;
    rules.startY = y;
    // The line keeps the same margin on both sides.
    rules.rightLimit = static_cast<int64_t>(imageWidth) - x;
    rules.bottomLimit = imageHeight;
    return rules;
}

TextLayoutRules WrapRules(const TEXTSTYLE& style, int32_t x, int32_t y, int32_t imageWidth, int32_t imageHeight)
{
    TextLayoutRules rules = LinesRules(style, x, y, imageWidth, imageHeight);
    rules.kind = TextLayoutKind::kWrap;
    rules.step = rules.textHeight / 2 + style.charaSpace;
    rules.lineAdvance = static_cast<int64_t>(style.lineSpace) + rules.rubyHeight + rules.textHeight;
    rules.kinsoku = true;
    rules.indent = true;
    return rules;
}

TextLayoutRules RectRules(const TEXTSTYLE& style, const RECT& layout, uint32_t flags)
{
    TextLayoutRules rules = WrapRules(style, layout.left, layout.top, 0, 0);
    rules.kind = TextLayoutKind::kRect;
    rules.rightLimit = layout.right;
    rules.bottomLimit = layout.bottom;
    rules.kinsoku = (flags & DRAWTEXT_KINSOKU) != 0;
    rules.indent = (flags & DRAWTEXT_INDENT) != 0;
    return rules;
}

RECT LayOutText(const TextLayoutRules& rules, const char* text, int32_t length, ITextLayoutSink* sink)
{
    if (text == nullptr || length <= 0) return RECT{0, 0, 0, 0};
    return CTextLayout(rules, text, length, sink).Run();
}

}  // namespace kuv
