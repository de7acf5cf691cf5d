/*
 * Moves bytes between callers and a memory block, fixed or growing, with one offset shared by
 * reading and writing. Both kinds of stream seek through the same clamping helper, which keeps the
 * offset within the length. A transfer copies what fits, advances the offset and returns the
 * count, except that writes to the growing stream extend its block instead of being cut short. The
 * owning wrapper at the end only holds a stream and its name.
 */
#include "foundation/Archive.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace org {

// ---- CArchiveBuffer ----

CArchiveBuffer::CArchiveBuffer(void* block, uint32_t length)
    : m_begin(static_cast<const char*>(block)),
      m_writable(static_cast<char*>(block)),
      m_length(block == nullptr ? 0 : length)
{
}

CArchiveBuffer::CArchiveBuffer(const void* block, uint32_t length)
    : m_begin(static_cast<const char*>(block)),
      m_writable(nullptr),
      m_length(block == nullptr ? 0 : length)
{
}

namespace {

// The target of a seek within [0, length]; an unknown origin stays at current.
uint32_t ClampedSeek(int32_t offset, int origin, uint32_t current, uint32_t length)
{
    // 64-bit, so that base plus offset cannot wrap before the clamp: current 4 and offset -6 give
    // -2, which lands on 0.
    int64_t base = 0;
    switch (origin) {
    case kSeekCurrent: base = current; break;
    case kSeekEnd: base = length; break;
    case kSeekBegin: base = 0; break;
    default: return current;
    }
    return static_cast<uint32_t>(std::clamp<int64_t>(base + offset, 0, length));
}

}  // namespace

uint32_t CArchiveBuffer::Seek(int32_t offset, int origin)
{
    m_offset = ClampedSeek(offset, origin, m_offset, m_length);
    return m_offset;
}

uint32_t CArchiveBuffer::GetPosition() const
{
    return m_offset;
}

uint32_t CArchiveBuffer::Read(void* destination, uint32_t count)
{
    if (destination == nullptr || IsEOF()) return 0;
    // IsEOF was false, so m_offset is below m_length and the subtraction cannot wrap; length 10,
    // offset 8 and count 5 give 2.
    const uint32_t n = std::min(count, m_length - m_offset);
    std::memcpy(destination, m_begin + m_offset, n);
    m_offset += n;
    return n;
}

uint32_t CArchiveBuffer::Write(const void* source, uint32_t count)
{
    if (source == nullptr || m_writable == nullptr || IsEOF()) return 0;
    const uint32_t n = std::min(count, m_length - m_offset);
    // memmove, because the source may lie in this same block and overlap the target.
    std::memmove(m_writable + m_offset, source, n);
    m_offset += n;
    return n;
}

bool CArchiveBuffer::IsEOF() const
{
    return m_begin == nullptr || m_offset >= m_length;
}

uint32_t CArchiveBuffer::GetLength() const
{
    return m_length;
}

// ---- CArchive ----

CArchive::CArchive(std::unique_ptr<IArchive> stream, const char* name) : m_stream(std::move(stream))
{
    SetName(name);
}

CArchive::~CArchive() = default;

void CArchive::Attach(std::unique_ptr<IArchive> stream)
{
    m_stream = std::move(stream);
}

void CArchive::Close()
{
    m_stream.reset();
}

void CArchive::SetName(const char* name)
{
    if (name == nullptr) {
        m_name.Free();
    } else {
        m_name.SetString(name);
    }
}

uint32_t CArchiveMemory::Seek(int32_t offset, int origin)
{
    m_offset = ClampedSeek(offset, origin, m_offset, GetLength());
    return m_offset;
}

uint32_t CArchiveMemory::Read(void* destination, uint32_t count)
{
    if (destination == nullptr || m_offset >= m_bytes.size()) return 0;
    const uint32_t got = std::min<uint32_t>(count, GetLength() - m_offset);
    std::memcpy(destination, m_bytes.data() + m_offset, got);
    m_offset += got;
    return got;
}

uint32_t CArchiveMemory::Write(const void* source, uint32_t count)
{
    if (source == nullptr || count == 0) return 0;
    const uint64_t end = static_cast<uint64_t>(m_offset) + count;
    // Keeps the size within 32 bits, so the casts here and in GetLength lose nothing; a refused
    // write changes neither bytes nor offset.
    if (end > UINT32_MAX) return 0;
    // 10 bytes held, offset 8 and count 5 grow the block to 13; a write that ends inside keeps the
    // size.
    if (end > m_bytes.size()) m_bytes.resize(static_cast<size_t>(end));
    std::memcpy(m_bytes.data() + m_offset, source, count);
    m_offset = static_cast<uint32_t>(end);
    return count;
}

}  // namespace org
