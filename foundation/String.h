// org::CString: zero-terminated text operations on an org::CBuffer. Text is CP932; searches step
// over double-byte characters.
#pragma once

#include <string>

#include "foundation/Buffer.h"

namespace org {

class CString : public CBuffer {
public:
    CString() = default;
    CString(const CString& other) = default;
    CString(CString&& other) noexcept = default;
    explicit CString(const char* text) { SetString(text); }
    explicit CString(const CBuffer& other) : CBuffer(other) {}
    CString& operator=(const CString& other) = default;
    CString& operator=(CString&& other) noexcept = default;
    ~CString() override = default;

    using CBuffer::IsEqual;
    using CBuffer::Append;
    using CBuffer::operator==;
    using CBuffer::operator!=;
    using CBuffer::operator<;
    using CBuffer::operator>;
    using CBuffer::operator<=;
    using CBuffer::operator>=;

    virtual char* GetBuf() const;
    // False and no change for a null text.
    virtual bool SetString(const char* text);
    // Length up to the first zero byte; 0 for a null string.
    virtual int GetStrLength() const;
    // Position of text at or after start, never inside a double-byte character; -1 when none.
    virtual int FindString(const char* text, uint32_t start) const;
    virtual bool IsEqual(const char* text) const;
    virtual int ReplaceString(const char* pattern, const char* replacement);
    CString Right(uint32_t n) const;
    CString Left(uint32_t n) const;

    CString& operator=(const char* text) { return Assign(text); }
    virtual CString& Assign(const char* text);
    CString& operator+=(const char* text) { return Append(text); }
    virtual CString& Append(const char* text);
    virtual CString& operator+=(const CBuffer& other);

    bool operator!=(const char* text) const { return NotEqual(text); }
    virtual bool NotEqual(const char* text) const;
    virtual bool operator!=(const CString& other) const;
    bool operator==(const char* text) const { return Equal(text); }
    virtual bool Equal(const char* text) const;

    // strcmp-style comparisons with a text; a null string or null text reads as empty text.
    bool operator<(const char* text) const { return Less(text); }
    virtual bool Less(const char* text) const;
    virtual bool IsLess(const CBuffer& other) const;
    bool operator>(const char* text) const { return Greater(text); }
    virtual bool Greater(const char* text) const;
    virtual bool IsGreater(const CBuffer& other) const;
    bool operator<=(const char* text) const { return LessEqual(text); }
    virtual bool LessEqual(const char* text) const;
    virtual bool operator<=(const CString& other) const;
    bool operator>=(const char* text) const { return GreaterEqual(text); }
    virtual bool GreaterEqual(const char* text) const;
    virtual bool operator>=(const CString& other) const;

private:
    int CompareText(const char* text) const;
};

// The text up to the first zero byte as a std::string; empty for a null string.
inline std::string ToStdString(const CString& text)
{
    return text.IsNull() ? std::string() : std::string(text.GetBuf());
}

}  // namespace org
