// What tells whether a file, or the list of entries of a folder, has changed since it was read:
// caches of file contents keep the stamp taken before reading and read again when it differs.
#pragma once

#include <cstdint>
#include <ctime>

#include <sys/stat.h>

namespace plat {

struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    timespec modified{};
    timespec changed{};   // status change: also moves when the modification time is set back

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

FileStamp StampOf(const struct stat& st);

// The clock a stamp is judged against; read it before the stat that gives the stamp.
timespec StampClock();

// True when the modification time lies at least two seconds before clock: a later change then
// always gives another time. A younger time could be given again by a change within the same
// clock tick (two seconds on file systems with coarse times), so what was read must not be kept.
bool IsSettled(const FileStamp& stamp, const timespec& clock);

}  // namespace plat
