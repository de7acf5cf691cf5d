/*
 * Stands between the program and four file calls and either passes each on or fails it with a
 * chosen errno. Settings and counters are process-wide atomics, because the wrapped C functions
 * have no object to consult and may run on any thread; ScopedFileFaults merely writes and reads
 * them. Its constructor zeroes the counters, and its destructor clears the faults but leaves the
 * counts.
 */
#include "tests/support/FileFaults.h"

#include <atomic>
#include <cerrno>

#include <sys/types.h>

// The linker sends the program's calls to read, fsync, unlink and unlinkat here (--wrap); __real_*
// are the system's.
extern "C" ssize_t __real_read(int fd, void* buffer, size_t count);
extern "C" int __real_fsync(int fd);
extern "C" int __real_unlink(const char* path);
extern "C" int __real_unlinkat(int dirFd, const char* path, int flags);

namespace {

std::atomic<size_t> g_readLimit{0};
std::atomic<int> g_fsyncError{0};
std::atomic<int> g_readCalls{0};
std::atomic<int> g_fsyncCalls{0};
std::atomic<testsupport::ScopedFileFaults::Hook> g_hook{nullptr};

// The hook's error number for the call (0: go on).
int Hooked(const char* name)
{
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // clears the hook in between.
    const testsupport::ScopedFileFaults::Hook hook = g_hook.load();
    return hook == nullptr ? 0 : hook(name);
}

}  // namespace

extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count)
{
    g_readCalls.fetch_add(1);
    const size_t limit = g_readLimit.load();
    // With a limit of 3, a read of 10 bytes asks the system for 3, and the caller sees an ordinary
    // short read.
    return __real_read(fd, buffer, limit != 0 && count > limit ? limit : count);
}

extern "C" int __wrap_fsync(int fd)
{
    g_fsyncCalls.fetch_add(1);
    // The hook runs first, and its error wins over the one from FailFsync; the system's fsync is
    // reached only when both are 0.
    int error = Hooked(nullptr);
    if (error == 0) error = g_fsyncError.load();
    if (error == 0) return __real_fsync(fd);
    errno = error;
    return -1;
}

extern "C" int __wrap_unlink(const char* path)
{
    const int error = Hooked(path);
    if (error == 0) return __real_unlink(path);
    errno = error;
    return -1;
}

extern "C" int __wrap_unlinkat(int dirFd, const char* path, int flags)
{
    // The hook does not get dirFd, so a relative name reaches it without its folder.
    const int error = Hooked(path);
    if (error == 0) return __real_unlinkat(dirFd, path, flags);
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
    g_hook.store(nullptr);
}

void ScopedFileFaults::CutReadsTo(size_t bytes) { g_readLimit.store(bytes); }
void ScopedFileFaults::FailFsync(int error) { g_fsyncError.store(error); }
void ScopedFileFaults::SetHook(Hook hook) { g_hook.store(hook); }
int ScopedFileFaults::ReadCalls() const { return g_readCalls.load(); }
int ScopedFileFaults::FsyncCalls() const { return g_fsyncCalls.load(); }

}  // namespace testsupport
