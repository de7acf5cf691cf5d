/*
 * Owns one heap block per object and builds a new one for new contents instead of resizing. Set,
 * Append and Alloc take their memory from AllocateBlock, and the editing methods rest on them:
 * Replace and Delete assemble a result in temporary buffers, then copy or swap it in. There are
 * two distinct empty states: null, with no block at all, and a zero-length block that holds just
 * its terminator. A null block goes with length 0, so the pointer and the length have to change
 * together.
 */
#include "foundation/Buffer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace org {

namespace {

// A block of length + 1 zero bytes, or null when it cannot be had. The terminator must fit the
// 32-bit length field's range, so UINT32_MAX itself is refused.
char* AllocateBlock(uint64_t length)
{
    // The 64-bit parameter lets Append pass a sum that has not wrapped: 3,000,000,000 +
    // 2,000,000,000 arrives as 5,000,000,000 and is refused, where 32 bits would have given
    // 705,032,704.
    if (length >= UINT32_MAX) return nullptr;
    // calloc clears the extra byte too, so callers copy their bytes and need not write a
    // terminator.
    return static_cast<char*>(std::calloc(static_cast<size_t>(length) + 1, 1));
}

thread_local char t_spareAt = 0;
thread_local char t_spareNegative = 0;

}  // namespace

CBuffer::CBuffer(const CBuffer& other)
{
    // Without this test a copy of a null buffer would become a zero-length block, since Set
    // allocates even for length 0.
    if (!other.IsNull()) Set(other.m_data, other.m_length);
}

