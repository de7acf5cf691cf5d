// Shift-JIS (code page 932) byte classification and case-insensitive comparison.
// Internal text is CP932 bytes; these helpers never look at anything but bytes.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

// True for the first byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
bool IsLeadByte(unsigned char c);
// True for a byte that can follow a lead byte (0x40-0x7E, 0x80-0xFC). The terminating zero, CR,
// LF and the other control bytes never can: a lead byte before one is a lone byte, so it never
// swallows a line end.
bool IsTrailByte(unsigned char c);
// Bytes of the character at text[i] of length bytes: 2 for a lead byte followed by a trail byte
// inside the text, else 1. Every scanner of CP932 text steps by this rule.
size_t CharSize(const char* text, size_t i, size_t length);

// Start of the character after the one at p, by the CharSize rule: p + 2 for a lead byte
// followed by a trail byte, p + 1 otherwise. The zero itself also steps by 1 (callers walking a
// counted buffer rely on progress); null stays null.
const char* NextChar(const char* p);

// Offset of the last character's first byte in the len bytes at text (scanning from the start,
// so a trail byte is never mistaken for a character of its own); -1 when len is 0.
ptrdiff_t LastCharOffset(const char* text, size_t len);

// strcmp / strncmp with only the single-byte ASCII letters folded (to lower case, so '_' sorts
// before the letters): both bytes of a double-byte character compare exactly (0x41-0x5A are
// valid trail bytes). The sign is that of the first differing (folded) unsigned byte. Null sorts
// before any text, and two nulls are equal.
int CompareNoCase(const char* a, const char* b);
int CompareNoCaseN(const char* a, const char* b, size_t n);

// The form CompareNoCase compares: the single-byte ASCII letters in lower case, double-byte
// characters as they are. Two texts compare equal exactly when their folded forms are equal,
// and the folded form of a text begins with the folded form of each of its prefixes, so
// folded names can be kept sorted and looked up by prefix.
std::string FoldNoCase(const std::string& text);

// text with every single-byte from replaced by to; a from byte that is the trail byte of a
// double-byte character (0x5C in "ソ") stays.
std::string ReplaceSeparators(std::string text, char from, char to);

}  // namespace plat
