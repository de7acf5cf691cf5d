// Faults injected into the file calls of the code under test: reads cut short, fsync failing,
// and a hook that sees every fsync and every removal by name (to fail one, or to end the process
// there as a kill would). Only a program built with kuv_inject_file_faults (tests/CMakeLists.txt)
// has its read, fsync, unlink and unlinkat calls routed through here. One object at a time; it takes every fault away when it goes.
#pragma once

#include <cstddef>

namespace testsupport {

class ScopedFileFaults {
public:
    ScopedFileFaults();
    ~ScopedFileFaults();
    ScopedFileFaults(const ScopedFileFaults&) = delete;
    ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;

    // Every read asks for at most bytes (0: as many as the caller asked for).
    void CutReadsTo(size_t bytes);
    // Every fsync fails with the error number (0: fsync works).
    void FailFsync(int error);

    // Called before every fsync (name null) and every unlink or unlinkat (the name as passed);
    // a result other than 0 makes the call fail with that error number. Null: no hook.
    using Hook = int (*)(const char* name);
    void SetHook(Hook hook);

    // Calls made since this object was made, on any thread.
    int ReadCalls() const;
    int FsyncCalls() const;
};

}  // namespace testsupport
