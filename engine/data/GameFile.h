// kuv::IFile: the handle of one game-data file, a plain file or a deciphered archive entry.
// Handles are opened and closed by the file access layer.
#pragma once

#include <cstdint>

namespace kuv {

class IFile {
public:
    virtual ~IFile() = default;
    // Origins: 0 current, 1 end, 2 beginning. Returns the new position in the underlying disk
    // file; an unknown origin moves nothing and returns a failure value of the implementation
    // (CConFile::kSeekFailed).
    virtual uint32_t Seek(int32_t offset, int origin) = 0;
    virtual uint32_t SeekToBegin() { return Seek(0, 2); }
    virtual uint32_t SeekToEnd() { return Seek(0, 1); }
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
    // Position and size relative to the file's window (an archive entry is a window).
    virtual uint32_t GetPosition() = 0;
    virtual uint32_t GetLength() = 0;
    virtual const char* GetFileName() = 0;
};

}  // namespace kuv
