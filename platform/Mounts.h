// Optical discs through the mount table: a mounted iso9660 or udf file system plays the part of a
// CD-ROM drive, and its mount point the part of the drive's root folder.
#pragma once

#include <string>
#include <vector>

namespace plat {

// One line of the mount table, unescaped host texts.
struct MountInfo {
    std::string point;
    std::string type;
    std::string device;
};

class CMountTable {
public:
    // hostTablePath: the mount table to read (UTF-8 host path, the format of /proc/self/mounts);
    // tests hand in a table of their own. The table is read again by every query, so discs
    // inserted or removed in between are seen.
    explicit CMountTable(std::string hostTablePath = "/proc/self/mounts");

    // The mount points of the optical file systems that are visible, in table order, as logical
    // CP932 folder names ("\media\me\GAME_DISC"). A mount hidden by a later mount on the same
    // folder or on a folder above it is left out, and so are mount points without a logical
    // form. False (and nothing listed) when the table cannot be read.
    bool ListOpticalMounts(std::vector<std::string>& logicalMountPoints) const;

    // True when the folder (logical name; symbolic links are followed) lies on an optical file
    // system: the mount that shows it (the last entry of the table whose mount point is the
    // folder or one above it; the table lists mounts in the order they were made) is iso9660 or
    // udf. False when it is not, or when the folder or the table cannot be read.
    bool IsOnOpticalDisc(const char* logicalFolder) const;

    // Every mount of the table (mount points starting with "/"), in table order. False (and
    // nothing listed) when the table cannot be read.
    bool ListMounts(std::vector<MountInfo>& mounts) const;

private:
    std::string m_tablePath;
};

}  // namespace plat
