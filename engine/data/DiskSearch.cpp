/*
 * Resolves a requested name to a plain file on disk, filling in a missing extension and optionally
 * descending into sub-folders. FindDiskFile rejects null and empty names, then SearchFolder splits
 * the name, lists the matching entries of its folder and picks the first that passes the filter.
 * With deep set, it calls itself with the same file name under each sub-folder. The output name is
 * written only on a match, so a failed branch leaves it alone.
 */
#include "engine/data/DiskSearch.h"

#include <vector>

#include "engine/data/FileCtrl.h"
#include "foundation/PathSplit.h"
#include "platform/HostPath.h"
#include "platform/Sjis.h"

namespace kuv {

namespace {

bool IsImageExtension(const std::string& ext)
{
    return plat::CompareNoCase(ext.c_str(), ".png") == 0 ||
           plat::CompareNoCase(ext.c_str(), ".jpg") == 0 ||
           plat::CompareNoCase(ext.c_str(), ".bmp") == 0;
}

// The folder part of a split name as a name ListFolder takes: "\" for the root, "." for none.
std::string FolderOf(const org::PathParts& parts)
{
    std::string folder = parts.drive + parts.dir;
    if (folder.empty()) return ".";
    org::RemoveTrailingBackslash(folder);
    return folder.empty() ? "\\" : folder;
}

std::string JoinName(const std::string& folder, const std::string& name)
{
    // The root already ends in a backslash: "\" and "GRP" give "\GRP", not "\\GRP".
    if (org::EndsWithBackslash(folder.data(), folder.size())) return folder + name;
    return folder + "\\" + name;
}

bool SearchFolder(const std::string& name, bool deep, int filter, std::string& found)
{
    const org::PathParts parts = org::SplitPath(name.c_str());
    const std::string fileName = parts.fname + parts.ext;
    // A name that ends in a backslash names only a folder, so there is nothing to match.
    if (fileName.empty()) return false;
    const std::string folder = FolderOf(parts);
    // Both kinds of match begin with the file name, so only entries that do are looked at.
    std::vector<plat::FolderEntry> entries;
    if (!plat::ListFolderByPrefix(folder.c_str(), fileName, entries)) return false;

    // Folders never count as found files, so a folder "bg01" does not hide "bg01.png".
    std::vector<const plat::FolderEntry*> listed;
    for (const plat::FolderEntry& entry : entries) {
        if (!entry.isFolder && plat::CompareNoCase(entry.name.c_str(), fileName.c_str()) == 0)
            listed.push_back(&entry);
    }
    std::string work = name;
    // A file with the exact name rules out this pass even if the filter rejects it below: with
    // kFilterImage, a file "bg01" keeps "bg01.png" beside it from being tried.
    if (listed.empty()) {
        for (const plat::FolderEntry& entry : entries) {
            if (entry.isFolder) continue;
            const org::PathParts entryParts = org::SplitPath(entry.name.c_str());
            if (!entryParts.ext.empty() &&
                plat::CompareNoCase(entryParts.fname.c_str(), fileName.c_str()) == 0)
                listed.push_back(&entry);
        }
        // The extension is added so that the split below removes only that part. For "a.b" matched
        // by "a.b.png", work becomes "a.b.png" and its stem stays "a.b"; splitting "a.b" itself
        // would leave "a".
        if (!listed.empty()) work += org::SplitPath(listed.front()->name.c_str()).ext;
    }

    for (const plat::FolderEntry* entry : listed) {
        const std::string ext = org::SplitPath(entry->name.c_str()).ext;
        // A rejected entry does not end the loop: of "bg01.dat" and "bg01.png", the image filter
        // skips the first and takes the second.
        if (filter == CFileCtrl::kFilterImage && !IsImageExtension(ext)) continue;
        const org::PathParts workParts = org::SplitPath(work.c_str());
        found = workParts.drive + workParts.dir + workParts.fname + ext;
        return true;
    }

    if (!deep) return false;
    std::vector<std::string> subFolders;
    if (!plat::ListSubFolders(folder.c_str(), subFolders)) return false;
    for (const std::string& subFolder : subFolders) {
        const std::string inner = JoinName(JoinName(folder, subFolder), fileName);
        if (SearchFolder(inner, deep, filter, found)) return true;
    }
    return false;
}

}  // namespace

bool FindDiskFile(const char* name, bool deep, int filter, std::string& found)
{
    if (name == nullptr || name[0] == '\0') return false;
    return SearchFolder(name, deep, filter, found);
}

}  // namespace kuv