CBuffer::CBuffer(CBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_length(std::exchange(other.m_length, 0))
{
}

CBuffer& CBuffer::operator=(const CBuffer& other)
{
    if (this != &other) {
        // Unlike Copy, which turns a zero-length source into null, assignment gives the target a
        // zero-length block of its own.
        if (other.IsNull()) {
            Free();
        } else {
            Set(other.m_data, other.m_length);
        }
    }
    return *this;
}

CBuffer& CBuffer::operator=(CBuffer&& other) noexcept
{
    if (this != &other) {
        std::free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_length = std::exchange(other.m_length, 0);
    }
    return *this;
}

CBuffer::~CBuffer()
{
    std::free(m_data);
}

bool CBuffer::Alloc(uint32_t length)
{
    Free();
    m_data = AllocateBlock(length);
    if (m_data == nullptr) return false;
    m_length = length;
    return true;
}

void CBuffer::Free()
{
    std::free(m_data);
    // Clearing the pointer lets a second Free or the destructor follow without releasing the block
    // twice.
    Reset();
}

char* CBuffer::GetBuffer() const
{
    return m_data;
}

bool CBuffer::Set(const void* source, uint32_t length)
{
    // Copy into a new block before letting the old one go: the source may be our own bytes.
    char* block = AllocateBlock(length);
    if (block == nullptr) {
        // A failed Set drops the old contents as well, so false means a null buffer, as with
        // Alloc. Append keeps what it had.
        Free();
        return false;
    }
    // A null source is accepted and leaves the new block filled with zeros.
    if (length > 0 && source != nullptr) std::memcpy(block, source, length);
    std::free(m_data);
    m_data = block;
    m_length = length;
    return true;
}

uint32_t CBuffer::GetLength() const
{
    return m_length;
}

void CBuffer::Swap(CBuffer& other)
{
    std::swap(m_data, other.m_data);
    std::swap(m_length, other.m_length);
}

bool CBuffer::IsNull() const
{
    return m_data == nullptr;
}

void CBuffer::Fill(uint8_t value)
{
    if (m_data != nullptr) std::memset(m_data, value, m_length);
}

void CBuffer::ReplaceByte(uint8_t from, uint8_t to)
{
    if (m_data == nullptr) return;
    for (uint32_t i = 0; i < m_length; ++i) {
        if (static_cast<uint8_t>(m_data[i]) == from) m_data[i] = static_cast<char>(to);
    }
}

int CBuffer::Find(const void* pattern, uint32_t patternLength, uint32_t start) const
{
    if (pattern == nullptr || patternLength == 0 || m_data == nullptr) return -1;
    // The 64-bit sum cannot wrap, and passing this test guarantees that m_length - patternLength
    // in the loop does not go below zero. With length 5 and a 2-byte pattern the last offset tried
    // is 3.
    if (uint64_t{m_length} < uint64_t{start} + patternLength) return -1;
    const char* bytes = static_cast<const char*>(pattern);
    for (uint32_t p = start; p <= m_length - patternLength; ++p) {
        if (m_data[p] == bytes[0] && std::memcmp(m_data + p, bytes, patternLength) == 0) {
            return static_cast<int>(p);
        }
    }
    return -1;
}

bool CBuffer::IsEqual(const void* bytes, uint32_t length) const
{
    // Two null buffers meet here and are equal, while a null buffer and a zero-length block fail
    // the next test and are not.
    if (bytes == m_data) return true;
    if (bytes == nullptr || m_data == nullptr || length != m_length) return false;
    return std::memcmp(m_data, bytes, length) == 0;
}

int CBuffer::Replace(const void* pattern, uint32_t patternLength, const void* replacement,
                     uint32_t replacementLength)
{
    if (pattern == nullptr || patternLength == 0 || m_data == nullptr) return 0;
    int match = Find(pattern, patternLength, 0);
    if (match < 0) return 0;

    CBuffer result;
    CBuffer piece;
    uint32_t readPosition = 0;
    int replaced = 0;
    while (match >= 0 && readPosition < m_length) {
        // Replacing X by YY in aXbX appends a and YY, then b and YY, which gives aYYbYY and
        // returns 2. The search runs over the old bytes, so a replacement that contains the
        // pattern is not replaced again.
        const uint32_t at = static_cast<uint32_t>(match);
        piece.Set(m_data + readPosition, at - readPosition);
        result.Append(piece);
        piece.Set(replacement, replacement != nullptr ? replacementLength : 0);
        result.Append(piece);
        readPosition = at + patternLength;
        replaced += static_cast<int>(patternLength);
        match = Find(pattern, patternLength, readPosition);
    }
    piece.Set(m_data + readPosition, m_length - readPosition);
    result.Append(piece);
    // Copy makes an empty result null, so replacing the entire contents with nothing leaves no
    // block.
    Copy(result);
    return replaced;
}

CBuffer CBuffer::Right(uint32_t n) const
{
    CBuffer result;
    // Too large an n gives a null buffer here, whereas Left cuts it to the length: on three bytes,
    // Right(5) is null and Left(5) is all three.
    if (m_data != nullptr && n <= m_length) result.Set(m_data + (m_length - n), n);
    return result;
}

CBuffer CBuffer::Left(uint32_t n) const
{
    CBuffer result;
    if (m_data != nullptr) result.Set(m_data, n < m_length ? n : m_length);
    return result;
}

uint32_t CBuffer::Delete(uint32_t position, uint32_t count)
{
    const uint64_t end = uint64_t{position} + count;
    // Deleting 3 bytes at position 2 from 10 gives end 5 and tail 5, so the result is Left(2) plus
    // Right(5), 7 bytes. When the range reaches past the end the tail is 0 and everything from
    // position on goes.
    const uint32_t tail = m_length >= end ? static_cast<uint32_t>(m_length - end) : 0;
    CBuffer result = Left(position);
    result.Append(Right(tail));
    Swap(result);
    return m_length;
}

char* CBuffer::GetAt(uint32_t index) const
{
    if (m_data == nullptr || index > m_length) {
        t_spareAt = 0;
        return &t_spareAt;
    }
    return m_data + index;
}

char* CBuffer::GetAtSafe(int index) const
{
    if (index < 0) {
        t_spareNegative = 0;
        return &t_spareNegative;
    }
    return GetAt(static_cast<uint32_t>(index));
}

CBuffer& CBuffer::Copy(const CBuffer& other)
{
    if (other.m_data == nullptr || other.m_length == 0) {
        Free();
    } else if (&other != this) {
        Set(other.m_data, other.m_length);
    }
    return *this;
}

CBuffer& CBuffer::Append(const CBuffer& other)
{
    // Copy's rule applies to a null target: appending a zero-length block leaves it null.
    if (m_data == nullptr) return Copy(other);
    const uint64_t total = uint64_t{m_length} + other.m_length;
    char* block = AllocateBlock(total);
    if (block == nullptr) return *this;
    std::memcpy(block, m_data, m_length);
    if (other.m_data != nullptr) std::memcpy(block + m_length, other.m_data, other.m_length);
    // The old block may be freed only after both copies, because other can be this same buffer.
    std::free(m_data);
    m_data = block;
    m_length = static_cast<uint32_t>(total);
    return *this;
}

bool CBuffer::operator!=(const CBuffer& other) const
{
    return !IsEqual(other.m_data, other.m_length);
}

bool CBuffer::operator==(const CBuffer& other) const
{
    return IsEqual(other.m_data, other.m_length);
}

// Ordering rule kept from the original library: a longer other buffer is neither less nor
// greater. Otherwise this buffer's bytes are compared with the other's bytes including its
// terminator. We never read past that terminator: when all of those bytes are equal and this
// buffer is longer still, it sorts after the other.
int CBuffer::CompareBytes(const CBuffer& other) const
{
    // This makes the order one-sided: abc > ab is true, yet ab < abc is false. For such a pair
    // both <= and >= hold, as they are negations of > and <.
    if (other.m_length > m_length) return 0;
    static const char kEmpty[1] = {0};
    const char* mine = m_data != nullptr ? m_data : kEmpty;
    const char* theirs = other.m_data != nullptr ? other.m_data : kEmpty;
    const uint64_t compared = m_length < uint64_t{other.m_length} + 1 ? m_length
                                                                       : uint64_t{other.m_length} + 1;
    for (uint64_t i = 0; i < compared; ++i) {
        const auto a = static_cast<uint8_t>(mine[i]);
        const auto b = static_cast<uint8_t>(theirs[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return compared < m_length ? 1 : 0;
}

bool CBuffer::operator<(const CBuffer& other) const
{
    return CompareBytes(other) < 0;
}

bool CBuffer::operator>(const CBuffer& other) const
{
    return CompareBytes(other) > 0;
}

bool CBuffer::operator<=(const CBuffer& other) const
{
    return !(*this > other);
}

bool CBuffer::operator>=(const CBuffer& other) const
{
    return !(*this < other);
}

void CBuffer::Reset()
{
    m_data = nullptr;
    m_length = 0;
}

}  // namespace org
