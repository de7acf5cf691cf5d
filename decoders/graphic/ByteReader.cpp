/*
 * Reads little-endian header fields through Take, which checks the bytes left before it advances
 * the position. Seek sets the position under a check of its own. Both keep m_pos at or below
 * m_size, and the subtraction in Take depends on that. Nothing here sets m_ok back to true, so one
 * failure makes the later calls fail too.
 */
#include "decoders/graphic/ByteReader.h"

#include <cstring>

namespace grpdec {

bool CByteReader::Take(uint64_t count, const uint8_t*& bytes)
{
    // Written as a comparison against what is left, so a huge count cannot wrap around.
    if (!m_ok || count > m_size - m_pos) {
        m_ok = false;
        return false;
    }
    bytes = m_data + m_pos;
    m_pos += count;
    return true;
}

bool CByteReader::Seek(uint64_t offset)
{
    if (!m_ok || offset > m_size) {
        m_ok = false;
        return false;
    }
    m_pos = offset;
    return true;
}

bool CByteReader::Skip(uint64_t count)
{
    const uint8_t* ignored;
    return Take(count, ignored);
}

uint8_t CByteReader::U8()
{
    const uint8_t* b;
    return Take(1, b) ? b[0] : 0;
}

uint16_t CByteReader::U16()
{
    const uint8_t* b;
    return Take(2, b) ? static_cast<uint16_t>(b[0] | (b[1] << 8)) : 0;
}

uint32_t CByteReader::U32()
{
    const uint8_t* b;
    if (!Take(4, b)) return 0;
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

int32_t CByteReader::I32()
{
    // Two's complement by value, without relying on an implementation-defined conversion.
    const uint32_t u = U32();
    // For 0xFFFFFFFE, ~u is 1 and the result is -1 - 1 = -2. For 0x80000000 it is -2147483647 - 1,
    // which reaches INT32_MIN without overflow.
    return u <= 0x7FFFFFFFu ? static_cast<int32_t>(u)
                            : -static_cast<int32_t>(~u) - 1;
}

bool CByteReader::Expect(const void* signature, size_t count)
{
    const uint64_t start = m_pos;
    const uint8_t* b;
    if (!Take(count, b)) return false;
    if (std::memcmp(b, signature, count) != 0) {
        // Take has already moved past the bytes, so the position is put back to where the
        // signature was expected.
        m_pos = start;
        m_ok = false;
        return false;
    }
    return true;
}

}  // namespace grpdec
