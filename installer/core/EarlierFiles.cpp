#include "installer/core/EarlierFiles.h"

#include <set>

#include "installer/core/CopyDoneMark.h"
#include "installer/core/PathOps.h"
#include "installer/core/UninstallSteps.h"
#include "platform/HostPath.h"
#include "platform/OutputFile.h"

namespace inst {

namespace {

// The run numbered the names from 1 without a gap; the first free one ends them.
int CountKept(const plat::CConfinedFolder& folder, const std::string& relative)
{
    int kept = 0;
    for (;;) {
        const plat::EntryKind kind = folder.Examine(KeptFileName(relative, kept + 1).c_str());
        if (kind != plat::EntryKind::kFile && kind != plat::EntryKind::kLink) return kept;
        ++kept;
    }
}

// "a\b" for the components of "a\b\c.dat"; empty for a file directly in the folder.
std::string FolderOf(const std::vector<std::string>& parts)
{
    std::string folder;
    for (size_t i = 0; i + 1 < parts.size(); ++i) folder += (i == 0 ? "" : "\\") + parts[i];
    return folder;
}

std::string Below(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "\\" + name;
}

// The partial outputs a killed copy left directly in the folder (links as themselves).
void RemovePartialOutputs(const plat::CConfinedFolder& folder, const std::string& relativeFolder)
{
    std::vector<std::string> names;
    if (!folder.ListHiddenFiles(relativeFolder.c_str(), names)) return;
    for (const std::string& name : names) {
        if (plat::IsOutputTempName(name)) folder.RemoveFile(Below(relativeFolder, name).c_str());
    }
}

}  // namespace

std::string KeptFileName(const std::string& destination, int n)
{
    return destination + ".kuv-old" + (n > 1 ? std::to_string(n) : std::string());
}

void SyncFoldersOf(const std::vector<std::string>& files)
{
    std::set<std::string> folders;
    for (const std::string& file : files) {
        std::string folder;
        if (GetDirectoryOf(folder, file.c_str()) && !folder.empty()) folders.insert(folder);
    }
    for (const std::string& folder : folders) plat::SyncFolder(folder.c_str());
}

bool SettleEarlierRun(const std::string& installFolder, const std::vector<std::string>& relativePaths)
{
    plat::CConfinedFolder folder;
    if (!OpenInstallFolder(installFolder, folder)) return true;
    const std::string folderName = WithoutTrailingSeparator(installFolder);
    const bool completed = HasCopyDoneMark(folder);
    bool allRemoved = true;
    std::set<std::string> listedFolders;
    std::vector<std::string> removed;
    for (const std::string& relative : relativePaths) {
        std::vector<std::string> parts;
        if (!plat::SplitRelativeName(relative.c_str(), parts)) continue;
        listedFolders.insert(FolderOf(parts));
        const int kept = CountKept(folder, relative);
        for (int n = kept; n >= 1; --n) {
            const std::string name = KeptFileName(relative, n);
            if (!completed) {
                folder.MoveFile(name.c_str(), relative.c_str());
                continue;
            }
            const plat::RemoveStatus status = folder.RemoveFile(name.c_str());
            if (status == plat::RemoveStatus::kRemoved) {
                removed.push_back(folderName + "\\" + name);
            } else if (status != plat::RemoveStatus::kMissing) {
                allRemoved = false;
            }
        }
    }
    for (const std::string& listed : listedFolders) RemovePartialOutputs(folder, listed);
    plat::RemoveStaleAtomicTemps(folderName.c_str());
    if (!completed) return true;
    // The mark goes last, once the removals it speaks for are on disk: a kept file that came
    // back after a crash without its mark would be put back over the new one.
    if (!allRemoved) return false;
    SyncFoldersOf(removed);
    return RemoveCopyDoneMark(folder, folderName);
}

}  // namespace inst
