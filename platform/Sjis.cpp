#include "platform/Sjis.h"

namespace plat {

bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool IsTrailByte(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

size_t CharSize(const char* text, size_t i, size_t length)
{
    const bool pair = i + 1 < length && IsLeadByte(static_cast<unsigned char>(text[i])) &&
                      IsTrailByte(static_cast<unsigned char>(text[i + 1]));
    return pair ? 2 : 1;
}

const char* NextChar(const char* p)
{
    if (p == nullptr) return nullptr;
    // The zero ends the text, so the pair test may look at p[1] whenever p[0] is no zero.
    if (p[0] != '\0' && CharSize(p, 0, 2) == 2) return p + 2;
    return p + 1;
}

ptrdiff_t LastCharOffset(const char* text, size_t len)
{
    if (text == nullptr || len == 0) return -1;
    size_t i = 0;
    size_t last = 0;
    while (i < len) {
        last = i;
        // Same stepping rule as NextChar, bounded by len: a lead byte as the final byte (or
        // before a byte that cannot follow it) stands alone.
        i += CharSize(text, i, len);
    }
    return static_cast<ptrdiff_t>(last);
}

namespace {

unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Both strings are walked in step: while their prefixes compare equal they agree on which
// bytes are trail bytes, because a lead byte only ever equals the same lead byte.
int Compare(const char* a, const char* b, size_t n)
{
    if (a == nullptr || b == nullptr) {
        if (a == b) return 0;
        return a == nullptr ? -1 : 1;
    }
    bool trail = false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (!trail) {
            ca = FoldAscii(ca);
            cb = FoldAscii(cb);
        }
        if (ca != cb) return static_cast<int>(ca) - static_cast<int>(cb);
        if (ca == 0) return 0;
        trail = !trail && IsLeadByte(ca);
    }
    return 0;
}

}  // namespace

// The same walk as Compare: a byte after a lead byte is a trail byte and stays as it is.
std::string FoldNoCase(const std::string& text)
{
    std::string folded = text;
    bool trail = false;
    for (char& byte : folded) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (!trail) byte = static_cast<char>(FoldAscii(c));
        trail = !trail && IsLeadByte(c);
    }
    return folded;
}

int CompareNoCase(const char* a, const char* b)
{
    return Compare(a, b, static_cast<size_t>(-1));
}

int CompareNoCaseN(const char* a, const char* b, size_t n)
{
    return Compare(a, b, n);
}

std::string ReplaceSeparators(std::string text, char from, char to)
{
    const size_t length = text.size();
    for (size_t i = 0; i < length;) {
        const size_t size = CharSize(text.c_str(), i, length);
        if (size == 1 && text[i] == from) text[i] = to;
        i += size;
    }
    return text;
}

}  // namespace plat
