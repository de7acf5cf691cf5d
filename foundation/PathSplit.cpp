/*
 * Splits paths into parts and finds or removes backslashes. The scans step with plat::NextChar,
 * because the second byte of a double-byte character can equal a backslash and must not count as
 * one.
 */
#include "foundation/PathSplit.h"

#include <cstring>

#include "platform/Sjis.h"

namespace org {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

PathParts SplitPath(const char* path)
{
    PathParts parts;
    if (path == nullptr) return parts;

    const char* p = path;
    if (IsAsciiLetter(p[0]) && p[1] == ':') {
        parts.drive.assign(p, 2);
        p += 2;
    }

    const char* name = p;
    for (const char* q = p; *q != '\0'; q = plat::NextChar(q)) {
        if (IsSeparator(*q)) name = q + 1;
    }
    // The directory keeps its last separator: "C:\a\b.txt" gives "C:", "\a\", "b" and ".txt".
    parts.dir.assign(p, name);

    const char* end = name + std::strlen(name);
    const char* dot = end;
    for (const char* q = name; *q != '\0'; q = plat::NextChar(q)) {
        // The last dot wins: "a.b.c" splits into "a.b" and ".c".
        if (*q == '.') dot = q;
    }
    parts.fname.assign(name, dot);
    parts.ext.assign(dot, end);
    return parts;
}

bool EndsWithBackslash(const char* text, size_t len)
{
    const ptrdiff_t last = plat::LastCharOffset(text, len);
    // A double-byte last character starts at len - 2, so its second byte is not mistaken for a
    // backslash.
    return last >= 0 && static_cast<size_t>(last) == len - 1 && text[last] == '\\';
}

void RemoveTrailingBackslash(std::string& text)
{
    if (EndsWithBackslash(text.data(), text.size())) text.pop_back();
}

size_t FindLastBackslash(const std::string& text)
{
    size_t found = std::string::npos;
    for (const char* q = text.c_str(); *q != '\0'; q = plat::NextChar(q)) {
        if (*q == '\\') found = static_cast<size_t>(q - text.c_str());
    }
    return found;
}

}  // namespace org
