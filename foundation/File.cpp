/*
 * Gives files 32-bit positions and sizes on top of the C library's streams. CFile::Open walks the
 * kind table, creates the chosen implementation and opens it, and the other CFile calls are
 * forwarded to that object until Close destroys it. CFile_LibC does the real work: it measures the
 * size at open, keeps it current as writes extend the file, and remembers the direction of the
 * last transfer so that reads and writes can alternate on one stream.
 */
#include "foundation/File.h"

#include <sys/types.h>

#include "platform/HostPath.h"

namespace org {

namespace {

constexpr uint64_t kMaxPosition = UINT32_MAX;

// Binary open strings without line-end translation; null for an unknown mode.
const char* OpenString(int mode)
{
    switch (mode) {
    case kOpenRead: return "rb";
    case kOpenWrite: return "wb";
    case kOpenReadWrite: return "w+b";
    default: return nullptr;
    }
}

// The runtime library's position, or -1 when it cannot be had.
int64_t StreamPosition(FILE* stream)
{
    const off_t position = ftello(stream);
    return position < 0 ? -1 : static_cast<int64_t>(position);
}

// Size of the stream, leaving its position where it was. False when a seek fails.
bool MeasureSize(FILE* stream, uint64_t& size)
{
    if (stream == nullptr) return false;
    const off_t saved = ftello(stream);
    if (saved < 0) return false;
    bool ok = fseeko(stream, 0, SEEK_SET) == 0;
    const off_t start = ok ? ftello(stream) : -1;
    ok = ok && start >= 0 && fseeko(stream, 0, SEEK_END) == 0;
    const off_t end = ok ? ftello(stream) : -1;
    // The position is put back even when an earlier seek failed. A failed restore counts as a
    // failure too, since the caller would go on from the wrong place.
    const bool restored = fseeko(stream, saved, SEEK_SET) == 0;
    if (!ok || end < start || !restored) return false;
    size = static_cast<uint64_t>(end - start);
    return true;
}

// The libc kind's test only checks what can be known without touching the file: a name and a
// mode it knows. Opening here would create or truncate the file before the real open.
bool LibCCanOpen(const char* name, int mode)
{
    return name != nullptr && OpenString(mode) != nullptr;
}

std::unique_ptr<IFile> LibCCreate()
{
    return std::make_unique<CFile_LibC>();
}

}  // namespace

// Order matters: CFile::Open commits to the first entry that accepts the name and mode.
const FILE_KIND g_FileKinds[] = {
    {LibCCanOpen, LibCCreate},
};
const size_t g_FileKindCount = sizeof(g_FileKinds) / sizeof(g_FileKinds[0]);

// ---- CFile_LibC ----

CFile_LibC::~CFile_LibC()
{
    Close();
}

bool CFile_LibC::Open(const char* name, int mode)
{
    Close();
    const char* openString = OpenString(mode);
    if (name == nullptr || openString == nullptr) return false;
    FILE* stream = plat::OpenFile(name, openString);
    if (stream == nullptr) return false;
    uint64_t size = 0;
    // The stream stays in a local until its size is accepted, so it must be closed here by hand;
    // the members still describe a closed file.
    if (!MeasureSize(stream, size) || size > kMaxPosition) {
        std::fclose(stream);
        return false;
    }
    m_stream = stream;
    m_size = static_cast<uint32_t>(size);
    m_last = LastTransfer::None;
    // Close leaves the path alone, so this object still reports the last name it opened after it
    // is closed or a later open fails.
    m_path.SetString(name);
    return true;
}

void CFile_LibC::Close()
{
    if (m_stream != nullptr) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    m_size = 0;
    m_last = LastTransfer::None;
}

uint32_t CFile_LibC::Seek(int32_t offset, int origin)
{
    if (m_stream == nullptr) return 0;
    int whence = 0;
    switch (origin) {
    case kSeekCurrent: whence = SEEK_CUR; break;
    case kSeekEnd: whence = SEEK_END; break;
    case kSeekBegin: whence = SEEK_SET; break;
    default: return 0;
    }
    // Remembered so that a seek that lands too far can be undone. From 4,294,967,290 an offset of
    // 10 succeeds in the library but ends past 4,294,967,295, and the stream is moved back.
    const int64_t before = StreamPosition(m_stream);
    if (before < 0) return 0;
    if (fseeko(m_stream, static_cast<off_t>(offset), whence) != 0) return 0;
    // A successful seek already separates reads from writes, so the next transfer needs no extra
    // one.
    m_last = LastTransfer::None;
    const int64_t after = StreamPosition(m_stream);
    if (after < 0 || static_cast<uint64_t>(after) > kMaxPosition) {
        // Beyond what a 32-bit position can name: back to where we were.
        fseeko(m_stream, static_cast<off_t>(before), SEEK_SET);
        // Seeking to the start also returns 0, so the value alone does not tell success from
        // failure.
        return 0;
    }
    return static_cast<uint32_t>(after);
}

void CFile_LibC::PrepareTransfer(LastTransfer next)
{
    // C requires a positioning call when an update stream changes from writing to reading, or back
    // before end of file. A seek by 0 meets that without moving.
    if (m_last != LastTransfer::None && m_last != next) fseeko(m_stream, 0, SEEK_CUR);
    m_last = next;
}

uint32_t CFile_LibC::Read(void* destination, uint32_t count)
{
    if (m_stream == nullptr || destination == nullptr || count == 0) return 0;
    PrepareTransfer(LastTransfer::Read);
    return static_cast<uint32_t>(std::fread(destination, 1, count, m_stream));
}

uint32_t CFile_LibC::Write(const void* source, uint32_t count)
{
    if (m_stream == nullptr || source == nullptr || count == 0) return 0;
    const int64_t position = StreamPosition(m_stream);
    if (position < 0 || static_cast<uint64_t>(position) >= kMaxPosition) return 0;
    // At position 4,294,967,290 there is room for 5 bytes, so a request for 8 is cut to 5.
    const uint64_t room = kMaxPosition - static_cast<uint64_t>(position);
    if (count > room) count = static_cast<uint32_t>(room);
    PrepareTransfer(LastTransfer::Write);
    const size_t written = std::fwrite(source, 1, count, m_stream);
    // Counts the bytes really written, so a short write does not inflate the size. In a 100-byte
    // file, 20 bytes written at 90 raise the size to 110, while 20 written at 10 leave it at 100.
    const uint64_t end = static_cast<uint64_t>(position) + written;
    if (end > m_size) m_size = static_cast<uint32_t>(end);
    return static_cast<uint32_t>(written);
}

uint32_t CFile_LibC::Tell() const
{
    if (m_stream == nullptr) return 0;
    const int64_t position = StreamPosition(m_stream);
    if (position < 0) return 0;
    return static_cast<uint64_t>(position) > kMaxPosition ? UINT32_MAX
                                                          : static_cast<uint32_t>(position);
}

int CFile_LibC::Flush()
{
    return m_stream == nullptr ? -1 : std::fflush(m_stream);
}

uint32_t CFile_LibC::GetSize() const
{
    return m_size;
}

const char* CFile_LibC::GetFileName() const
{
    return m_path.GetBuffer();
}

uint32_t CFile_LibC::GetFileSize(FILE* stream) const
{
    uint64_t size = 0;
    if (!MeasureSize(stream, size) || size > kMaxPosition) return 0;
    return static_cast<uint32_t>(size);
}

// ---- CFile ----

CFile::~CFile()
{
    Close();
}

bool CFile::Open(const char* name, int mode)
{
    Close();
    if (name == nullptr) return false;
    for (size_t i = 0; i < g_FileKindCount; ++i) {
        const FILE_KIND& kind = g_FileKinds[i];
        if (!kind.CanOpen(name, mode)) continue;
        std::unique_ptr<IFile> impl = kind.Create();
        // Once a kind has accepted the file, its failure is final and later entries are not tried.
        // The new object is destroyed on return and m_impl stays null.
        if (impl == nullptr || !impl->Open(name, mode)) return false;
        m_impl = std::move(impl);
        return true;
    }
    return false;
}

void CFile::Close()
{
    if (m_impl == nullptr) return;
    m_impl->Close();
    m_impl.reset();
}

uint32_t CFile::Seek(int32_t offset, int origin)
{
    return m_impl ? m_impl->Seek(offset, origin) : 0;
}

uint32_t CFile::Read(void* destination, uint32_t count)
{
    return m_impl ? m_impl->Read(destination, count) : 0;
}

uint32_t CFile::Write(const void* source, uint32_t count)
{
    return m_impl ? m_impl->Write(source, count) : 0;
}

uint32_t CFile::Tell() const
{
    return m_impl ? m_impl->Tell() : 0;
}

int CFile::Flush()
{
    // A closed file has nothing it could have flushed: report failure, as the stream class does.
    return m_impl ? m_impl->Flush() : -1;
}

uint32_t CFile::GetSize() const
{
    return m_impl ? m_impl->GetSize() : 0;
}

const char* CFile::GetFileName() const
{
    // The name goes with the implementation, so a closed CFile returns null although CFile_LibC
    // itself keeps its path.
    return m_impl ? m_impl->GetFileName() : nullptr;
}

}  // namespace org
