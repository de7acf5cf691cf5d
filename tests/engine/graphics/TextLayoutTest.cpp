// Where the layout puts each character: cells and steps, line breaks, ruby readings, wrapping
// with the line-break rules, paragraph indent, voice parts and the stop conditions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/TextStyle.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/TextLayout.h"

namespace {

using kuv::TextLayoutKind;
using kuv::DRAWTEXT_INDENT;
using kuv::DRAWTEXT_KINSOKU;
using kuv::DRAWTEXT_LAYER;
using kuv::DRAWTEXT_MEASURE;

// One PlaceChar call as the layout made it: the bytes of the character, the top left corner of its
// cell and whether it belongs to a reading. The table rows hold the same type, so a whole run is
// checked by comparing two vectors, which makes the order of the calls part of the test.
// Coordinates are signed because a negative start or a reading wider than its base gives negative
// ones.
struct Placed {
    std::string character;
    int64_t x;
    int64_t y;
    bool ruby;

    bool operator==(const Placed& o) const
    {
        return character == o.character && x == o.x && y == o.y && ruby == o.ruby;
    }
};

// Lets GoogleTest print a readable list when two vectors differ. The bytes of the character go out
// in hex, since a terminal may not show Shift-JIS text.
std::ostream& operator<<(std::ostream& os, const Placed& p)
{
    os << "{";
    // The loop variable is unsigned so that a byte such as 0x82 does not print as a negative
    // number widened to ffffff82. std::hex stays set on a stream, so std::dec follows it, or the
    // coordinates after it would come out in hex.
    for (unsigned char c : p.character) os << "\\x" << std::hex << static_cast<int>(c) << std::dec;
    return os << " at " << p.x << "," << p.y << (p.ruby ? " ruby" : "") << "}";
}

// A sink that keeps every call in order. It copies the bytes, so a record does not depend on the
// pointer once the call is over.
class Recorder : public kuv::ITextLayoutSink {
public:
    void PlaceChar(const char* character, int64_t x, int64_t y, bool ruby) override
    {
        const auto lead = static_cast<unsigned char>(character[0]);
        // Lead bytes of two-byte Shift-JIS characters lie in 0x81-0x9F and 0xE0-0xFC; the
        // half-width katakana between them take one byte. The length has to be worked out here
        // because the pointer leads into text without a terminator: 0x82 gives two bytes, 'a'
        // gives one.
        const bool two = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        placed.push_back({std::string(character, two ? 2 : 1), x, y, ruby});
    }
    std::vector<Placed> placed;
};

// RECT is a plain struct without a comparison operator, so callers use this inside EXPECT_TRUE and
// print the edges themselves where they want them in the message.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// One row of the table: which rules to build, the text to lay out, and what must come back through
// the sink and as the return value.
struct LayoutCase {
    const char* name;
    TextLayoutKind kind;
    // Added to each half-width step, so a full-width cell gets it twice: with 3, 'a' takes 14 + 3
    // = 17 and a kanji 34. Ruby steps do not change with it.
    int32_t charaSpace;
    RECT area;        // kLines and kWrap: {x, y, image width, image height}; kRect: the layout rectangle
    uint32_t flags;   // kRect only
    const char* text;
    // In the order of the calls, not from left to right: the characters of a base come first and
    // their reading after them.
    std::vector<Placed> expected;
    // The smallest rectangle around all placed cells, readings and character spacing included; all
    // zero if nothing was placed. For the two-kanji base with spacing 2 the cells are 32 wide, so
    // the right edge is 64. The 24 wide reading starts at 32 - 12 = 20, and its ruby line pulls
    // the top up to 0.
    RECT cells;
};

// Turns a row into the rules of its kind. The flags reach only RectRules, so a flag set in a
// kLines or kWrap row would have no effect.
kuv::TextLayoutRules RulesOf(const LayoutCase& c)
{
    TEXTSTYLE style = GetDefaultFont();   // text 28, ruby 8, line spacing 2
    style.charaSpace = c.charaSpace;
    switch (c.kind) {
    case TextLayoutKind::kLines: return kuv::LinesRules(style, c.area.left, c.area.top, c.area.right, c.area.bottom);
    case TextLayoutKind::kWrap: return kuv::WrapRules(style, c.area.left, c.area.top, c.area.right, c.area.bottom);
    // Leaves the switch for the return below it, so every path returns a value. With no default
    // label, a compiler that warns about switches can point out a kind that has no case.
    case TextLayoutKind::kRect: break;
    }
    return kuv::RectRules(style, c.area, c.flags);
}

const TextLayoutKind kLines = TextLayoutKind::kLines;
const TextLayoutKind kWrap = TextLayoutKind::kWrap;
const TextLayoutKind kRect = TextLayoutKind::kRect;

// Half-width step 14 (28 / 2), Rect and Wrap lines 38 apart (2 + 8 + 28), DrawTextN lines 40
// apart (28 + 8 + 4); the first text line lies 8 (the ruby height) below the start.
const std::vector<LayoutCase>& Cases()
{
    // Built on the first call and kept, so the returned reference stays valid. Two rows to work
    // from: in a 40 wide rectangle nine ruby characters are 9 * 8 = 72 wide, and centred on 14
    // they run from 14 - 36 = -22 to 50. In the 150 wide one the reading starts at 98 - 12 = 86,
    // and its second character moves to x 0 on the ruby line at 38, which takes the bottom of the
    // cells to 38 + 8 = 46.
    static const std::vector<LayoutCase> cases = {
        {"plain text takes one step per byte", kRect, 0, {10, 20, 500, 300}, 0, "ab漢",
         {{"a", 10, 28, false}, {"b", 24, 28, false}, {"漢", 38, 28, false}}, {10, 28, 66, 56}},
        {"character spacing widens every half-width cell", kRect, 3, {10, 20, 500, 300}, 0, "ab漢",
         {{"a", 10, 28, false}, {"b", 27, 28, false}, {"漢", 44, 28, false}}, {10, 28, 78, 56}},
        {"DrawTextN breaks at \\n", kLines, 0, {5, 6, 200, 200}, 0, "ab\\ncd",
         {{"a", 5, 14, false}, {"b", 19, 14, false}, {"c", 5, 54, false}, {"d", 19, 54, false}}, {5, 14, 33, 82}},
        {"an upper-case \\N breaks too", kLines, 0, {0, 0, 200, 200}, 0, "a\\Nb",
         {{"a", 0, 8, false}, {"b", 0, 48, false}}, {0, 8, 14, 76}},
        {"a rectangle's break adds the line spacing", kRect, 0, {0, 0, 500, 300}, 0, "a\\nb",
         {{"a", 0, 8, false}, {"b", 0, 46, false}}, {0, 8, 14, 74}},
        {"a reading is centred over its base", kRect, 2, {0, 0, 600, 300}, 0, "{漢字:かんじ}",
         {{"漢", 0, 8, false}, {"字", 32, 8, false},
          {"か", 20, 0, true}, {"ん", 28, 0, true}, {"じ", 36, 0, true}}, {0, 0, 64, 36}},
        {"DrawTextN centres readings too", kLines, 0, {0, 0, 300, 200}, 0, "{漢:かな}",
         {{"漢", 0, 8, false}, {"か", 6, 0, true}, {"な", 14, 0, true}}, {0, 0, 28, 36}},
        {"every later colon begins a reading over the base since the brace", kRect, 0, {0, 0, 600, 300}, 0,
         "{あ:い}う:え",
         {{"あ", 0, 8, false}, {"い", 10, 0, true}, {"う", 28, 8, false}, {"え", 24, 0, true}}, {0, 0, 56, 36}},
        {"a colon before any brace and a lone closing brace are characters", kLines, 0, {0, 0, 300, 200}, 0,
         "a:b}",
         {{"a", 0, 8, false}, {":", 14, 8, false}, {"b", 28, 8, false}, {"}", 42, 8, false}}, {0, 8, 56, 36}},
        {"a full stop may take the last cell", kRect, 0, {0, 0, 98, 300}, DRAWTEXT_KINSOKU, "あい。",
         {{"あ", 0, 8, false}, {"い", 28, 8, false}, {"。", 56, 8, false}}, {0, 8, 84, 36}},
        {"a kana does not take the last cell", kRect, 0, {0, 0, 98, 300}, DRAWTEXT_KINSOKU, "あいう",
         {{"あ", 0, 8, false}, {"い", 28, 8, false}, {"う", 0, 46, false}}, {0, 8, 56, 74}},
        {"without the kinsoku flag a kana takes the last cell", kRect, 0, {0, 0, 98, 300}, 0, "あいう",
         {{"あ", 0, 8, false}, {"い", 28, 8, false}, {"う", 56, 8, false}}, {0, 8, 84, 36}},
        {"DrawTextWrap always keeps the last cell for a full stop", kWrap, 0, {0, 0, 126, 300}, 0, "「あい。",
         {{"「", 0, 8, false}, {"あ", 28, 8, false}, {"い", 56, 8, false}, {"。", 84, 8, false}},
         {0, 8, 112, 36}},
        {"DrawTextWrap wraps a kana at the last cell", kWrap, 0, {0, 0, 126, 300}, 0, "「あいう",
         {{"「", 0, 8, false}, {"あ", 28, 8, false}, {"い", 56, 8, false}, {"う", 28, 46, false}},
         {0, 8, 84, 74}},
        {"a rectangle's wrapped line drops its leading full-width space", kRect, 0, {0, 0, 98, 300}, 0,
         "あいう　え",
         {{"あ", 0, 8, false}, {"い", 28, 8, false}, {"う", 56, 8, false}, {"え", 0, 46, false}},
         {0, 8, 84, 74}},
        {"a paragraph opening with a quote is not indented; later lines are", kRect, 0, {0, 0, 126, 300},
         DRAWTEXT_INDENT, "「あいうえおかき",
         {{"「", 0, 8, false}, {"あ", 28, 8, false}, {"い", 56, 8, false}, {"う", 84, 8, false},
          {"え", 28, 46, false}, {"お", 56, 46, false}, {"か", 84, 46, false}, {"き", 28, 84, false}},
         {0, 8, 112, 112}},
        {"any other paragraph is indented by a full cell", kRect, 0, {0, 0, 126, 300}, DRAWTEXT_INDENT,
         "あいうえおか",
         {{"あ", 28, 8, false}, {"い", 56, 8, false}, {"う", 84, 8, false},
          {"え", 28, 46, false}, {"お", 56, 46, false}, {"か", 84, 46, false}},
         {28, 8, 112, 74}},
        {"the indent holds after \\n too", kRect, 0, {0, 0, 300, 300}, DRAWTEXT_INDENT, "「あ\\nい",
         {{"「", 0, 8, false}, {"あ", 28, 8, false}, {"い", 28, 46, false}}, {0, 8, 56, 74}},
        {"a rectangle skips voice parts", kRect, 0, {0, 0, 300, 300}, 0, "(voice01)あ",
         {{"あ", 0, 8, false}}, {0, 8, 28, 36}},
        {"an unclosed voice part hides the rest", kRect, 0, {0, 0, 300, 300}, 0, "あ(voice",
         {{"あ", 0, 8, false}}, {0, 8, 28, 36}},
        {"DrawTextWrap skips voice parts", kWrap, 0, {0, 0, 300, 300}, 0, "「(v)あ",
         {{"「", 0, 8, false}, {"あ", 28, 8, false}}, {0, 8, 56, 36}},
        {"DrawTextN draws voice parts", kLines, 0, {0, 0, 300, 200}, 0, "(v)あ",
         {{"(", 0, 8, false}, {"v", 14, 8, false}, {")", 28, 8, false}, {"あ", 42, 8, false}}, {0, 8, 70, 36}},
        {"DrawTextN stops at the right limit", kLines, 0, {0, 0, 70, 200}, 0, "abcde",
         {{"a", 0, 8, false}, {"b", 14, 8, false}, {"c", 28, 8, false}}, {0, 8, 42, 36}},
        {"a full line does not stop DrawTextN before a line break", kLines, 0, {0, 0, 70, 200}, 0, "abc\\nd",
         {{"a", 0, 8, false}, {"b", 14, 8, false}, {"c", 28, 8, false}, {"d", 0, 48, false}}, {0, 8, 42, 76}},
        {"DrawTextN stops at the image bottom", kLines, 0, {0, 0, 200, 60}, 0, "a\\nb",
         {{"a", 0, 8, false}}, {0, 8, 14, 36}},
        {"DrawTextWrap stops at the image bottom", kWrap, 0, {0, 0, 200, 60}, 0, "「a\\nb",
         {{"「", 0, 8, false}, {"a", 28, 8, false}}, {0, 8, 42, 36}},
        {"a rectangle stops when the text top reaches its bottom", kRect, 0, {0, 0, 300, 46}, 0, "a\\nb",
         {{"a", 0, 8, false}}, {0, 8, 14, 36}},
        {"a rectangle one pixel taller takes the line", kRect, 0, {0, 0, 300, 47}, 0, "a\\nb",
         {{"a", 0, 8, false}, {"b", 0, 46, false}}, {0, 8, 14, 74}},
        {"a reading moves on to the next ruby line where it reaches the limit", kRect, 0, {0, 0, 150, 300}, 0,
         "あいう{漢:かんじ}",
         {{"あ", 0, 8, false}, {"い", 28, 8, false}, {"う", 56, 8, false}, {"漢", 84, 8, false},
          {"か", 86, 0, true}, {"ん", 0, 38, true}, {"じ", 8, 38, true}},
         {0, 0, 112, 46}},
        // A reading that no line can hold stays on its ruby line instead of moving down forever.
        {"DrawTextN: a reading that never fits stays on its line", kLines, 0, {0, 0, 50, 200}, 0,
         "{漢:かんじ}",
         {{"漢", 0, 8, false}, {"か", 2, 0, true}, {"ん", 10, 0, true}, {"じ", 18, 0, true}}, {0, 0, 28, 36}},
        {"a rectangle: a reading that never fits stays on its line", kRect, 0, {0, 0, 40, 300}, 0,
         "{漢:かんじかんじかんじ}",
         {{"漢", 0, 8, false}, {"か", -22, 0, true}, {"ん", -14, 0, true}, {"じ", -6, 0, true},
          {"か", 2, 0, true}, {"ん", 10, 0, true}, {"じ", 18, 0, true},
          {"か", 26, 0, true}, {"ん", 34, 0, true}, {"じ", 42, 0, true}},
         {-22, 0, 50, 36}},
        // The character after an empty reading is read as markup like any other.
        {"a line break right after an empty reading breaks the line", kRect, 0, {0, 0, 300, 300}, 0,
         "{あ:}\\nい", {{"あ", 0, 8, false}, {"い", 0, 46, false}}, {0, 8, 28, 74}},
        {"a voice part right after an empty reading is skipped", kRect, 0, {0, 0, 300, 300}, 0, "{あ:}(v)い",
         {{"あ", 0, 8, false}, {"い", 28, 8, false}}, {0, 8, 56, 36}},
        // A lead byte without its trail byte is no character: no cell, nothing drawn.
        {"a trailing lead byte is dropped", kLines, 0, {0, 0, 300, 200}, 0, "a\x82",
         {{"a", 0, 8, false}}, {0, 8, 14, 36}},
        {"a trailing lead byte in a reading is dropped", kRect, 0, {0, 0, 300, 300}, 0, "{ab:\x82",
         {{"a", 0, 8, false}, {"b", 14, 8, false}}, {0, 8, 28, 36}},
        {"a trailing lead byte in a voice part is skipped with it", kRect, 0, {0, 0, 300, 300}, 0, "a(\x82",
         {{"a", 0, 8, false}}, {0, 8, 14, 36}},
        // DrawTextN with a start past the image's right edge draws nothing; one left of it
        // widens the line to the right by as much, and drawing clips what lies outside.
        {"DrawTextN from beyond the image width places nothing", kLines, 0, {300, 0, 200, 200}, 0, "ab",
         {}, {0, 0, 0, 0}},
        {"DrawTextN from a negative start", kLines, 0, {-100, -20, 200, 200}, 0, "ab",
         {{"a", -100, -12, false}, {"b", -86, -12, false}}, {-100, -12, -72, 16}},
    };
    return cases;
}

// Lays out every row twice, with and without a sink, so that measuring and drawing cannot drift
// apart.
TEST(TextLayoutTest, PlacesCharactersAndUnitesTheirCells)
{
    for (const LayoutCase& c : Cases()) {
        // Names the row in each failure message, as all rows share the same checks.
        SCOPED_TRACE(c.name);
        // An exact-size copy without a terminator: nothing past the length may be read.
        const size_t length = std::strlen(c.text);
        // In the literal, a read one byte too far would find the terminating zero and go
        // unnoticed; past a heap block of the exact size, a memory checker can report it. This
        // matters most for the rows that end in a lead byte.
        std::vector<char> text(c.text, c.text + length);
        // New for each row, or the characters of earlier rows would still be in the list.
        Recorder recorder;
        const RECT cells = kuv::LayOutText(RulesOf(c), text.data(), static_cast<int32_t>(length), &recorder);
        EXPECT_EQ(recorder.placed, c.expected);
        EXPECT_TRUE(SameRect(cells, c.cells))
            << cells.left << "," << cells.top << "," << cells.right << "," << cells.bottom;
        // Without a sink the same cells come out.
        const RECT measured = kuv::LayOutText(RulesOf(c), text.data(), static_cast<int32_t>(length), nullptr);
        // Compared with the first result rather than the table, so this fails only when the two
        // runs disagree.
        EXPECT_TRUE(SameRect(measured, cells));
    }
}

// The rules are ordinary ones with room for the text, so the empty result can only come from the
// length or the null pointer. One recorder serves all three calls and is checked at the end.
TEST(TextLayoutTest, NothingToLayOut)
{
    const kuv::TextLayoutRules rules = kuv::RectRules(GetDefaultFont(), RECT{0, 0, 300, 300}, 0);
    Recorder recorder;
    // The negative length has to be caught while it is signed; as an unsigned count it would be
    // huge.
    for (int32_t length : {0, -1}) {
        const RECT cells = kuv::LayOutText(rules, "abc", length, &recorder);
        EXPECT_TRUE(SameRect(cells, RECT{0, 0, 0, 0}));
    }
    // The length is positive here, so the null pointer alone has to end the call.
    EXPECT_TRUE(SameRect(kuv::LayOutText(rules, nullptr, 3, &recorder), RECT{0, 0, 0, 0}));
    EXPECT_TRUE(recorder.placed.empty());
}

// Degenerate styles and limits end after one pass over the text, whatever they are.
TEST(TextLayoutTest, DegenerateStylesAndLimitsEnd)
{
    // Mixes the kinds of markup in one text: readings, a line break, a voice part and a closing
    // full stop. The second reading is wider than its base at the default sizes, 4 * 8 = 32 over
    // 28.
    const char text[] = "{漢字:かんじ}あいう\\n(v)えお{か:きくけこ}。";
    struct Extreme {
        int32_t textSize, rubySize, charaSpace, lineSpace;
        RECT layout;
    };
    // In order: sizes of zero, where no character moves the position on; a half-width step of 14 -
    // 14 = 0 with a rectangle line step of 8 + 28 - 40 = -4, so lines climb away from the bottom;
    // a limit narrower than one cell, with ruby far larger than the text; a span of 4000000000,
    // more than a 32-bit signed integer holds; and edges the wrong way round. For WrapRules and
    // LinesRules the last two numbers serve as image width and height.
    const Extreme extremes[] = {
        {0, 0, 0, 0, {0, 0, 100, 100}},
        {28, 8, -14, -40, {0, 0, 100, 100}},
        {28, 300, 0, 0, {0, 0, 10, 1000}},
        {256, 256, 10000, 10000, {-2000000000, -2000000000, 2000000000, 2000000000}},
        {28, 8, 0, 2, {2000000000, 2000000000, -2000000000, -2000000000}},
    };
    for (const Extreme& e : extremes) {
        TEXTSTYLE style = GetDefaultFont();
        style.textSize = e.textSize;
        style.rubySize = e.rubySize;
        style.charaSpace = e.charaSpace;
        style.lineSpace = e.lineSpace;
        // Only the RectRules pass uses the flags; the other two run the same way both times. The
        // zero is written 0u because the elements of the braced list must share one type.
        for (uint32_t flags : {0u, DRAWTEXT_INDENT | DRAWTEXT_KINSOKU}) {
            // Shared by the three passes below, which is why the bound after them is three times
            // the length.
            Recorder recorder;
            // The returned cells are ignored, since what counts is that the call comes back. The
            // text is an array, so sizeof includes the terminator and 1 is taken off.
            kuv::LayOutText(kuv::RectRules(style, e.layout, flags), text, sizeof text - 1, &recorder);
            kuv::LayOutText(kuv::WrapRules(style, e.layout.left, e.layout.top, e.layout.right, e.layout.bottom),
                            text, sizeof text - 1, &recorder);
            kuv::LayOutText(kuv::LinesRules(style, e.layout.left, e.layout.top, e.layout.right, e.layout.bottom),
                            text, sizeof text - 1, &recorder);
            // Each pass places at most every character of the text once.
            EXPECT_LE(recorder.placed.size(), 3u * (sizeof text - 1));
        }
    }
}

}  // namespace
