// CBinary: walks zero-terminated Shift-JIS text character by character and line by line, as the
// profile reader and the script decoder need it. Only a CR immediately followed by LF ends a
// line; a CR or LF on its own is ordinary text. No instances: every member is static.
#pragma once

class CBinary {
public:
    CBinary() = delete;

    // Start of the next character: p + 2 after a lead byte, p + 1 otherwise; a lead byte right
    // before the terminating zero steps by 1, so the walk never passes the terminator. Null for
    // null.
    static const char* NextChar(const char* p);
    static char* NextChar(char* p)
    {
        return const_cast<char*>(NextChar(static_cast<const char*>(p)));
    }

    // Position after the first CR LF at or after p (found character by character, so a CR that
    // is a trail byte does not count); null when the terminating zero comes first, or for null.
    static const char* NextLine(const char* p);
    static char* NextLine(char* p)
    {
        return const_cast<char*>(NextLine(static_cast<const char*>(p)));
    }

    // First byte among the first count bytes of text that is neither a space nor a tab; count -1
    // means the whole text. Null for a null text, when all of them are blanks, when the first
    // other byte is the terminating zero, or for any other negative count. Never reads past the
    // terminator.
    static const char* SkipBlank(const char* text, int count);
    static char* SkipBlank(char* text, int count)
    {
        return const_cast<char*>(SkipBlank(static_cast<const char*>(text), count));
    }

    // p is not null and starts with CR LF.
    static bool IsCRLF(const char* p);
    // p is not null and the byte at p is a space or a tab.
    static bool IsBlank(const char* p);
};
