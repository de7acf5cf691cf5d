/*
 * Keeps one descriptor at a time: Open sets it together with the size, Read advances through it,
 * and Close returns both to their closed values.
 */
#include "platform/InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/HostPath.h"
#include "platform/RegularFile.h"

namespace plat {

CInputFile::~CInputFile()
{
    Close();
}

bool CInputFile::Open(const char* logical)
{
    Close();
    std::string host;
    if (logical == nullptr || !ResolvePath(logical, host)) return false;
    struct stat st;
    const int fd = OpenRegularFile(host.c_str(), O_RDONLY | O_NOFOLLOW, st);
    if (fd < 0) return false;
    if (st.st_size < 0) {
        close(fd);
        return false;
    }
    // The members change only after every check has passed, so a failed Open leaves the object
    // closed.
    m_fd = fd;
    m_size = static_cast<uint64_t>(st.st_size);
    return true;
}

void CInputFile::Close()
{
    if (m_fd >= 0) close(m_fd);
    // Resetting to -1 makes a repeated Close, such as the destructor's, do nothing.
    m_fd = -1;
    m_size = 0;
}

int64_t CInputFile::Read(void* destination, size_t count)
{
    if (m_fd < 0 || (destination == nullptr && count > 0)) return -1;
    for (;;) {
        const ssize_t got = read(m_fd, destination, count);
        if (got >= 0) return static_cast<int64_t>(got);
        if (errno != EINTR) return -1;
    }
}

}  // namespace plat
