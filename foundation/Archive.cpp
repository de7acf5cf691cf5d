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

uint32_t CArchiveBuffer::Seek(int32_t offset, int origin)
{
    int64_t base = 0;
    switch (origin) {
    case kSeekCurrent: base = m_offset; break;
    case kSeekEnd: base = m_length; break;
    case kSeekBegin: base = 0; break;
    default: return m_offset;
    }
    const int64_t target = std::clamp<int64_t>(base + offset, 0, m_length);
    m_offset = static_cast<uint32_t>(target);
    return m_offset;
}

uint32_t CArchiveBuffer::GetPosition() const
{
    return m_offset;
}

uint32_t CArchiveBuffer::Read(void* destination, uint32_t count)
{
    if (destination == nullptr || IsEOF()) return 0;
    const uint32_t n = std::min(count, m_length - m_offset);
    std::memcpy(destination, m_begin + m_offset, n);
    m_offset += n;
    return n;
}

uint32_t CArchiveBuffer::Write(const void* source, uint32_t count)
{
    if (source == nullptr || m_writable == nullptr || IsEOF()) return 0;
    const uint32_t n = std::min(count, m_length - m_offset);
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

}  // namespace org
