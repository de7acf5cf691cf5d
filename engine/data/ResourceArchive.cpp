/*
 * Finds one named entry in an enciphered archive and hands it out as a reading handle.
 * OpenArchiveEntry wraps the opened file as a byte source, a lookup turns the request into a
 * window of offset, size and key, and a CDecFile then reopens the path on that window. The plain
 * lookup has a fixed order: the header yields the key and the table's place, the table is walked
 * chunk by chunk, and the first matching name settles the result. Stored offsets count from the
 * cipher start and are made absolute before they are used.
 */
#include "engine/data/ResourceArchive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/ErrLog.h"
#include "engine/data/ArchiveIndex.h"
#include "engine/data/ConFile.h"
#include "engine/data/FileCtrl.h"
#include "foundation/PathSplit.h"
#include "platform/HostPath.h"
#include "platform/Sjis.h"

namespace kuv {

namespace {

// Entries read and deciphered per step: the table is streamed, so a large count costs no large
// allocation and the walk stops reading at the first match.
constexpr uint32_t kEntriesPerChunk = 64;

// Built from single bytes, so neither the host's byte order nor the alignment of p matters: 14 01
// 00 00 (hex) gives 276.
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool IsArchiveMagic(const uint8_t* header)
{
    static const char kMagic[] = "ARCHIVE";
    for (uint32_t i = 0; i < kArchiveMagicLength; ++i) {
        uint8_t c = header[i];
        // Folds ASCII lower case by hand, so the locale has no say in what counts as the magic.
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
        if (c != static_cast<uint8_t>(kMagic[i])) return false;
    }
    return true;
}

}  // namespace

// Walks by character so a trail byte is never taken for '\' or '.'.
size_t ArchiveNameStemLength(const char* name)
{
    size_t componentStart = 0;
    size_t lastDot = std::string::npos;
    const char* p = name;
    while (*p != '\0') {
        const char* next = plat::NextChar(p);
        if (next == p + 1) {
            if (*p == '\\' || *p == '/') {
                componentStart = static_cast<size_t>(next - name);
                // A dot in a folder name is no extension: for "data.v2\bg01" the dot at 4 is
                // forgotten at the backslash and the whole length, 12, is returned.
                lastDot = std::string::npos;
            } else if (*p == '.') {
                lastDot = static_cast<size_t>(p - name);
            }
        }
        p = next;
    }
    const size_t length = static_cast<size_t>(p - name);
    return lastDot != std::string::npos && lastDot >= componentStart ? lastDot : length;
}

namespace {

// name is zero-terminated. A request without extension compares with the name's stem.
bool NameMatches(const char* name, const char* request, size_t requestLength, bool requestHasExt)
{
    if (requestHasExt) return plat::CompareNoCase(name, request) == 0;
    const size_t stem = ArchiveNameStemLength(name);
    // The lengths must agree first, or a request would match on a mere prefix: "bg0" (3) is turned
    // down against "bg01.bmp" (stem 4), while "bg01" matches it.
    return stem == requestLength && plat::CompareNoCaseN(name, request, stem) == 0;
}

// Borrows the FILE: whoever opened it closes it, and must keep it open as long as this source is
// used.
class CStdioArchiveSource : public IArchiveSource {
public:
    explicit CStdioArchiveSource(FILE* file) : m_file(file) {}

    bool GetSize(uint64_t& size) override
    {
        // Leaves the position at the end of the file; ReadAt seeks before each read, so the two
        // can be called in any order.
        if (fseeko(m_file, 0, SEEK_END) != 0) return false;
        const off_t end = ftello(m_file);
        if (end < 0) return false;
        size = static_cast<uint64_t>(end);
        return true;
    }

