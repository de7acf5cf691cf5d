// org::IArchive: a byte stream with a position, and its implementations over a memory block
// (org::CArchiveBuffer) and over an org::CFile (org::CArchiveFile2). org::CArchive owns one stream
// and names it. Ini and text files and the save data are read and written through these; values
// go in as raw little-endian integers and byte blocks.
//
// Seek origins are those of foundation/File.h: 0 current, 1 end, 2 beginning.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/File.h"
#include "foundation/String.h"

namespace org {

class IArchive {
public:
    virtual ~IArchive() = default;
    // The position afterwards; 0 when refused.
    virtual uint32_t Seek(int32_t offset, int origin) = 0;
    virtual uint32_t GetPosition() const = 0;
    // Bytes transferred; a short count is the only sign of the end or of a failure.
    virtual uint32_t Read(void* destination, uint32_t count) = 0;
    virtual uint32_t Write(const void* source, uint32_t count) = 0;
    virtual bool IsEOF() const = 0;
    virtual uint32_t GetLength() const = 0;
};

// A stream over a caller's block of fixed size; the block is neither owned nor grown. The offset
// always stays inside [0, length], so a stream at its end can still seek back and report where it
// is. A stream made over a const block refuses to write.
class CArchiveBuffer : public IArchive {
public:
    CArchiveBuffer(void* block, uint32_t length);
    CArchiveBuffer(const void* block, uint32_t length);

    // Origins 0, 1, 2 move to the target clamped to the block; any other origin stays put.
    uint32_t Seek(int32_t offset, int origin) override;
    uint32_t GetPosition() const override;
    // 0 at the end, for a null block or a null destination / source.
    uint32_t Read(void* destination, uint32_t count) override;
    uint32_t Write(const void* source, uint32_t count) override;
    // True at the end and for a null block.
    bool IsEOF() const override;
    uint32_t GetLength() const override;   // 0 for a null block

private:
    const char* m_begin;
    char* m_writable;   // m_begin when writing is allowed, else null
    uint32_t m_length;
    uint32_t m_offset = 0;
};

// A stream over a block it owns and grows on writes past the end: files that are built in memory
// and then written in one piece. Seeking clamps to the bytes written so far.
class CArchiveMemory : public IArchive {
public:
    uint32_t Seek(int32_t offset, int origin) override;
    uint32_t GetPosition() const override { return m_offset; }
    uint32_t Read(void* destination, uint32_t count) override;
    // Overwrites from the position and grows as needed; 0 when the total would pass 4 GiB - 1.
    uint32_t Write(const void* source, uint32_t count) override;
    bool IsEOF() const override { return m_offset >= m_bytes.size(); }
    uint32_t GetLength() const override { return static_cast<uint32_t>(m_bytes.size()); }

    const std::string& GetBytes() const { return m_bytes; }

private:
    std::string m_bytes;
    uint32_t m_offset = 0;
};

// A stream over a file object that is not owned: an org::CFile here, the engine's game-data
// handle in engine/ArchiveFile.h. Access says how the file reports its position and length.
// Without a file every operation gives 0 and IsEOF is true; IsEOF does not test the position
// (readers compare counts instead).
template <typename File, typename Access>
class CFileArchive : public IArchive {
public:
    explicit CFileArchive(File* file) : m_file(file) {}

    // Origins 0, 1, 2 go to the file; any other origin seeks nothing. The result is the position.
    uint32_t Seek(int32_t offset, int origin) override
    {
        if (m_file == nullptr) return 0;
        if (origin == kSeekCurrent || origin == kSeekEnd || origin == kSeekBegin) {
            m_file->Seek(offset, origin);
        }
        return GetPosition();
    }
    uint32_t GetPosition() const override { return m_file == nullptr ? 0 : Access::Position(*m_file); }
    uint32_t Read(void* destination, uint32_t count) override
    {
        return m_file == nullptr ? 0 : m_file->Read(destination, count);
    }
    uint32_t Write(const void* source, uint32_t count) override
    {
        return m_file == nullptr ? 0 : m_file->Write(source, count);
    }
    bool IsEOF() const override { return m_file == nullptr; }
    uint32_t GetLength() const override { return m_file == nullptr ? 0 : Access::Length(*m_file); }

private:
    File* m_file;
};

struct CFileAccess {
    static uint32_t Position(CFile& file) { return file.Tell(); }
    static uint32_t Length(CFile& file) { return file.GetSize(); }   // the size kept since open
};

// A stream over an org::CFile.
class CArchiveFile2 : public CFileArchive<CFile, CFileAccess> {
public:
    using CFileArchive::CFileArchive;
};

class CArchive {
public:
    CArchive() = default;
    CArchive(std::unique_ptr<IArchive> stream, const char* name);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    virtual ~CArchive();

    // Replaces (and deletes) the stream held so far.
    void Attach(std::unique_ptr<IArchive> stream);
    // Deletes the stream and forgets it; the name stays.
    void Close();

    IArchive* GetStream() const { return m_stream.get(); }
    IArchive* operator->() const { return m_stream.get(); }
    const CString& GetName() const { return m_name; }
    // A null name leaves the archive unnamed.
    void SetName(const char* name);

private:
    std::unique_ptr<IArchive> m_stream;
    CString m_name;
};

}  // namespace org
