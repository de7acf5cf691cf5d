/*
 * Tests for folders and makes missing ones, working from the top of the path down. MakeDirectories
 * calls itself for the parent first and uses DirectoryExists both to stop early and to confirm
 * each folder made.
 */
#include "installer/core/Directories.h"

#include <chrono>
#include <string>
#include <thread>

#include "foundation/PathSplit.h"
#include "platform/HostPath.h"

namespace inst {

namespace {

constexpr int kMakeAttempts = 4;
constexpr int kRetryWaitMs = 100;

}  // namespace

// "." and ".." are no folder names of their own; hidden folders (".local") are folders like any
// other here.
bool DirectoryExists(const char* path)
{
    if (path == nullptr || path[0] == '\0') return false;
    std::string folder = path;
    org::RemoveTrailingBackslash(folder);
    // The root alone may be trimmed to nothing, so it is put back.
    if (folder.empty()) folder = "\\";
    const size_t cut = org::FindLastBackslash(folder);
    const std::string name = cut == std::string::npos ? folder : folder.substr(cut + 1);
    if (name == "." || name == "..") return false;
    return plat::FolderExists(folder.c_str());
}

bool MakeDirectories(const char* path)
{
    if (path == nullptr || path[0] == '\0') return false;
    std::string folder = path;
    org::RemoveTrailingBackslash(folder);
    if (folder.empty()) folder = "\\";
    if (DirectoryExists(folder.c_str())) return true;
    const size_t cut = org::FindLastBackslash(folder);
    // For "\a\b" this makes "\a" first; there the cut is 0, which ends the recursion. A parent
    // that cannot be made ends the call without trying this folder.
    if (cut != std::string::npos && cut > 0 && !MakeDirectories(folder.substr(0, cut).c_str())) {
        return false;
    }
    for (int attempt = 0; attempt < kMakeAttempts; ++attempt) {
        if (plat::MakeFolder(folder.c_str()) && DirectoryExists(folder.c_str())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryWaitMs));
    }
    return false;
}

}  // namespace inst
