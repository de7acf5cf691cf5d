/*
 * Files are copied through raw descriptors, so that errors in reading, writing, setting the mode
 * and closing all count toward the result. The source is opened and examined before the
 * destination is touched; the destination is then removed, created anew, filled and given its
 * final mode. Temporary folders are made by host path and handed out by logical name.
 */
#include "platform/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/HostPath.h"

namespace plat {

namespace {

// $TMPDIR when absolute, else /tmp; without trailing '/' (but the root).
std::string TempFolderHostPath()
{
    const char* base = std::getenv("TMPDIR");
    std::string folder = base != nullptr && base[0] == '/' ? base : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// write may take fewer bytes than asked: if it accepts 4096 of 65536, the loop goes on with the
// other 61440. Zero counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool CopyOpened(int from, int to)
{
    std::vector<char> block(1 << 16);
    for (;;) {
        const ssize_t got = read(from, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!WriteAll(to, block.data(), static_cast<size_t>(got))) return false;
    }
}

}  // namespace

bool CopyFileWithMode(const char* fromLogical, const char* toLogical, bool makeExecutable)
{
    std::string fromHost;
    std::string toHost;
    if (fromLogical == nullptr || toLogical == nullptr || !ResolvePath(fromLogical, fromHost) ||
        !ResolvePath(toLogical, toHost, true)) {
        return false;
    }
    const int from = open(fromHost.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    struct stat info;
    if (fstat(from, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(from);
        return false;
    }
    struct stat existing;
    if (stat(toHost.c_str(), &existing) == 0 && existing.st_dev == info.st_dev &&
        existing.st_ino == info.st_ino) {
        close(from);   // copying a file onto itself would lose it
        return false;
    }
    // Shifting the read bits right by two gives the matching execute bits: 0640 has 0440, which
    // becomes 0110, so the result is 0750.
    mode_t mode = info.st_mode & 0777;
    if (makeExecutable) mode |= (mode & 0444) >> 2;
    unlink(toHost.c_str());   // a link or a read-only file in the way is replaced, not written through
    // O_EXCL makes this fail if the name has reappeared since the unlink. The file stays
    // owner-only while it is being filled.
    const int to = open(toHost.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (to < 0) {
        close(from);
        return false;
    }
    bool ok = CopyOpened(from, to);
    // The call stands before ok so that it runs even after a failure; close must, or the
    // descriptor would leak. fchmod is not subject to the umask, as the mode given to open is.
    ok = fchmod(to, mode) == 0 && ok;
    ok = close(to) == 0 && ok;
    close(from);
    if (!ok) unlink(toHost.c_str());
    return ok;
}

bool MakePrivateTempFolder(const char* prefix, std::string& logicalFolder)
{
    std::string pattern = TempFolderHostPath();
    if (pattern != "/") pattern += '/';
    pattern += prefix == nullptr ? "" : prefix;
    pattern += "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return false;   // mkdtemp makes it 0700
    if (ToLogicalPath(pattern, logicalFolder)) return true;
    // The caller could not name this folder, so it is removed while still empty.
    rmdir(pattern.c_str());
    return false;
}

bool GetTempFolder(std::string& logicalFolder) { return ToLogicalPath(TempFolderHostPath(), logicalFolder); }

}  // namespace plat
