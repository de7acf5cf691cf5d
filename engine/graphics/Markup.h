// Message-text markup: speaker "：" text, "(voice)" parts, "{base:reading}" ruby, "\n" breaks,
// and the Japanese line-break character classes. Text is CP932; double-byte characters are
// stepped over whole, so no markup character is ever taken from a trail byte. Every function
// takes (text, length in bytes) and reads no byte at or past length; a null text or a length
// <= 0 gives the "nothing" result.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Buffer.h"
#include "foundation/String.h"

namespace kuv {

enum MarkupToken {
    MARKUP_NONE = -1,
    MARKUP_NEWLINE = 0,     // "\n" (backslash and n, either case)
    MARKUP_RUBY_OPEN = 1,   // "{"
    MARKUP_RUBY_SEP = 2,    // ":"
    MARKUP_RUBY_CLOSE = 3,  // "}"
    MARKUP_VOICE_OPEN = 4,  // "("
    MARKUP_VOICE_CLOSE = 5, // ")"
    MARKUP_FONT_OPEN = 6,   // "<font" followed by a blank; recognised, not interpreted
    MARKUP_FONT_CLOSE = 7,  // "</font>"; recognised, not interpreted
};

enum KinsokuClass {
    KINSOKU_OPEN_QUOTE = 0,
    KINSOKU_HEAD = 1,   // may not begin a line
    KINSOKU_TAIL = 2,   // may not end a line
};

int GetMarkupToken(const char* text, int length);
// Byte length of tokens 0-5, 0 for any other number.
int GetMarkupTokenLen(int token);
bool IsKinsokuChar(int kinsokuClass, const char* text, int length);
// Characters shown: ruby readings, voice parts and line breaks are not counted.
int CountDispChars(const char* text, int length);
// The part before the first "：" (may be empty); false when there is none.
bool GetSpeakerName(org::CString& out, const char* text, int length);
// The text between the first "(" and the next ")"; false when there is no such pair.
bool GetVoiceName(org::CString& out, const char* text, int length);
// A copy of length bytes without ruby readings and voice parts, zero-filled after the text.
bool StripMarkup(org::CBuffer& out, const char* text, int length);
// A copy with each "\n" break as a line feed, for texts shown outside the message window.
std::string BreaksToLineFeeds(const char* text, int length);
// In place, within length bytes; the bytes after the shortened text become zero.
bool StripRuby(char* text, int length);
bool StripVoiceName(char* text, int length);
bool StripSpeakerName(char* text, int length);

}  // namespace kuv
