#include "foundation/SystemInfo.h"

#include <string>

#include "foundation/PathSplit.h"
#include "platform/HostPath.h"

namespace {

// Drive and directory of a logical path as plat expects a folder: without a trailing backslash,
// except for the root itself. Always a prefix of the path; "" when it has no folder part.
std::string FolderPart(const char* path)
{
    const org::PathParts parts = org::SplitPath(path);
    std::string folder = parts.drive + parts.dir;
    if (folder != "\\") org::RemoveTrailingBackslash(folder);
    return folder;
}

bool AskFolder(const std::string& folder, DiskSpace& space)
{
    std::string asked = folder;
    if (asked.empty() && !plat::GetCurrentFolder(asked)) return false;
    return plat::GetDiskSpace(asked.c_str(), space.freeBytes, space.totalBytes);
}

}  // namespace

DiskSpace GetDiskSpace(const char* path)
{
    DiskSpace space{0, 0};
    if (path == nullptr) return space;
    // Each round drops the last folder name ("\a\b" -> "\a" -> "\", "a\b" -> "a" -> current
    // folder). FolderPart never grows its input, and an unchanged folder ends the walk.
    std::string folder = FolderPart(path);
    for (;;) {
        if (AskFolder(folder, space)) return space;
        if (folder.empty()) break;
        std::string parent = FolderPart(folder.c_str());
        if (parent == folder) break;
        folder.swap(parent);
    }
    return DiskSpace{0, 0};
}

int GetOSVersion()
{
    return 0;
}
