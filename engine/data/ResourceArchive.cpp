#include "engine/data/ResourceArchive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/ErrLog.h"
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
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
        if (c != static_cast<uint8_t>(kMagic[i])) return false;
    }
    return true;
}

// Bytes of name before the extension of its last path component (the whole length when it has
// none). Walks by character so a trail byte is never taken for '\' or '.'.
size_t StemLength(const char* name)
{
    size_t componentStart = 0;
    size_t lastDot = std::string::npos;
    const char* p = name;
    while (*p != '\0') {
        const char* next = plat::NextChar(p);
        if (next == p + 1) {
            if (*p == '\\' || *p == '/') {
                componentStart = static_cast<size_t>(next - name);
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

// name is zero-terminated. A request without extension compares with the name's stem.
bool NameMatches(const char* name, const char* request, size_t requestLength, bool requestHasExt)
{
    if (requestHasExt) return plat::CompareNoCase(name, request) == 0;
    const size_t stem = StemLength(name);
    return stem == requestLength && plat::CompareNoCaseN(name, request, stem) == 0;
}

class CStdioArchiveSource : public IArchiveSource {
public:
    explicit CStdioArchiveSource(FILE* file) : m_file(file) {}

    bool GetSize(uint64_t& size) override
    {
        if (fseeko(m_file, 0, SEEK_END) != 0) return false;
        const off_t end = ftello(m_file);
        if (end < 0) return false;
        size = static_cast<uint64_t>(end);
        return true;
    }

    bool ReadAt(uint64_t offset, void* buffer, size_t count) override
    {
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
    if (m_bytes == nullptr && m_length != 0) return false;
    size = m_length;
    return true;
}

bool CMemoryArchiveSource::ReadAt(uint64_t offset, void* buffer, size_t count)
{
    if (m_bytes == nullptr || offset > m_length || count > m_length - offset) return false;
    std::memcpy(buffer, static_cast<const uint8_t*>(m_bytes) + offset, count);
    return true;
}

EArchiveLookup LookUpArchiveEntry(IArchiveSource& source, const char* request,
                                  ArchiveEntryWindow& window)
{
    if (request == nullptr) {
        WriteErrLog("OpenArchiveEntry(){ pRequest == NULL }\n");
        return EArchiveLookup::kNotFound;
    }
    uint64_t fileSize = 0;
    if (!source.GetSize(fileSize)) {
        WriteErrLog("OpenArchiveEntry(){ GetSize() == false }\n");
        return EArchiveLookup::kMalformed;
    }
    uint8_t head[kArchiveCipherStart + kArchiveHeaderSize];
    if (fileSize < sizeof head || !source.ReadAt(0, head, sizeof head)) {
        WriteErrLog("OpenArchiveEntry(){ size(%llu) < header end(%u) }\n",
                    static_cast<unsigned long long>(fileSize), static_cast<unsigned>(sizeof head));
        return EArchiveLookup::kMalformed;
    }
    const ArchiveKey key = MixArchiveKey(head + kArchiveKeyOffset);
    uint8_t* header = head + kArchiveCipherStart;
    DecipherArchiveBytes(header, kArchiveHeaderSize, kArchiveCipherStart, key);
    if (!IsArchiveMagic(header)) {
        WriteErrLog("OpenArchiveEntry(){ magic != ARCHIVE }\n");
        return EArchiveLookup::kMalformed;
    }

    const uint32_t count = ReadU32(header + kArchiveCountField);
    const uint64_t tableStart = kArchiveCipherStart + static_cast<uint64_t>(ReadU32(header + kArchiveTableOffsetField));
    const uint64_t tableBytes = static_cast<uint64_t>(count) * kArchiveEntrySize;
    if (tableStart > fileSize || tableBytes > fileSize - tableStart) {
        WriteErrLog("OpenArchiveEntry(){ table(%llu + %u x %u) > size(%llu) }\n",
                    static_cast<unsigned long long>(tableStart), count, kArchiveEntrySize,
                    static_cast<unsigned long long>(fileSize));
        return EArchiveLookup::kMalformed;
    }

    const size_t requestLength = std::strlen(request);
    const bool requestHasExt = StemLength(request) != requestLength;
    std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[kEntriesPerChunk * kArchiveEntrySize]);
    if (!chunk) {
        WriteErrLog("OpenArchiveEntry(){ table buffer == NULL }\n");
        return EArchiveLookup::kMalformed;
    }

    bool reportedUnterminated = false;
    for (uint32_t first = 0; first < count; first += kEntriesPerChunk) {
        const uint32_t entries = std::min<uint32_t>(kEntriesPerChunk, count - first);
        const uint64_t chunkOffset = tableStart + static_cast<uint64_t>(first) * kArchiveEntrySize;
        const size_t chunkBytes = static_cast<size_t>(entries) * kArchiveEntrySize;
        if (!source.ReadAt(chunkOffset, chunk.get(), chunkBytes)) {
            WriteErrLog("OpenArchiveEntry(){ table read failed at entry %u }\n", first);
            return EArchiveLookup::kMalformed;
        }
        DecipherArchiveBytes(chunk.get(), chunkBytes, chunkOffset, key);

        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* entry = chunk.get() + static_cast<size_t>(i) * kArchiveEntrySize;
            const char* name = reinterpret_cast<const char*>(entry + kArchiveNameOffset);
            if (std::memchr(name, '\0', kArchiveNameField) == nullptr) {
                // One line per lookup is enough to point at the damaged table.
                if (!reportedUnterminated) {
                    WriteErrLog("OpenArchiveEntry(){ entry %u name has no terminator }\n", first + i);
                    reportedUnterminated = true;
                }
                continue;
            }
            if (!NameMatches(name, request, requestLength, requestHasExt)) continue;

            const uint32_t dataSize = ReadU32(entry + kArchiveDataSizeField);
            if (dataSize == 0) return EArchiveLookup::kAbsent;
            const uint64_t dataStart = kArchiveCipherStart + static_cast<uint64_t>(ReadU32(entry + kArchiveDataOffsetField));
            const uint64_t dataEnd = dataStart + dataSize;
            if (dataEnd > fileSize || dataEnd >= CConFile::kWindowLimit) {
                WriteErrLog("OpenArchiveEntry(){ entry %u data(%llu + %u) > size(%llu) }\n",
                            first + i, static_cast<unsigned long long>(dataStart), dataSize,
                            static_cast<unsigned long long>(fileSize));
                return EArchiveLookup::kMalformed;
            }
            window.base = static_cast<uint32_t>(dataStart);
            window.size = dataSize;
            window.key = key;
            return EArchiveLookup::kFound;
        }
    }
    return EArchiveLookup::kNotFound;
}

CDecFile* OpenArchiveEntry(const char* archivePath, const char* request)
{
    if (archivePath == nullptr || request == nullptr) {
        WriteErrLog("OpenArchiveEntry(){ pArchive == NULL || pRequest == NULL }\n");
        return nullptr;
    }
    ArchiveEntryWindow window;
    {
        std::unique_ptr<FILE, FileCloser> archive(plat::OpenFile(archivePath, "rb"));
        if (!archive) {
            WriteErrLog("OpenArchiveEntry(){ fopen(%s) == NULL }\n", archivePath);
            return nullptr;
        }
        CStdioArchiveSource source(archive.get());
        if (LookUpArchiveEntry(source, request, window) != EArchiveLookup::kFound) return nullptr;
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
    file->SetKey(window.key.bytes, kArchiveKeyLength);
    const org::PathParts parts = org::SplitPath(archivePath);
    const std::string virtualName = parts.drive + parts.dir + parts.fname + "\\" + request;
    file->SetFileName(virtualName.c_str());
    return file.release();
}

}  // namespace kuv
