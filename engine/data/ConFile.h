// CConFile, the handle of a plain game-data file, and CDecFile, the handle of one resource
// archive entry whose bytes are deciphered while they are read. Both are windows onto a disk
// file: [base, base + size) of its bytes, 0 and the whole length for a plain file.
//
// Positions reported by Seek are absolute positions in the disk file; GetPosition and GetLength
// are relative to the window. The position never leaves the window: a seek to a target before
// its start or past its end stops at that start or end, so a read can never deliver bytes of a
// neighbouring archive entry. Windows end below 4 GiB - 1, which keeps kSeekFailed apart from
// every real position.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/data/ArchiveCipher.h"
#include "engine/data/GameFile.h"
#include "foundation/String.h"

namespace kuv {

class CConFile : public IFile {
public:
    // Seek's answer for an unknown origin or a closed handle; the position is then left where it
    // was. (Position 0 is a real position of a plain file, so 0 cannot
    // stand for failure.)
    static constexpr uint32_t kSeekFailed = UINT32_MAX;
    // The first position a window may not reach.
    static constexpr uint64_t kWindowLimit = UINT32_MAX;

    CConFile() = default;
    CConFile(const CConFile&) = delete;
    CConFile& operator=(const CConFile&) = delete;
    ~CConFile() override;

    // Opens a whole plain file (base 0, size = its length), positioned at its start. flags are
    // CFileCtrl's open flags: with kOpenReadWrite the file is opened for update and unbuffered,
    // so Write reports what reached the system; otherwise for reading. False, with errno telling
    // why, when the file cannot be opened or is too long for a window (EFBIG).
    bool Open(const char* path, uint32_t flags);
    // Opens the window [base, base + size) of a disk file, positioned at base. False when the
    // file cannot be opened or the window does not lie inside it (errno EINVAL).
    bool Open(const char* path, uint32_t flags, uint32_t base, uint32_t size);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }

    // Origins 0 current, 1 end (base + size + offset), 2 beginning (base + offset). The target
    // is clamped to the window. Returns the new absolute position, kSeekFailed for any other
    // origin or a closed handle (the position does not move). The stream itself moves on the
    // next transfer.
    uint32_t Seek(int32_t offset, int origin) override;
    // Reads min(count, size - position) bytes; 0 at or past the end, for a null buffer or a
    // closed handle.
    uint32_t Read(void* buffer, uint32_t count) override;
    // Writes at the position and returns the number of bytes the system took (0 for a handle
    // opened for reading). A whole plain file grows when written past its end; any other window
    // is never written beyond its end.
    uint32_t Write(const void* buffer, uint32_t count) override;
    uint32_t GetPosition() override;
    uint32_t GetLength() override;
    // The name given by the opener ("" before one is set).
    const char* GetFileName() override;
    virtual void SetFileName(const char* name);

    // The disk path that was opened.
    const char* GetPath() const;

protected:
    // Absolute position in the disk file of the next byte read.
    uint64_t GetAbsolutePosition() const { return m_position; }

private:
    enum class LastTransfer { None, Read, Write };
    bool OpenStream(const char* path, uint32_t flags);
    // Moves the stream to the position when it stands elsewhere or changes direction (an update
    // stream needs a seek between a read and a following write, and back).
    bool PrepareTransfer(LastTransfer next);
    // Reads count bytes at the position straight from the stream; the count read.
    size_t ReadStream(void* buffer, size_t count);
    uint64_t WindowEnd() const { return static_cast<uint64_t>(m_base) + m_size; }

    // The stream itself is unbuffered, so large reads go from the system straight into the
    // caller's buffer (at any alignment); small reads are served from a read-ahead block that
    // never reaches past the window.
    static constexpr uint32_t kReadAheadSize = 8192;

    FILE* m_file = nullptr;
    org::CString m_path;
    org::CString m_name;
    uint32_t m_base = 0;
    uint32_t m_size = 0;
    uint64_t m_position = 0;
    uint64_t m_streamPosition = 0;   // where the stream stands
    bool m_writable = false;
    bool m_growable = false;   // the window is the whole file, so writes may extend it
    LastTransfer m_last = LastTransfer::None;
    std::unique_ptr<uint8_t[]> m_readAhead;
    uint64_t m_readAheadStart = 0;
    uint32_t m_readAheadLength = 0;
};

class CDecFile : public CConFile {
public:
    // Reads as CConFile does and deciphers the bytes by their absolute position, so reads of any
    // sizes in any order give the same plain bytes. 0 for a null buffer or a count of 0.
    uint32_t Read(void* buffer, uint32_t count) override;
    // Stores the 8-byte mixed key of the archive; false (key unchanged) for any other length.
    bool SetKey(const uint8_t* key, uint32_t length);
    // The name the entry would have if the archive were unpacked ("" before one is set).
    const char* GetFileName() override;
    void SetFileName(const char* name) override;

private:
    ArchiveKey m_key;
    org::CString m_virtualName;
};

}  // namespace kuv
