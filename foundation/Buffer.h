// org::CBuffer: an owning byte block of exact size. Every block carries one extra zero byte, so
// the contents can always be handed out as a C string. No spare capacity, no sharing: every
// change of length allocates a new block.
#pragma once

#include <cstdint>

namespace org {

class CBuffer {
public:
    CBuffer() = default;
    CBuffer(const CBuffer& other);
    CBuffer(CBuffer&& other) noexcept;
    CBuffer& operator=(const CBuffer& other);
    CBuffer& operator=(CBuffer&& other) noexcept;
    virtual ~CBuffer();

    // Frees, then allocates length + 1 zero bytes. False (buffer null) when that fails or the
    // length cannot be represented with its terminator.
    virtual bool Alloc(uint32_t length);
    virtual void Free();
    virtual char* GetBuffer() const;
    // Copies length bytes from source. The source may lie inside this buffer.
    virtual bool Set(const void* source, uint32_t length);
    virtual uint32_t GetLength() const;
    virtual void Swap(CBuffer& other);
    virtual bool IsNull() const;
    virtual void Fill(uint8_t value);
    virtual void ReplaceByte(uint8_t from, uint8_t to);
    // First offset at or after start where the pattern occurs, -1 when none (byte-wise).
    virtual int Find(const void* pattern, uint32_t patternLength, uint32_t start) const;
    virtual bool IsEqual(const void* bytes, uint32_t length) const;
    // Replaces every non-overlapping occurrence; returns occurrences x pattern length.
    virtual int Replace(const void* pattern, uint32_t patternLength, const void* replacement,
                        uint32_t replacementLength);
    // Not virtual: CString returns its own type from these.
    CBuffer Right(uint32_t n) const;
    CBuffer Left(uint32_t n) const;
    virtual uint32_t Delete(uint32_t position, uint32_t count);
    // Address of byte [index] for index <= length (length gives the terminator). Out of range, a
    // per-thread spare byte that is zeroed on every such call, so writes through it go nowhere.
    virtual char* GetAt(uint32_t index) const;
    virtual char* GetAtSafe(int index) const;
    // Becomes a copy of other; an empty or null other leaves this buffer null.
    virtual CBuffer& Copy(const CBuffer& other);
    // Appends other (which may be this buffer); unchanged when the allocation fails.
    virtual CBuffer& Append(const CBuffer& other);
    virtual bool operator!=(const CBuffer& other) const;
    virtual bool operator==(const CBuffer& other) const;
    // Byte-wise ordering: see Buffer.cpp for the exact rule.
    virtual bool operator<(const CBuffer& other) const;
    virtual bool operator>(const CBuffer& other) const;
    virtual bool operator<=(const CBuffer& other) const;
    virtual bool operator>=(const CBuffer& other) const;
    // Forgets the block without freeing it (the caller took ownership).
    virtual void Reset();

protected:
    // Negative when this sorts before other, positive after, 0 when neither.
    int CompareBytes(const CBuffer& other) const;

private:
    char* m_data = nullptr;
    uint32_t m_length = 0;
};

}  // namespace org
