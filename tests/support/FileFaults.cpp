#include "tests/support/FileFaults.h"

#include <atomic>
#include <cerrno>

#include <sys/types.h>

// The linker sends the program's calls to read and fsync here (--wrap); __real_* are the system's.
extern "C" ssize_t __real_read(int fd, void* buffer, size_t count);
extern "C" int __real_fsync(int fd);

namespace {

std::atomic<size_t> g_readLimit{0};
std::atomic<int> g_fsyncError{0};
std::atomic<int> g_readCalls{0};
std::atomic<int> g_fsyncCalls{0};

}  // namespace

extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count)
{
    g_readCalls.fetch_add(1);
    const size_t limit = g_readLimit.load();
    return __real_read(fd, buffer, limit != 0 && count > limit ? limit : count);
}

extern "C" int __wrap_fsync(int fd)
{
    g_fsyncCalls.fetch_add(1);
    const int error = g_fsyncError.load();
    if (error == 0) return __real_fsync(fd);
    errno = error;
    return -1;
}

namespace testsupport {

ScopedFileFaults::ScopedFileFaults()
{
    g_readCalls.store(0);
    g_fsyncCalls.store(0);
}

ScopedFileFaults::~ScopedFileFaults()
{
    g_readLimit.store(0);
    g_fsyncError.store(0);
}

void ScopedFileFaults::CutReadsTo(size_t bytes) { g_readLimit.store(bytes); }
void ScopedFileFaults::FailFsync(int error) { g_fsyncError.store(error); }
int ScopedFileFaults::ReadCalls() const { return g_readCalls.load(); }
int ScopedFileFaults::FsyncCalls() const { return g_fsyncCalls.load(); }

}  // namespace testsupport
