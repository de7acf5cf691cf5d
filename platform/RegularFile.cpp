/*
 * Opens files without blocking and checks their kind on the open descriptor, so the answer holds
 * for the very file that is then used, even if its name is given to another meanwhile. One
 * function hands the descriptor to the caller, who must close it; the other reads everything and
 * closes it itself.
 */
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace plat {

int OpenRegularFile(const char* host, int flags, struct stat& st)
{
    const int fd = open(host, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    int refused = 0;
    if (fstat(fd, &st) != 0)
        refused = errno;
    else if (S_ISDIR(st.st_mode))
        refused = EISDIR;
    else if (!S_ISREG(st.st_mode))
        refused = ENXIO;
    const int status = refused == 0 ? fcntl(fd, F_GETFL) : -1;
    // Regular files never block; the flag only kept the open itself from waiting.
    if (refused == 0 && (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)) refused = errno;
    if (refused != 0) {
        close(fd);
        // Set after close, which may change errno itself.
        errno = refused;
        return -1;
    }
    return fd;
}

bool ReadOwnFileAt(int folderFd, const char* name, std::string& bytes, size_t limit)
{
    bytes.clear();
    const int fd = openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
              static_cast<uint64_t>(st.st_size) <= limit;
    char buffer[4096];
    while (ok) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else if (got == 0) {
            break;
        } else {
            bytes.append(buffer, static_cast<size_t>(got));
            // Checked again while reading, since the file may have grown after fstat. On failure
            // bytes can hold a part of the content.
            ok = bytes.size() <= limit;
        }
    }
    close(fd);
    return ok;
}

}  // namespace plat
