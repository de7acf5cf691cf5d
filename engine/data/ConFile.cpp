/*
 * Gives access to a window of a disk file through an unbuffered stdio stream and a read-ahead
 * block of its own. Two positions are tracked: m_position, where the caller stands, and
 * m_streamPosition, where the stream stands. Seek moves only the first; PrepareTransfer brings the
 * stream into line before bytes move. Small reads are copied from the block, large ones bypass it,
 * and a write discards it. CDecFile reads through the same path and then deciphers the caller's
 * copy with the key given to SetKey.
 */
#include "engine/data/ConFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "engine/data/FileCtrl.h"
#include "platform/HostPath.h"

namespace kuv {

namespace {

const char* TextOrEmpty(const org::CString& text)
{
    const char* buffer = text.GetBuf();
    return buffer == nullptr ? "" : buffer;
}

bool SeekTo(FILE* file, uint64_t position)
{
    return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
}

// Length of an open stream, or -1.
int64_t StreamLength(FILE* file)
{
    if (fseeko(file, 0, SEEK_END) != 0) return -1;
    const off_t length = ftello(file);
    // Rewinding leaves the stream at 0, which is what Open records in m_streamPosition.
    if (length < 0 || !SeekTo(file, 0)) return -1;
    return static_cast<int64_t>(length);
}

}  // namespace

CConFile::~CConFile()
{
    Close();
}

bool CConFile::OpenStream(const char* path, uint32_t flags)
{
    Close();
    if (path == nullptr) {
        errno = EINVAL;
        return false;
    }
    const bool writable = (flags & CFileCtrl::kOpenReadWrite) != 0;
    FILE* file = plat::OpenFile(path, writable ? "r+b" : "rb");
    if (file == nullptr) return false;
    // setvbuf has to run before any other operation on the stream, so it stands here and not after
    // the length is measured.
    std::setvbuf(file, nullptr, _IONBF, 0);
    m_file = file;
    m_writable = writable;
    m_path.SetString(path);
    return true;
}

bool CConFile::Open(const char* path, uint32_t flags)
{
    if (!OpenStream(path, flags)) return false;
    const int64_t length = StreamLength(m_file);
    if (length < 0 || static_cast<uint64_t>(length) >= kWindowLimit) {
        Close();
        // Set after Close, since fclose may change errno.
        errno = length < 0 ? EIO : EFBIG;
        return false;
    }
    m_base = 0;
    m_size = static_cast<uint32_t>(length);
    m_position = 0;
    m_streamPosition = 0;
    m_growable = true;
    return true;
}

bool CConFile::Open(const char* path, uint32_t flags, uint32_t base, uint32_t size)
{
    if (!OpenStream(path, flags)) return false;
    const int64_t length = StreamLength(m_file);
    // Summed in 64 bits so it cannot wrap: base 4294967000 with size 1000 gives 4294968000 and is
    // refused, where 32 bits would give 704.
    const uint64_t end = static_cast<uint64_t>(base) + size;
    if (length < 0 || end > static_cast<uint64_t>(length) || end >= kWindowLimit ||
        !SeekTo(m_file, base)) {
        Close();
        errno = EINVAL;
        return false;
    }
    m_base = base;
    m_size = size;
    m_position = base;
    m_streamPosition = base;
    m_growable = false;
    return true;
}

void CConFile::Close()
{
    if (m_file != nullptr) std::fclose(m_file);
    m_file = nullptr;
    m_base = 0;
    m_size = 0;
    m_position = 0;
    m_streamPosition = 0;
    m_writable = false;
    m_growable = false;
    m_last = LastTransfer::None;
    // With length 0 the block matches no position, so bytes of this file are not served after a
    // reopen; its memory is kept for reuse.
    m_readAheadLength = 0;
}

uint32_t CConFile::Seek(int32_t offset, int origin)
{
    if (m_file == nullptr) return kSeekFailed;
    int64_t target = 0;
    switch (origin) {
    // These origins are not stdio's usual numbering, where 0 is the beginning, so the SEEK_
    // constants must not be passed here.
    case 0:
        target = static_cast<int64_t>(m_position) + offset;
        break;
    case 1:
        target = static_cast<int64_t>(WindowEnd()) + offset;
        break;
    case 2:
        target = static_cast<int64_t>(m_base) + offset;
        break;
    default:
        return kSeekFailed;
    }
    // The signed 64-bit target can pass below zero before it is clamped: position 100 with offset
    // -200 gives -100, then m_base.
    if (target < static_cast<int64_t>(m_base)) target = m_base;
    if (target > static_cast<int64_t>(WindowEnd())) target = static_cast<int64_t>(WindowEnd());
    m_position = static_cast<uint64_t>(target);
    return static_cast<uint32_t>(m_position);
}

bool CConFile::PrepareTransfer(LastTransfer next)
{
    const bool turning = m_last != LastTransfer::None && m_last != next;
    if (m_streamPosition != m_position || turning) {
        if (!SeekTo(m_file, m_position)) return false;
        m_streamPosition = m_position;
    }
    m_last = next;
    return true;
}

size_t CConFile::ReadStream(void* buffer, size_t count)
{
    if (!PrepareTransfer(LastTransfer::Read)) return 0;
    const size_t got = std::fread(buffer, 1, count, m_file);
    // A short read sets the end-of-file or error flag; clearing it lets a later read try again.
    if (got < count) std::clearerr(m_file);
    // Only the stream position moves here; Read advances m_position by what the caller actually
    // received.
    m_streamPosition += got;
    return got;
}

uint32_t CConFile::Read(void* buffer, uint32_t count)
{
    if (m_file == nullptr || buffer == nullptr || count == 0) return 0;
    const uint64_t end = WindowEnd();
    if (m_position >= end) return 0;
    const uint64_t wanted = std::min<uint64_t>(count, end - m_position);
    auto* out = static_cast<uint8_t*>(buffer);
    uint64_t done = 0;

    // What the read-ahead block holds of it.
    const uint64_t aheadEnd = m_readAheadStart + m_readAheadLength;
    // In a 10000-byte plain file with bytes 0-8191 in the block, reading 1000 at 8000 copies 192
    // here, then refills the block with the last 1808 bytes and copies 808, ending at 9000.
    if (m_position >= m_readAheadStart && m_position < aheadEnd) {
        const uint64_t n = std::min(wanted, aheadEnd - m_position);
        std::memcpy(out, m_readAhead.get() + (m_position - m_readAheadStart), static_cast<size_t>(n));
        done = n;
        m_position += n;
    }
    const uint64_t left = wanted - done;
    if (left == 0) return static_cast<uint32_t>(done);

    if (left >= kReadAheadSize) {
        const size_t got = ReadStream(out + done, static_cast<size_t>(left));
        m_position += got;
        return static_cast<uint32_t>(done + got);
    }

    if (!m_readAhead) {
        m_readAhead.reset(new (std::nothrow) uint8_t[kReadAheadSize]);
        if (!m_readAhead) {
            const size_t got = ReadStream(out + done, static_cast<size_t>(left));
            m_position += got;
            return static_cast<uint32_t>(done + got);
        }
    }
    const uint64_t fill = std::min<uint64_t>(kReadAheadSize, end - m_position);
    m_readAheadStart = m_position;
    m_readAheadLength = static_cast<uint32_t>(ReadStream(m_readAhead.get(), static_cast<size_t>(fill)));
    const uint64_t n = std::min<uint64_t>(left, m_readAheadLength);
    std::memcpy(out + done, m_readAhead.get(), static_cast<size_t>(n));
    m_position += n;
    return static_cast<uint32_t>(done + n);
}

uint32_t CConFile::Write(const void* buffer, uint32_t count)
{
    if (m_file == nullptr || !m_writable || buffer == nullptr || count == 0) return 0;
    // A growable file stops at kWindowLimit - 1, so its end stays below the limit Open enforces.
    const uint64_t limit = m_growable ? kWindowLimit - 1 : WindowEnd();
    if (m_position >= limit) return 0;
    const uint64_t wanted = std::min<uint64_t>(count, limit - m_position);
    m_readAheadLength = 0;   // it may hold the bytes being replaced
    if (!PrepareTransfer(LastTransfer::Write)) return 0;
    const size_t written = std::fwrite(buffer, 1, static_cast<size_t>(wanted), m_file);
    if (written < wanted) std::clearerr(m_file);
    m_streamPosition += written;
    m_position += written;
    // Only a growable file gets here past its end: writing 10 bytes at 95 of 100 raises m_size to
    // 105.
    if (m_position > WindowEnd()) m_size = static_cast<uint32_t>(m_position - m_base);
    return static_cast<uint32_t>(written);
}

uint32_t CConFile::GetPosition()
{
    return static_cast<uint32_t>(m_position - m_base);
}

uint32_t CConFile::GetLength()
{
    return m_size;
}

const char* CConFile::GetFileName()
{
    return TextOrEmpty(m_name);
}

void CConFile::SetFileName(const char* name)
{
    m_name.SetString(name);
}

const char* CConFile::GetPath() const
{
    return TextOrEmpty(m_path);
}

uint32_t CDecFile::Read(void* buffer, uint32_t count)
{
    if (buffer == nullptr || count == 0) return 0;
    // Taken first, because the read moves the position and the cipher depends on where the bytes
    // began.
    const uint64_t start = GetAbsolutePosition();
    const uint32_t got = CConFile::Read(buffer, count);
    // Only the caller's copy is deciphered; the read-ahead block keeps the raw bytes, so rereading
    // from it does not decipher twice.
    DecipherArchiveBytes(buffer, got, start, m_key);
    return got;
}

bool CDecFile::SetKey(const uint8_t* key, uint32_t length)
{
    if (key == nullptr || length != kArchiveKeyLength) return false;
    for (uint32_t i = 0; i < kArchiveKeyLength; ++i) m_key.bytes[i] = key[i];
    return true;
}

const char* CDecFile::GetFileName()
{
    return TextOrEmpty(m_virtualName);
}

void CDecFile::SetFileName(const char* name)
{
    m_virtualName.SetString(name);
}

}  // namespace kuv
