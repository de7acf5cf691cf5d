/*
 * Puts zero-terminated text on top of CBuffer: an incoming text is measured, then passed on with
 * its length. Two lengths are in play, the stored GetLength and the strlen up to the first zero
 * byte, and they differ when the buffer holds a zero byte inside. Ordering against a char pointer
 * uses strcmp, while comparison with another buffer is left to CBuffer.
 */
#include "foundation/String.h"

#include <cstring>

#include "platform/Sjis.h"

namespace org {

namespace {

// Lengths of texts handed to a CString must fit its 32-bit length field.
bool TextLength(const char* text, uint32_t& length)
{
    const size_t n = std::strlen(text);
    if (n >= UINT32_MAX) return false;
    length = static_cast<uint32_t>(n);
    return true;
}

}  // namespace

char* CString::GetBuf() const
{
    return GetBuffer();
}

bool CString::SetString(const char* text)
{
    uint32_t length = 0;
    if (text == nullptr || !TextLength(text, length)) return false;
    return Set(text, length);
}

int CString::GetStrLength() const
{
    const char* data = GetBuffer();
    return data == nullptr ? 0 : static_cast<int>(std::strlen(data));
}

int CString::FindString(const char* text, uint32_t start) const
{
    const char* data = GetBuffer();
    uint32_t textLength = 0;
    if (text == nullptr || data == nullptr || !TextLength(text, textLength) || textLength == 0) {
        return -1;
    }
    const uint32_t length = GetLength();
    // The sum is made in 64 bits because it could wrap in 32: start 4294967295 plus 2 would become
    // 1. Passing this check also keeps length - textLength below from going under zero.
    if (uint64_t{length} < uint64_t{start} + textLength) return -1;
    uint32_t p = start;
    while (p <= length - textLength) {
        if (data[p] == text[0] && std::memcmp(data + p, text, textLength) == 0) {
            return static_cast<int>(p);
        }
        // Stepping by whole characters keeps a trail byte from matching: a search for a backslash
        // (5C) passes over the pair 83 5C. This holds only if start is itself a character
        // boundary.
        p += static_cast<uint32_t>(plat::CharSize(data, p, length));
    }
    return -1;
}

bool CString::IsEqual(const char* text) const
{
    if (text == nullptr) return false;
    const char* data = GetBuffer();
    if (text == data) return true;
    if (data == nullptr) return false;
    // The stored length counts zero bytes inside, so a buffer of "ab", a zero byte and "cd"
    // (length 5) does not equal "ab" (length 2).
    if (std::strlen(text) != GetLength()) return false;
    return std::memcmp(data, text, GetLength()) == 0;
}

int CString::ReplaceString(const char* pattern, const char* replacement)
{
    uint32_t patternLength = 0;
    uint32_t replacementLength = 0;
    if (pattern == nullptr || replacement == nullptr || !TextLength(pattern, patternLength) ||
        !TextLength(replacement, replacementLength)) {
        return 0;
    }
    return Replace(pattern, patternLength, replacement, replacementLength);
}

CString CString::Right(uint32_t n) const
{
    return CString(CBuffer::Right(n));
}

CString CString::Left(uint32_t n) const
{
    return CString(CBuffer::Left(n));
}

CString& CString::Assign(const char* text)
{
    // The result is dropped, so a caller that must know whether the text was taken should use
    // SetString.
    SetString(text);
    return *this;
}

CString& CString::Append(const char* text)
{
    if (text == nullptr) return *this;
    // The copy keeps the bytes available even if text points into this string's own buffer, which
    // may move as it grows.
    CString piece;
    if (piece.SetString(text)) CBuffer::Append(piece);
    return *this;
}

CString& CString::operator+=(const CBuffer& other)
{
    CBuffer::Append(other);
    return *this;
}

bool CString::NotEqual(const char* text) const
{
    return !IsEqual(text);
}

bool CString::operator!=(const CString& other) const
{
    return !CBuffer::IsEqual(other.GetBuffer(), other.GetLength());
}

bool CString::Equal(const char* text) const
{
    return IsEqual(text);
}

int CString::CompareText(const char* text) const
{
    const char* data = GetBuffer();
    // strcmp compares bytes as unsigned, so double-byte characters sort after ASCII. A null string
    // gives 0 against "" here, although IsEqual calls the two different.
    return std::strcmp(data != nullptr ? data : "", text != nullptr ? text : "");
}

bool CString::Less(const char* text) const
{
    return CompareText(text) < 0;
}

bool CString::IsLess(const CBuffer& other) const
{
    return CompareBytes(other) < 0;
}

bool CString::Greater(const char* text) const
{
    return CompareText(text) > 0;
}

bool CString::IsGreater(const CBuffer& other) const
{
    return CompareBytes(other) > 0;
}

bool CString::LessEqual(const char* text) const
{
    return CompareText(text) <= 0;
}

bool CString::operator<=(const CString& other) const
{
    return !CBuffer::operator>(other);
}

bool CString::GreaterEqual(const char* text) const
{
    return CompareText(text) >= 0;
}

bool CString::operator>=(const CString& other) const
{
    return !CBuffer::operator<(other);
}

}  // namespace org