    bool ReadAt(uint64_t offset, void* buffer, size_t count) override
    {
        // A larger offset would turn negative in the cast to a signed off_t.
        if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
        if (fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
        return std::fread(buffer, 1, count, m_file) == count;
    }

private:
    FILE* m_file;
};

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

bool CMemoryArchiveSource::GetSize(uint64_t& size)
{
    // A null image of length 0 still reports size 0, which ReadArchiveTable then refuses as
    // shorter than the header.
    if (m_bytes == nullptr && m_length != 0) return false;
    size = m_length;
    return true;
}

bool CMemoryArchiveSource::ReadAt(uint64_t offset, void* buffer, size_t count)
{
    // The offset is tested first so that the subtraction cannot wrap, as offset + count could.
    // With length 100 and offset 90, a count of 20 exceeds the remaining 10 and is refused.
    if (m_bytes == nullptr || offset > m_length || count > m_length - offset) return false;
    std::memcpy(buffer, static_cast<const uint8_t*>(m_bytes) + offset, count);
    return true;
}

bool ReadArchiveTable(IArchiveSource& source, ArchiveTable& table)
{
    uint64_t fileSize = 0;
    if (!source.GetSize(fileSize)) {
        WriteErrLog("OpenArchiveEntry(){ GetSize() == false }\n");
        return false;
    }
    // One read covers both the plain key and the enciphered header: 14 + 36 = 50 bytes, which is
    // also the smallest file accepted.
    uint8_t head[kArchiveCipherStart + kArchiveHeaderSize];
    if (fileSize < sizeof head || !source.ReadAt(0, head, sizeof head)) {
        WriteErrLog("OpenArchiveEntry(){ size(%llu) < header end(%u) }\n",
                    static_cast<unsigned long long>(fileSize), static_cast<unsigned>(sizeof head));
        return false;
    }
    const ArchiveKey key = MixArchiveKey(head + kArchiveKeyOffset);
    uint8_t* header = head + kArchiveCipherStart;
    // The cipher is given the absolute file position of the bytes, here and for the table chunks;
    // a position relative to the buffer would not agree with it.
    DecipherArchiveBytes(header, kArchiveHeaderSize, kArchiveCipherStart, key);
    if (!IsArchiveMagic(header)) {
        WriteErrLog("OpenArchiveEntry(){ magic != ARCHIVE }\n");
        return false;
    }

    const uint32_t count = ReadU32(header + kArchiveCountField);
    // Widened before adding, so a stored offset near 4 GiB cannot wrap round to a small one that
    // would pass the check below.
    const uint64_t tableStart = kArchiveCipherStart + static_cast<uint64_t>(ReadU32(header + kArchiveTableOffsetField));
    const uint64_t tableBytes = static_cast<uint64_t>(count) * kArchiveEntrySize;
    // Here too the start is checked before the subtraction. In a file of 1000 bytes with the table
    // at 500, two entries need 552 bytes and only 500 remain, so the archive is refused. A count
    // of 0 passes and gives a table in which nothing is found.
    if (tableStart > fileSize || tableBytes > fileSize - tableStart) {
        WriteErrLog("OpenArchiveEntry(){ table(%llu + %u x %u) > size(%llu) }\n",
                    static_cast<unsigned long long>(tableStart), count, kArchiveEntrySize,
                    static_cast<unsigned long long>(fileSize));
        return false;
    }
    // Filled in only after every check has passed, so a refused archive leaves the caller's table
    // as it was.
    table.fileSize = fileSize;
    table.key = key;
    table.count = count;
    table.start = tableStart;
    return true;
}

bool VisitArchiveEntries(IArchiveSource& source, const ArchiveTable& table,
                         const std::function<bool(const ArchiveTableEntry&)>& visit)
{
    std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[kEntriesPerChunk * kArchiveEntrySize]);
    if (!chunk) {
        WriteErrLog("OpenArchiveEntry(){ table buffer == NULL }\n");
        return false;
    }
    for (uint32_t first = 0; first < table.count; first += kEntriesPerChunk) {
        // The last chunk may be short: 130 entries are read as 64, 64 and 2.
        const uint32_t entries = std::min<uint32_t>(kEntriesPerChunk, table.count - first);
        const uint64_t chunkOffset = table.start + static_cast<uint64_t>(first) * kArchiveEntrySize;
        const size_t chunkBytes = static_cast<size_t>(entries) * kArchiveEntrySize;
        if (!source.ReadAt(chunkOffset, chunk.get(), chunkBytes)) {
            WriteErrLog("OpenArchiveEntry(){ table read failed at entry %u }\n", first);
            return false;
        }
        DecipherArchiveBytes(chunk.get(), chunkBytes, chunkOffset, table.key);

        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* record = chunk.get() + static_cast<size_t>(i) * kArchiveEntrySize;
            const char* name = reinterpret_cast<const char*>(record + kArchiveNameOffset);
            ArchiveTableEntry entry;
            entry.index = first + i;
            // The name points into the chunk buffer, which the next chunk overwrites and the
            // return frees; a visitor that wants to keep it must copy it. The search for the
            // terminator stops at the field's 263 bytes.
            entry.name = std::memchr(name, '\0', kArchiveNameField) != nullptr ? name : nullptr;
            entry.dataOffset = ReadU32(record + kArchiveDataOffsetField);
            entry.dataSize = ReadU32(record + kArchiveDataSizeField);
            // A visitor that stops the walk has succeeded; false is kept for a failed allocation
            // or read.
            if (!visit(entry)) return true;
        }
    }
    return true;
}

void LogUnterminatedArchiveName(uint32_t index)
{
    WriteErrLog("OpenArchiveEntry(){ entry %u name has no terminator }\n", index);
}

EArchiveLookup TakeArchiveEntry(const ArchiveTable& table, const ArchiveTableEntry& entry,
                                ArchiveEntryWindow& window)
{
    // Tested before the range, so an absent entry may hold any offset without making the archive
    // malformed.
    if (entry.dataSize == 0) return EArchiveLookup::kAbsent;
    const uint64_t dataStart = kArchiveCipherStart + static_cast<uint64_t>(entry.dataOffset);
    const uint64_t dataEnd = dataStart + entry.dataSize;
    // The sum cannot overflow in 64 bits, and the window limit makes the narrowing of dataStart
    // below lossless. In a file of 1000 bytes, offset 900 with size 100 spans 914 to 1014 and is
    // refused.
    if (dataEnd > table.fileSize || dataEnd >= CConFile::kWindowLimit) {
        WriteErrLog("OpenArchiveEntry(){ entry %u data(%llu + %u) > size(%llu) }\n",
                    entry.index, static_cast<unsigned long long>(dataStart), entry.dataSize,
                    static_cast<unsigned long long>(table.fileSize));
        return EArchiveLookup::kMalformed;
    }
    window.base = static_cast<uint32_t>(dataStart);
    window.size = entry.dataSize;
    window.key = table.key;
    return EArchiveLookup::kFound;
}

EArchiveLookup LookUpArchiveEntry(IArchiveSource& source, const char* request,
                                  ArchiveEntryWindow& window)
{
    if (request == nullptr) {
        WriteErrLog("OpenArchiveEntry(){ pRequest == NULL }\n");
        return EArchiveLookup::kNotFound;
    }
    ArchiveTable table;
    if (!ReadArchiveTable(source, table)) return EArchiveLookup::kMalformed;

    const size_t requestLength = std::strlen(request);
    // A stem shorter than the request means that it has an extension. A trailing dot counts as
    // one: "bg01." has stem 4 and length 5, so it is compared in full.
    const bool requestHasExt = ArchiveNameStemLength(request) != requestLength;
    EArchiveLookup result = EArchiveLookup::kNotFound;
    bool reportedUnterminated = false;
    const bool read = VisitArchiveEntries(source, table, [&](const ArchiveTableEntry& entry) {
        if (entry.name == nullptr) {
            // One line per lookup is enough to point at the damaged table.
            if (!reportedUnterminated) LogUnterminatedArchiveName(entry.index);
            reportedUnterminated = true;
            return true;
        }
        if (!NameMatches(entry.name, request, requestLength, requestHasExt)) return true;
        // Whatever the first match gives is final, kAbsent and kMalformed included; returning
        // false ends the walk there.
        result = TakeArchiveEntry(table, entry, window);
        return false;
    });
    // A failed walk overrides the result, since an unread part of the table might have held the
    // name; kNotFound is reported only after a complete walk.
    return read ? result : EArchiveLookup::kMalformed;
}

CDecFile* OpenArchiveEntry(const char* archivePath, const char* request)
{
    if (archivePath == nullptr || request == nullptr) {
        WriteErrLog("OpenArchiveEntry(){ pArchive == NULL || pRequest == NULL }\n");
        return nullptr;
    }
    ArchiveEntryWindow window;
    {
        // The inner scope closes this handle before CDecFile opens the path again; only the window
        // outlives it.
        std::unique_ptr<FILE, FileCloser> archive(plat::OpenFile(archivePath, "rb"));
        if (!archive) {
            WriteErrLog("OpenArchiveEntry(){ fopen(%s) == NULL }\n", archivePath);
            return nullptr;
        }
        CStdioArchiveSource source(archive.get());
        // The clock before the stamp, as the kept index needs them (ArchiveIndex.h).
        const timespec clock = plat::StampClock();
        struct stat st;
        const EArchiveLookup found =
            fstat(fileno(archive.get()), &st) == 0
                ? LookUpKeptArchiveEntry(source, plat::StampOf(st), clock, request, window)
                : LookUpArchiveEntry(source, request, window);
        if (found != EArchiveLookup::kFound) return nullptr;
    }

    std::unique_ptr<CDecFile> file(new (std::nothrow) CDecFile);
    if (!file) {
        WriteErrLog("OpenArchiveEntry(){ new CDecFile == NULL }\n");
        return nullptr;
    }
    if (!file->Open(archivePath, CFileCtrl::kOpenRead | CFileCtrl::kShareDenyNone, window.base,
                    window.size)) {
        WriteErrLog("OpenArchiveEntry(){ %s reopen failed }\n", archivePath);
        return nullptr;
    }
    // The key is set before the handle leaves this function, so no caller gets one that still
    // lacks it.
    file->SetKey(window.key.bytes, kArchiveKeyLength);
    const org::PathParts parts = org::SplitPath(archivePath);
    const std::string virtualName = parts.drive + parts.dir + parts.fname + "\\" + request;
    file->SetFileName(virtualName.c_str());
    // Ownership passes to the caller; on the earlier returns the unique_ptr destroys the handle.
    return file.release();
}

}  // namespace kuv
