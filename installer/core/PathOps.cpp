/*
 * Answers questions about paths, the running program and the disk, and starts other programs.
 * Paths are split and shortened as logical names, and the platform layer is asked only for what
 * the host knows. Most results are built in a local string first and handed over as the last step,
 * through CopyToBuffer for plain buffers. RunProgram uses the same folder splitting to find a
 * default working folder.
 */
#include "installer/core/PathOps.h"

#include <cstdlib>
#include <cstring>

#include "foundation/PathSplit.h"
#include "platform/HostPath.h"
#include "platform/Process.h"

namespace inst {

bool CopyToBuffer(char* buffer, int size, const std::string& text)
{
    // The terminator needs a byte too: "Installer" has 9 characters, so size 10 is enough and 9 is
    // refused.
    if (buffer == nullptr || size < 1 || text.size() >= static_cast<size_t>(size)) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

namespace {

bool ProgramFileParts(org::PathParts& parts)
{
    std::string file;
    if (!plat::GetProgramFile(file)) return false;
    parts = org::SplitPath(file.c_str());
    // An extension alone counts as a file name here; the two base-name functions also demand a
    // non-empty name part.
    return !parts.fname.empty() || !parts.ext.empty();
}

// The nearest folder of the path that exists: the path itself or one above it.
bool NearestExistingFolder(const char* path, std::string& folder)
{
    if (path == nullptr || path[0] == '\0') return false;
    folder = path;
    for (;;) {
        org::RemoveTrailingBackslash(folder);
        // An emptied path stands for the root, so the root is tested before the search gives up.
        if (folder.empty()) folder = "\\";
        if (plat::FolderExists(folder.c_str())) return true;
        const size_t cut = org::FindLastBackslash(folder);
        if (cut == std::string::npos || folder == "\\") return false;
        // Each pass drops the last component, so the loop ends. "\home\me\new" becomes "\home\me";
        // for "\home" the cut is at 0 and one character is kept, leaving "\" rather than nothing.
        folder.resize(cut == 0 ? 1 : cut);
    }
}

}  // namespace

bool GetModuleBaseName(char* buffer, int size)
{
    org::PathParts parts;
    return ProgramFileParts(parts) && !parts.fname.empty() && CopyToBuffer(buffer, size, parts.fname);
}

bool GetModuleBaseNameString(org::CString& name)
{
    org::PathParts parts;
    if (!ProgramFileParts(parts) || parts.fname.empty()) return false;
    return name.SetString(parts.fname.c_str());
}

bool GetModuleFileNameString(org::CString& name)
{
    org::PathParts parts;
    if (!ProgramFileParts(parts)) return false;
    return name.SetString((parts.fname + parts.ext).c_str());
}

bool GetDirectoryOf(std::string& directory, const char* path)
{
    if (path == nullptr || path[0] == '\0') return false;
    const org::PathParts parts = org::SplitPath(path);
    std::string result = parts.drive + parts.dir;
    org::RemoveTrailingBackslash(result);
    // The caller's string is assigned only after this check, so a failure leaves its old value in
    // place.
    if (result.empty()) return false;
    directory = result;
    return true;
}

bool GetDirectoryPart(org::CString& directory, const char* path)
{
    std::string result;
    return GetDirectoryOf(result, path) && directory.SetString(result.c_str());
}

bool GetFileNamePart(org::CString& name, const char* path)
{
    if (path == nullptr) return false;
    const org::PathParts parts = org::SplitPath(path);
    const std::string result = parts.fname + parts.ext;
    return !result.empty() && name.SetString(result.c_str());
}

org::CString GetFileNamePartString(const char* path)
{
    org::CString name;
    // Callers of this form get an empty string where GetFileNamePart would report failure.
    if (!GetFileNamePart(name, path)) name.SetString("");
    return name;
}

// True means the text was not empty and could be stored, not that a backslash was removed.
bool RemoveTrailingBackslash(org::CString& text)
{
    std::string value = org::ToStdString(text);
    if (value.empty()) return false;
    org::RemoveTrailingBackslash(value);
    return text.SetString(value.c_str());
}

bool GetHomeFolder(std::string& logical)
{
    const char* home = std::getenv("HOME");
    // A relative HOME is refused, since it would depend on the current folder.
    if (home == nullptr || home[0] != '/') return false;
    std::string host = home;
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    return plat::ToLogicalPath(host, logical);
}

bool GetSystemDriveRoot(char* buffer, int size)
{
    std::string home;
    return GetHomeFolder(home) && CopyToBuffer(buffer, size, home);
}

// A destination that has yet to be created is measured on the folder above it. A full disk also
// gives 0, so the result alone does not tell the two cases apart.
uint64_t GetFreeDiskSpace(const char* path)
{
    std::string folder;
    uint64_t freeBytes = 0;
    uint64_t totalBytes = 0;
    if (!NearestExistingFolder(path, folder) || !plat::GetDiskSpace(folder.c_str(), freeBytes, totalBytes)) {
        return 0;
    }
    return freeBytes;
}

bool RunProgram(const char* path, const char* workingFolder)
{
    if (path == nullptr || path[0] == '\0') return false;
    std::string program = path;
    if (program[0] != '\\' && program[0] != '/') {
        std::string folder;
        if (!plat::GetProgramFolder(folder)) return false;
        // The root already ends in a separator; adding another would double it.
        if (folder != "\\") folder += '\\';
        program = folder + program;
    }
    std::string folder;
    if (workingFolder != nullptr && workingFolder[0] != '\0') {
        folder = workingFolder;
    } else if (!GetDirectoryOf(folder, program.c_str())) {
        // A program path that yields no folder part is started in the root.
        folder = "\\";
    }
    return plat::StartDetachedProcess(program.c_str(), {}, folder.c_str());
}

}  // namespace inst
