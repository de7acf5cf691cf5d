/*
 * Finds, counts and cuts the inline markup of message text by scanning it one character at a time.
 * The scans move on by CharLength, because a CP932 trail byte can have the value of a backslash or
 * a curly brace, and a scan by single bytes would take half a character for markup. GetMarkupToken
 * looks only at the start of the text it gets, so CountDispChars and BreaksToLineFeeds call it
 * again at the positions they reach. StripRuby and StripVoiceName share StripGroups, which builds
 * the shortened text apart and then copies it back. No state is kept between calls.
 */
#include "engine/graphics/Markup.h"

#include <cstring>
#include <string>

#include "platform/Sjis.h"

namespace kuv {

namespace {

// The index of an entry in kShortTokens is its MarkupToken value: GetMarkupToken returns the loop
// index, and GetMarkupTokenLen looks the length up by it.
struct TokenText {
    const char* text;
    int length;
};

// Tokens 0-5 in the order they are tried.
constexpr TokenText kShortTokens[] = {{"\\n", 2}, {"{", 1}, {":", 1}, {"}", 1}, {"(", 1}, {")", 1}};
constexpr char kFontOpen[] = "<font";
// sizeof counts the terminator, hence the minus 1: 5 bytes here, 7 for the closing tag.
constexpr int kFontOpenLength = sizeof kFontOpen - 1;
constexpr char kFontClose[] = "</font>";
constexpr int kFontCloseLength = sizeof kFontClose - 1;

// Indexed by KinsokuClass, so the order of the strings must follow that enum.
const char* const kKinsokuSets[] = {
    "「『【（",
    "!%),.:;?]}?°’”‰′″℃、。々〉》」』】〕ぁぃぅぇぉっゃゅょゎ゛゜ゝゞァィゥェォッャュョヮヵヶ・ーヽヾ！％），．：；？］｝｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ￠　",
    "$([\\{??‘“〈《「『【〔＄（［｛｢￡￥",
};

// One full-width character, two bytes in CP932. FindSpeakerSeparator compares both bytes and
// StripSpeakerName skips two.
constexpr char kSpeakerSeparator[] = "：";

// Bytes of the character at p: two for a lead byte with its trail byte inside the text.
int CharLength(const char* text, int p, int length)
{
    return static_cast<int>(plat::CharSize(text, static_cast<size_t>(p), static_cast<size_t>(length)));
}

// Position of the first character equal to the single byte c at or after from, or -1.
int FindByte(const char* text, int from, int length, char c)
{
    for (int p = from; p < length; p += CharLength(text, p, length)) {
        if (text[p] == c) return p;
    }
    return -1;
}

int FindSpeakerSeparator(const char* text, int length)
{
    for (int p = 0; p < length; p += CharLength(text, p, length)) {
        if (p + 1 < length && text[p] == kSpeakerSeparator[0] && text[p + 1] == kSpeakerSeparator[1]) {
            return p;
        }
    }
    return -1;
}

// The in-place strips work on the text up to its terminator or length, whichever comes first.
int TextLength(const char* text, int length)
{
    const void* end = std::memchr(text, 0, static_cast<size_t>(length));
    return end != nullptr ? static_cast<int>(static_cast<const char*>(end) - text) : length;
}

// The replacement must not be longer than length; StripGroups keeps to this because it only leaves
// bytes out. A replacement that fills the whole length leaves no terminator.
void ReplaceText(char* text, int length, const std::string& replacement)
{
    std::memset(text, 0, static_cast<size_t>(length));
    std::memcpy(text, replacement.data(), replacement.size());
}

// Removes every open...close group. With a separator, the part before it stays (the ruby base).
// A group left open keeps the rest of the text after its opening byte (or after the separator).
bool StripGroups(char* text, int length, char open, char separator, char close)
{
    if (text == nullptr || length <= 0) return false;
    const int n = TextLength(text, length);
    std::string out;
    int p = 0;
    // With ruby, "{ab:cd}e" has its separator at 3 and its closer at 6: "ab" is appended, p
    // becomes 7 and the tail "e" gives "abe". With an unclosed voice part, "a(bc" appends "a",
    // breaks with p at 2 and ends as "abc".
    while (p < n) {
        const int start = FindByte(text, p, n, open);
        if (start < 0) break;
        out.append(text + p, static_cast<size_t>(start - p));
        p = start + 1;
        if (separator != 0) {
            const int sep = FindByte(text, p, n, separator);
            if (sep < 0) break;
            out.append(text + p, static_cast<size_t>(sep - p));
            p = sep + 1;
        }
        const int end = FindByte(text, p, n, close);
        if (end < 0) break;
        p = end + 1;
    }
    if (p < n) out.append(text + p, static_cast<size_t>(n - p));
    ReplaceText(text, length, out);
    // True also when there was no group to remove; it means only that the arguments were usable.
    return true;
}

}  // namespace

// The text must begin at the start of a character, since a trail byte in first place could pass
// for a backslash or a brace.
int GetMarkupToken(const char* text, int length)
{
    if (text == nullptr || length <= 0) return MARKUP_NONE;
    for (int i = 0; i < static_cast<int>(sizeof kShortTokens / sizeof kShortTokens[0]); ++i) {
        const TokenText& token = kShortTokens[i];
        if (token.length <= length && plat::CompareNoCaseN(text, token.text, static_cast<size_t>(token.length)) == 0) {
            return i;
        }
    }
    // The length must be greater than 5, not equal, because the test for the blank reads byte 5.
    if (length > kFontOpenLength && plat::CompareNoCaseN(text, kFontOpen, kFontOpenLength) == 0 &&
        (text[kFontOpenLength] == ' ' || text[kFontOpenLength] == '\t')) {
        return MARKUP_FONT_OPEN;
    }
    // A closing tag that ends the text exactly is not a token.
    if (length > kFontCloseLength && plat::CompareNoCaseN(text, kFontClose, kFontCloseLength) == 0) {
        return MARKUP_FONT_CLOSE;
    }
    return MARKUP_NONE;
}

int GetMarkupTokenLen(int token)
{
    // The font tokens give 0, so a loop that moved on by this length would stand still on them.
    if (token < 0 || token >= static_cast<int>(sizeof kShortTokens / sizeof kShortTokens[0])) return 0;
    return kShortTokens[token].length;
}

bool IsKinsokuChar(int kinsokuClass, const char* text, int length)
{
    if (text == nullptr || length <= 0 || kinsokuClass < 0 || kinsokuClass > KINSOKU_TAIL) return false;
    const char* set = kKinsokuSets[kinsokuClass];
    const int setLength = static_cast<int>(std::strlen(set));
    // The set is walked by whole characters too, so a trail byte inside it cannot match a
    // single-byte character. A double-byte entry needs both bytes, so a lone lead byte at the end
    // of the text does not match it.
    for (int s = 0; s < setLength; s += CharLength(set, s, setLength)) {
        if (CharLength(set, s, setLength) == 1) {
            if (set[s] == text[0]) return true;
        } else if (length >= 2 && set[s] == text[0] && set[s + 1] == text[1]) {
            return true;
        }
    }
    return false;
}

int CountDispChars(const char* text, int length)
{
    if (text == nullptr || length <= 0) return 0;
    int count = 0;
    int p = 0;
    // Moves p past the next occurrence of token, or to the end; counting the characters passed
    // when asked to.
    auto skipTo = [&](int token, bool counting) {
        while (p < length) {
            if (GetMarkupToken(text + p, length - p) == token) {
                p += GetMarkupTokenLen(token);
                return;
            }
            if (counting) ++count;
            p += CharLength(text, p, length);
        }
    };
    // "{漢字:かんじ}。" counts 3: two base characters up to the separator, nothing up to the closing
    // brace, then the full stop.
    while (p < length) {
        const int token = GetMarkupToken(text + p, length - p);
        if (token == MARKUP_NEWLINE) {
            p += GetMarkupTokenLen(token);
        } else if (token == MARKUP_RUBY_OPEN) {
            p += GetMarkupTokenLen(token);
            // Without a separator this runs to the end of the text and counts all it passes; the
            // second skip then has nothing left to do.
            skipTo(MARKUP_RUBY_SEP, true);
            skipTo(MARKUP_RUBY_CLOSE, false);
        } else if (token == MARKUP_VOICE_OPEN) {
            p += GetMarkupTokenLen(token);
            // An unclosed voice part leaves the rest of the text uncounted.
            skipTo(MARKUP_VOICE_CLOSE, false);
        } else {
            // Stray separators and closers land here, and so do font tags, which therefore count
            // character by character.
            ++count;
            p += CharLength(text, p, length);
        }
    }
    return count;
}

bool GetSpeakerName(org::CString& out, const char* text, int length)
{
    if (text == nullptr || length <= 0) return false;
    const int separator = FindSpeakerSeparator(text, length);
    if (separator < 0) return false;
    out.Set(text, static_cast<uint32_t>(separator));
    return true;
}

bool GetVoiceName(org::CString& out, const char* text, int length)
{
    if (text == nullptr || length <= 0) return false;
    const int open = FindByte(text, 0, length, '(');
    if (open < 0) return false;
    const int close = FindByte(text, open + 1, length, ')');
    if (close < 0) return false;
    // For "a(v01)b" open is 1 and close is 5, so 3 bytes are taken from position 2.
    out.Set(text + open + 1, static_cast<uint32_t>(close - open - 1));
    return true;
}

std::string BreaksToLineFeeds(const char* text, int length)
{
    std::string out;
    if (text == nullptr || length <= 0) return out;
    for (int p = 0; p < length;) {
        if (GetMarkupToken(text + p, length - p) == MARKUP_NEWLINE) {
            out += '\n';
            p += GetMarkupTokenLen(MARKUP_NEWLINE);
            continue;
        }
        const int bytes = CharLength(text, p, length);
        out.append(text + p, static_cast<size_t>(bytes));
        p += bytes;
    }
    return out;
}

bool StripRuby(char* text, int length)
{
    return StripGroups(text, length, '{', ':', '}');
}

bool StripVoiceName(char* text, int length)
{
    return StripGroups(text, length, '(', 0, ')');
}

bool StripMarkup(org::CBuffer& out, const char* text, int length)
{
    if (text == nullptr || length <= 0) return false;
    org::CBuffer work;
    if (!work.Set(text, static_cast<uint32_t>(length))) return false;
    StripRuby(work.GetBuffer(), length);
    // The ruby pass has zeroed the bytes it freed, so this pass stops at the new end of the text.
    // "(v1){漢:かん}" becomes "(v1)漢" and then "漢".
    StripVoiceName(work.GetBuffer(), length);
    // The output is touched only here, so a failed copy leaves it as it was.
    out.Swap(work);
    return true;
}

bool StripSpeakerName(char* text, int length)
{
    if (text == nullptr || length <= 0) return false;
    const int separator = FindSpeakerSeparator(text, length);
    if (separator < 0) return false;
    const int rest = separator + 2;
    // The two ranges can overlap, which memmove allows and memcpy does not. With the separator at
    // 3 in 7 bytes, the last 2 bytes move to the front and the 5 behind them are zeroed.
    std::memmove(text, text + rest, static_cast<size_t>(length - rest));
    std::memset(text + (length - rest), 0, static_cast<size_t>(rest));
    return true;
}

}  // namespace kuv
