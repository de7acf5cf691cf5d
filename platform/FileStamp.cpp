/*
 * Stamps are copied from stat results and compared field by field down to the nanosecond, and
 * their age is judged against a wall-clock reading.
 */
#include "platform/FileStamp.h"

namespace plat {

namespace {

constexpr time_t kSettleSeconds = 2;

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool FileStamp::operator==(const FileStamp& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

FileStamp StampOf(const struct stat& st)
{
    FileStamp stamp;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

// File times are wall-clock times, so a steady clock could not be compared with them.
timespec StampClock()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

bool IsSettled(const FileStamp& stamp, const timespec& clock)
{
    // With the clock at 100.5 s the boundary is 98.5 s: a file modified at 98.4 is settled, one
    // modified at exactly 98.5 is not.
    const time_t limit = clock.tv_sec - kSettleSeconds;
    return stamp.modified.tv_sec < limit ||
           (stamp.modified.tv_sec == limit && stamp.modified.tv_nsec < clock.tv_nsec);
}

}  // namespace plat
