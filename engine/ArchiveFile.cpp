/*
 * Passes archive calls on to the handle given at construction; without one, each call that yields
 * a count, length or position answers 0.
 */
#include "engine/ArchiveFile.h"

namespace org {

uint32_t CArchiveFile::Seek(int32_t offset, int origin)
{
    if (m_file == nullptr) return 0;
    if (origin == kSeekCurrent || origin == kSeekEnd || origin == kSeekBegin) {
        m_file->Seek(offset, origin);
    }
    // The result of the handle's own seek is dropped, so a failed seek shows only as an unexpected
    // position.
    return GetPosition();
}

uint32_t CArchiveFile::GetPosition() const
{
    return m_file == nullptr ? 0 : m_file->GetPosition();
}

uint32_t CArchiveFile::Read(void* destination, uint32_t count)
{
    return m_file == nullptr ? 0 : m_file->Read(destination, count);
}

uint32_t CArchiveFile::Write(const void* source, uint32_t count)
{
    return m_file == nullptr ? 0 : m_file->Write(source, count);
}

bool CArchiveFile::IsEOF() const
{
    return m_file == nullptr;
}

uint32_t CArchiveFile::GetLength() const
{
    return m_file == nullptr ? 0 : m_file->GetLength();
}

}  // namespace org
