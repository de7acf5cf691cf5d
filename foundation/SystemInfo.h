// System facts asked by the engine and the setup program: free disk space and the OS version.
#pragma once

#include <cstdint>

struct DiskSpace {
    uint64_t freeBytes;   // bytes available to this user
    uint64_t totalBytes;  // size of the file system
};

// Space on the file system that holds path's folder (the path's drive and directory part; the
// current folder when it has none). Folders of the path that do not exist yet (a setup target)
// are skipped upwards to the nearest existing one, as the free space of a drive root did not
// depend on the folder either. Both values are 0 when no folder on the way can be asked, or path
// is null.
DiskSpace GetDiskSpace(const char* path);

// Codes of the Windows versions the engine once told apart:
//   0 any other system (or the version query failed)
//   1 NT 3.x, 2 NT 4.0, 3 2000, 4 XP, 5 Server 2003,
//   6 95, 7 95 with a service-release text, 8 98, 9 98 with a service-release text, 10 Me.
// This system is none of them, so the answer is always 0; callers treat 0 as "a current system".
int GetOSVersion();
