// Where the characters of a marked-up message go: half-width cells, "\n" breaks, ruby readings
// centred over their base, voice parts, wrapping with the Japanese line-break rules and the
// paragraph indent. The layout only computes places; a sink draws the characters (none when
// measuring). The three text operations of CGraphic differ only in their TextLayoutRules.
//
// Cases that needed a decision:
// - A ruby reading moves on to the next ruby line only when that line has room for it (its start
//   plus two text heights lies left of the right limit); otherwise it stays where it is and runs
//   on to the right (drawing clips it), so a reading that can never fit ends like any other.
// - The character after a reading's "}" (an empty reading included) is read as markup like any
//   other character.
// - A lead byte in the last position has no trail byte: it is not a character, and is neither
//   drawn nor given a cell. Nothing at or past the given length is ever read.
// - DrawTextN's right and bottom stops are tested before each character it would draw; markup
//   ("\n", "{", a reading) never stops it.
// - Positions are computed in 64 bits, so any start point and any limit (negative ones, or ones
//   past the image) only place characters off the image; every loop steps through the text.
#pragma once

#include <cstdint>

#include "engine/TextStyle.h"
#include "platform/WinCompat.h"

namespace kuv {

// Receives each character the layout places.
class ITextLayoutSink {
public:
    virtual ~ITextLayoutSink() = default;
    // character points at the character's one or two bytes; (x, y) is its cell's top-left
    // corner; ruby is true for a character of a reading.
    virtual void PlaceChar(const char* character, int64_t x, int64_t y, bool ruby) = 0;
};

enum class TextLayoutKind {
    kLines,   // DrawTextN: breaks only at "\n", stops at the right or bottom edge, draws "(" parts
    kWrap,    // DrawTextWrap: wraps inside the image, line-break rules and indent always on
    kRect,    // DrawTextRect: wraps inside a rectangle, line-break rules and indent by flag
};

struct TextLayoutRules {
    TextLayoutKind kind = TextLayoutKind::kLines;
    int64_t textHeight = 0;
    int64_t rubyHeight = 0;
    int64_t step = 0;          // x movement per byte of text
    int64_t lineAdvance = 0;   // text top movement per line
    int64_t startX = 0;        // left of the first line; also where later lines start
    int64_t startY = 0;        // top of the first ruby line; its text line lies rubyHeight below
    int64_t rightLimit = 0;
    int64_t bottomLimit = 0;   // kLines and kWrap: the text bottom's limit; kRect: the text top's
    bool kinsoku = false;      // a line-end cell only for characters that may not begin a line
    bool indent = false;       // paragraph indent
};

// Rules of the three operations, from the image's style and size.
TextLayoutRules LinesRules(const TEXTSTYLE& style, int32_t x, int32_t y, int32_t imageWidth, int32_t imageHeight);
TextLayoutRules WrapRules(const TEXTSTYLE& style, int32_t x, int32_t y, int32_t imageWidth, int32_t imageHeight);
TextLayoutRules RectRules(const TEXTSTYLE& style, const RECT& layout, uint32_t flags);

// Lays out length bytes of text, handing each placed character to sink (may be null) and
// returning the union of all cells ({0, 0, 0, 0} when none).
RECT LayOutText(const TextLayoutRules& rules, const char* text, int32_t length, ITextLayoutSink* sink);

}  // namespace kuv
