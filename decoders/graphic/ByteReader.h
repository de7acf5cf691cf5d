// A bounds-checked reader of little-endian values from a block of bytes, for file headers.
// A read or seek past the end fails, yields 0 and leaves the reader failed, so a parser can read
// a whole header and check Ok() once; nothing is ever read outside the block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grpdec {

class CByteReader {
public:
    CByteReader(const void* data, uint64_t size)
        : m_data(static_cast<const uint8_t*>(data)), m_size(data != nullptr ? size : 0) {}

    bool Ok() const { return m_ok; }
    uint64_t Position() const { return m_pos; }
    uint64_t Size() const { return m_size; }
    // Bytes left after the position (0 once failed).
    uint64_t Remaining() const { return m_ok ? m_size - m_pos : 0; }

    // Moves to an absolute offset; an offset past the end fails (the end itself is allowed).
    bool Seek(uint64_t offset);
    bool Skip(uint64_t count);

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32();
    // Compares the next bytes with a signature and moves past them when they match. A mismatch
    // fails the reader.
    bool Expect(const void* signature, size_t count);

private:
    bool Take(uint64_t count, const uint8_t*& bytes);

    const uint8_t* m_data;
    uint64_t m_size;
    uint64_t m_pos = 0;
    bool m_ok = true;
};

}  // namespace grpdec
