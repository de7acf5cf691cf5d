/*
 * Scans zero-terminated text with stateless helpers that return pointers into the caller's buffer,
 * or null when nothing is found.
 */
#include "foundation/Binary.h"

#include <cstddef>
#include <cstdint>

#include "platform/Sjis.h"

const char* CBinary::NextChar(const char* p)
{
    return plat::NextChar(p);
}

const char* CBinary::NextLine(const char* p)
{
    if (p == nullptr) return nullptr;
    while (*p != '\0') {
        // A CR LF at the very end gives the address of the terminator, not null.
        if (IsCRLF(p)) return p + 2;
        p = NextChar(p);
    }
    return nullptr;
}

const char* CBinary::SkipBlank(const char* text, int count)
{
    if (text == nullptr || count < -1) return nullptr;
    // With count -1 the terminator alone bounds the scan; otherwise both do.
    const size_t limit = count == -1 ? SIZE_MAX : static_cast<size_t>(count);
    for (size_t i = 0; i < limit; ++i) {
        // Must precede the blank test: a terminator is not blank and would be returned as a find.
        if (text[i] == '\0') return nullptr;
        if (!IsBlank(text + i)) return text + i;
    }
    return nullptr;
}

bool CBinary::IsCRLF(const char* p)
{
    return p != nullptr && p[0] == '\r' && p[1] == '\n';
}

bool CBinary::IsBlank(const char* p)
{
    return p != nullptr && (*p == ' ' || *p == '\t');
}
