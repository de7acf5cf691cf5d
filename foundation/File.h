// org::IFile, a file opened by name with a mode, and org::CFile, the front object that picks an
// implementation from the file-kind table. The one kind is org::CFile_LibC over a runtime-library
// stream. Names are logical CP932 names ('\' separators) and reach the host through plat.
//
// Positions and sizes are 32-bit: a file larger than 4 GiB - 1 is refused at open, and no seek or
// write may move past that limit, so a size can never wrap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "foundation/String.h"

namespace org {

// Seek origins shared by every stream and file class (kuv::IFile included).
constexpr int kSeekCurrent = 0;
constexpr int kSeekEnd = 1;
constexpr int kSeekBegin = 2;

// Open modes, all binary: read; write (created or truncated); read and write (created or
// truncated). Any other value fails.
constexpr int kOpenRead = 1;
constexpr int kOpenWrite = 2;
constexpr int kOpenReadWrite = 4;

class IFile {
public:
    virtual ~IFile() = default;
    virtual bool Open(const char* name, int mode) = 0;
    virtual void Close() = 0;
    // New position, 0 on failure (the position is then left as it was).
    virtual uint32_t Seek(int32_t offset, int origin) = 0;
    virtual uint32_t Read(void* destination, uint32_t count) = 0;
    virtual uint32_t Write(const void* source, uint32_t count) = 0;
    virtual uint32_t Tell() const = 0;
    // The runtime library's flush result: 0 on success.
    virtual int Flush() = 0;
    virtual uint32_t GetSize() const = 0;
    // The name given to Open (null before the first successful open).
    virtual const char* GetFileName() const = 0;
};

class CFile_LibC : public IFile {
public:
    CFile_LibC() = default;
    CFile_LibC(const CFile_LibC&) = delete;
    CFile_LibC& operator=(const CFile_LibC&) = delete;
    ~CFile_LibC() override;

    // Closes a stream still open first. False for a null name, an unknown mode, a file the host
    // refuses, or a file whose size does not fit 32 bits.
    bool Open(const char* name, int mode) override;
    // Closing a closed file does nothing.
    void Close() override;
    // Origins 0, 1, 2; any other origin, a target before the start or past 4 GiB - 1 fails.
    uint32_t Seek(int32_t offset, int origin) override;
    uint32_t Read(void* destination, uint32_t count) override;
    // Never writes past 4 GiB - 1 (the count is cut there). Keeps GetSize up to date.
    uint32_t Write(const void* source, uint32_t count) override;
    uint32_t Tell() const override;
    int Flush() override;   // -1 when closed
    // The size measured at open, grown by writes that extend the file; 0 when closed.
    uint32_t GetSize() const override;
    const char* GetFileName() const override;
    // Size of a stream by seeking to its end and back; 0 for a null stream, a failed seek or a
    // size that does not fit 32 bits.
    virtual uint32_t GetFileSize(FILE* stream) const;

private:
    // A stream open for update needs a seek between a read and a following write (and back).
    enum class LastTransfer { None, Read, Write };
    void PrepareTransfer(LastTransfer next);

    FILE* m_stream = nullptr;
    uint32_t m_size = 0;
    LastTransfer m_last = LastTransfer::None;
    CString m_path;
};

// One entry of the file-kind table. CanOpen is a cheap test that must not create, truncate or
// otherwise touch the file: the real Open reports whether the file can be had.
struct FILE_KIND {
    bool (*CanOpen)(const char* name, int mode);
    std::unique_ptr<IFile> (*Create)();   // a new, unopened implementation
};

// The table CFile::Open walks from its first entry; the first kind whose CanOpen passes wins.
extern const FILE_KIND g_FileKinds[];
extern const size_t g_FileKindCount;

class CFile {
public:
    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // Closes first. False for a null name, when no kind accepts the name and mode, or when the
    // chosen kind's open fails (the CFile is then closed).
    virtual bool Open(const char* name, int mode);
    virtual void Close();
    // Forwarded to the implementation; 0 (null for the name, -1 for Flush) while closed.
    virtual uint32_t Seek(int32_t offset, int origin);
    virtual uint32_t Read(void* destination, uint32_t count);
    virtual uint32_t Write(const void* source, uint32_t count);
    virtual uint32_t Tell() const;
    virtual int Flush();
    virtual uint32_t GetSize() const;
    virtual const char* GetFileName() const;

    bool IsOpen() const { return m_impl != nullptr; }

private:
    std::unique_ptr<IFile> m_impl;
};

}  // namespace org
