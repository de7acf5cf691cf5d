/*
 * Writes a file under a temporary name beside its destination and renames it into place once
 * complete. Create opens the temporary file, WriteAt fills it, and Commit or Discard ends it; the
 * destructor and a new Create discard whatever is still pending. A set m_fd means the file is
 * open, while m_tempHost names a file still to be removed, so a failed removal leaves the name
 * without the descriptor. The free functions recognise such names and check folders and files on
 * disk.
 */
#include "platform/OutputFile.h"

#include <atomic>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/HostPath.h"
#include "platform/Sjis.h"

namespace plat {

namespace {

// Distinguishes the temporary files of one process; the process id those of others.
std::atomic<unsigned> g_tempSerial{0};

constexpr char kTempPrefix[] = ".kuv-";
constexpr char kTempSuffix[] = ".part";

// One or more ASCII digits from text[pos] up to the end or to stop; pos then stands on stop.
bool SkipDigits(const std::string& text, size_t& pos, char stop)
{
    const size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    return pos > start && pos < text.size() && text[pos] == stop;
}

}  // namespace

std::string OutputTempName(long pid, unsigned serial)
{
    return kTempPrefix + std::to_string(pid) + "-" + std::to_string(serial) + kTempSuffix;
}

bool IsOutputTempName(const std::string& name)
{
    const size_t prefix = sizeof kTempPrefix - 1;
    const size_t suffix = sizeof kTempSuffix - 1;
    if (name.size() <= prefix + suffix || name.compare(0, prefix, kTempPrefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kTempSuffix) != 0) {
        return false;
    }
    size_t pos = prefix;
    // For ".kuv-12-3.part" pos goes from 5 to the '-' at 7, then from 8 to the '.' at 9, where the
    // suffix starts (14 - 5). ".kuv-1-2.3.part" stops at 8 while its suffix starts at 10, so it is
    // refused.
    return SkipDigits(name, pos, '-') && SkipDigits(name, ++pos, '.') && pos == name.size() - suffix;
}

COutputFile::~COutputFile()
{
    Discard();
}

bool COutputFile::Create(const char* logicalDestination, bool executable)
{
    Discard();
    std::string destination;
    if (logicalDestination == nullptr || !ResolvePath(logicalDestination, destination, true)) {
        errno = ENOENT;
        return false;
    }
    // The temporary file shares the destination's folder because rename cannot move a file between
    // file systems. For "/a" the folder is empty and the name still comes out under "/".
    const size_t slash = destination.rfind('/');
    const std::string folder = destination.substr(0, slash);
    const mode_t mode = executable ? 0777 : 0666;   // the umask takes off what the user keeps back
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = folder + "/" + OutputTempName(getpid(), g_tempSerial.fetch_add(1));
        // O_EXCL makes a name already taken, even by a dangling link, fail with EEXIST, and the
        // next round tries another serial; other errors end the loop at once.
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        m_fd = fd;
        m_tempHost = temp;
        m_destinationHost = destination;
        if (!ToLogicalPath(temp, m_tempLogical)) m_tempLogical.clear();
        return true;
    }
    errno = EEXIST;
    return false;
}

bool COutputFile::WriteAt(uint64_t offset, const void* data, size_t count)
{
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    while (count > 0) {
        // pwrite may take less than asked: if 4 of 10 bytes at offset 100 go through, the next
        // round writes 6 at 104.
        const ssize_t written = pwrite(m_fd, bytes, count, static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {   // no progress and no error: the device takes nothing more
            errno = ENOSPC;
            return false;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
        offset += static_cast<uint64_t>(written);
    }
    return true;
}

bool COutputFile::Commit()
{
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    if (fsync(m_fd) != 0) {
        const int saved = errno;
        Discard();
        errno = saved;
        return false;
    }
    const int fd = m_fd;
    // Forgotten before close, because Linux releases the descriptor even when close fails, and a
    // later Discard could then close a number already reused.
    m_fd = -1;
    // A failed close may mean data that never reached the disk (network file systems): the file
    // is not trusted then.
    if (close(fd) != 0 || rename(m_tempHost.c_str(), m_destinationHost.c_str()) != 0) {
        const int saved = errno;
        unlink(m_tempHost.c_str());
        m_tempHost.clear();
        m_tempLogical.clear();
        errno = saved;
        return false;
    }
    m_tempHost.clear();
    m_tempLogical.clear();
    return true;
}

bool COutputFile::Discard()
{
    const int saved = errno;
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    bool removed = true;
    if (!m_tempHost.empty()) {
        // A file that is already gone counts as removed. Otherwise both names stay, so
        // TemporaryName can report it and a later Discard tries again.
        removed = unlink(m_tempHost.c_str()) == 0 || errno == ENOENT;
        if (removed) {
            m_tempHost.clear();
            m_tempLogical.clear();
        }
    }
    errno = saved;
    return removed;
}

// Root "\a" with "b\c" checks "\a\b", then "\a\b\c"; the root itself is not checked, and repeated
// separators are skipped.
bool IsPlainFolderPath(const char* logicalRoot, const char* relativeFolder)
{
    if (logicalRoot == nullptr || relativeFolder == nullptr) return false;
    std::string logical = logicalRoot;
    const size_t length = std::strlen(relativeFolder);
    size_t i = 0;
    while (i < length) {
        // One name, stepping over double-byte characters whose second byte is '\'.
        std::string name;
        while (i < length && relativeFolder[i] != '\\' && relativeFolder[i] != '/') {
            const size_t size = CharSize(relativeFolder, i, length);
            name.append(relativeFolder + i, size);
            i += size;
        }
        ++i;
        if (name.empty()) continue;
        // The last byte alone does not tell: in CP932 '\' can also be the second byte of a
        // double-byte character, and such a name still needs a separator.
        const ptrdiff_t last = LastCharOffset(logical.data(), logical.size());
        const bool endsWithSeparator = last >= 0 && static_cast<size_t>(last) + 1 == logical.size() &&
                                       (logical.back() == '\\' || logical.back() == '/');
        if (!endsWithSeparator) logical += '\\';
        logical += name;
        std::string host;
        if (!ResolvePath(logical.c_str(), host)) return true;   // missing from here on
        struct stat st;
        if (lstat(host.c_str(), &st) != 0) return true;
        if (!S_ISDIR(st.st_mode)) return false;   // a link (lstat does not follow it) or a file
    }
    return true;
}

bool HasExecuteBit(const char* logical)
{
    std::string host;
    struct stat st;
    if (logical == nullptr || !ResolvePath(logical, host) || stat(host.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

}  // namespace plat
