// org::CArchiveFile: an org::IArchive over a game-data file handle (kuv::IFile), which may be a
// plain file or an entry of a resource archive. The handle is not owned. It lives beside the
// engine's file access because it depends on that interface.
#pragma once

#include "engine/GameFile.h"
#include "foundation/Archive.h"

namespace org {

// Without a handle every operation gives 0 and IsEOF is true; with one, IsEOF is false even at
// the handle's end (readers compare counts instead).
class CArchiveFile : public IArchive {
public:
    explicit CArchiveFile(kuv::IFile* file) : m_file(file) {}

    // Origins 0, 1, 2 go to the handle; any other origin seeks nothing. The result is the position.
    uint32_t Seek(int32_t offset, int origin) override;
    uint32_t GetPosition() const override;
    uint32_t Read(void* destination, uint32_t count) override;
    uint32_t Write(const void* source, uint32_t count) override;
    bool IsEOF() const override;
    uint32_t GetLength() const override;

private:
    kuv::IFile* m_file;
};

}  // namespace org
