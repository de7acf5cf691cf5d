// Resource archives (".dat"): a read-only bundle of game-data files. Layout (integers unsigned
// 32-bit little-endian; everything from offset 14 on is enciphered, see ArchiveCipher.h):
//
//   offset 3, 8 bytes     the archive's own key, plain
//   offset 14, 36 bytes   header: "ARCHIVE" (ASCII case ignored) at 0, table offset at 16,
//                         entry count at 32
//   14 + table offset     count entries of 276 bytes: name at 1 (263 bytes, zero-terminated,
//                         may hold a relative path with '\'), data offset at 264, data size at
//                         268 (0 marks the entry as absent)
//   14 + data offset      the entry's data
//
// Everything read from an archive is checked before use, in 64-bit arithmetic: the header must
// be there, the table must lie inside the file, an entry name must end within its field, and the
// data of the entry that is handed out must lie inside the file. Each refusal writes one line to
// the error log. The table is parsed from any byte source (IArchiveSource), so a memory image
// is parsed by exactly the code that reads files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/data/ArchiveCipher.h"

namespace kuv {

class CDecFile;

constexpr uint32_t kArchiveKeyOffset = 3;
constexpr uint32_t kArchiveHeaderSize = 36;
constexpr uint32_t kArchiveMagicLength = 7;
constexpr uint32_t kArchiveTableOffsetField = 16;
constexpr uint32_t kArchiveCountField = 32;
constexpr uint32_t kArchiveEntrySize = 276;
constexpr uint32_t kArchiveNameOffset = 1;
constexpr uint32_t kArchiveNameField = 263;
constexpr uint32_t kArchiveDataOffsetField = 264;
constexpr uint32_t kArchiveDataSizeField = 268;

// Random access to the bytes of one archive.
class IArchiveSource {
public:
    virtual ~IArchiveSource() = default;
    // Size in bytes; false when it cannot be told.
    virtual bool GetSize(uint64_t& size) = 0;
    // Exactly count bytes from offset; false when they cannot all be read.
    virtual bool ReadAt(uint64_t offset, void* buffer, size_t count) = 0;
};

// An archive held in memory (not owned).
class CMemoryArchiveSource : public IArchiveSource {
public:
    CMemoryArchiveSource(const void* bytes, size_t length) : m_bytes(bytes), m_length(length) {}
    bool GetSize(uint64_t& size) override;
    bool ReadAt(uint64_t offset, void* buffer, size_t count) override;

private:
    const void* m_bytes;
    size_t m_length;
};

enum class EArchiveLookup {
    kFound,       // the window holds the entry's data
    kAbsent,      // the first entry of that name has data size 0: later ones are not looked at
    kNotFound,    // no entry of that name
    kMalformed,   // the archive cannot be used (logged)
};

struct ArchiveEntryWindow {
    uint32_t base = 0;   // absolute file offset of the entry's data
    uint32_t size = 0;
    ArchiveKey key;      // the archive's mixed key
};

// Looks request up in the archive's table. An entry matches when its name equals the request
// ignoring ASCII case; a request without extension (in its last path component) is compared
// with the entry name less its own extension. The first matching entry decides. An entry
// whose data lies outside the file, or would end at or past 4 GiB - 1, is refused (kMalformed),
// never handed out. Entry names without a terminator within their field never match.
EArchiveLookup LookUpArchiveEntry(IArchiveSource& source, const char* request,
                                  ArchiveEntryWindow& window);

// The pieces of that lookup, shared by the walk above and the kept index (ArchiveIndex.h), so
// both read, check and decide alike.

// Where an archive's table lies, read from its checked header.
struct ArchiveTable {
    uint64_t fileSize = 0;
    ArchiveKey key;
    uint32_t count = 0;
    uint64_t start = 0;   // absolute file offset of entry 0
};

// One entry of the table, deciphered.
struct ArchiveTableEntry {
    uint32_t index = 0;
    const char* name = nullptr;   // null when the name has no terminator within its field
    uint32_t dataOffset = 0;      // as stored: relative to the cipher start
    uint32_t dataSize = 0;
};

// Reads and checks the header; false, with one log line, when the archive cannot be used.
bool ReadArchiveTable(IArchiveSource& source, ArchiveTable& table);
// Calls visit for each entry in table order until it returns false; the table is read and
// deciphered part by part. False, with a log line, when a part cannot be read.
bool VisitArchiveEntries(IArchiveSource& source, const ArchiveTable& table,
                         const std::function<bool(const ArchiveTableEntry&)>& visit);
// What the first entry matching a request gives: kAbsent for data size 0, kMalformed (logged)
// for data outside the file, otherwise kFound with the entry's window.
EArchiveLookup TakeArchiveEntry(const ArchiveTable& table, const ArchiveTableEntry& entry,
                                ArchiveEntryWindow& window);
// The log line of a lookup that passed an entry whose name has no terminator.
void LogUnterminatedArchiveName(uint32_t index);
// Bytes of name before the extension of its last path component (the whole length when it has
// none); a request without extension is compared with this much of each entry name.
size_t ArchiveNameStemLength(const char* name);

// Opens the entry request of the archive at archivePath (a logical name) as a handle that
// deciphers while reading, positioned at the entry's start. Its name is the path the entry would
// have if the archive were unpacked into a folder of its own title: for "...\GRP.dat" and the
// request "bg01", "...\GRP\bg01" (the request as given). Null when the archive cannot be opened,
// is malformed, holds no such entry or holds it as absent.
CDecFile* OpenArchiveEntry(const char* archivePath, const char* request);

}  // namespace kuv
