#include "platform/RegularFile.h"

#include <cerrno>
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
        errno = refused;
        return -1;
    }
    return fd;
}

}  // namespace plat
