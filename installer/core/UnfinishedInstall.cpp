/*
 * Keeps the record that lets an interrupted install be rolled back without touching what the
 * player already had. The registry check tells whether a run is unfinished; the mark in the
 * install folder tells which listed names existed before it. Writing a mark first reads the one an
 * earlier run left, so that run's leftovers are not counted as the player's. The uninstall reads
 * the mark, removes what is not named in it, and drops the mark once those files are gone.
 */
#include "installer/core/UnfinishedInstall.h"

#include "foundation/Registry.h"
#include "installer/core/MarkerFile.h"
#include "installer/core/UninstallSteps.h"
#include "platform/ConfinedFolder.h"
#include "platform/HostPath.h"

namespace inst {

const char kValueUnfinished[] = "INST_UNFINISHED";
const char* const kUnfinishedMarkName = ".kuv-install-unfinished";

namespace {

// First line of the mark, so that no other file of that name passes for one.
const char kMarkHeader[] = "KUV INSTALLER UNFINISHED 1";
const size_t kMarkLimit = 1024 * 1024;

}  // namespace

// Only the presence of the value counts; its data is not looked at.
bool IsMarkedUnfinished(const org::IRegistry& registry, const std::string& keyPath)
{
    org::CString value;
    return registry.QueryValue(org::RegHive::kCurrentUser, keyPath.c_str(), kValueUnfinished, value);
}

std::vector<std::string> FoldersOnTheWay(const std::string& relative)
{
    std::vector<std::string> parts;
    std::vector<std::string> folders;
    if (!plat::SplitRelativeName(relative.c_str(), parts)) return folders;
    std::string folder;
    // Stops before the last part, which is the file itself. A single name such as "c.dat" gives no
    // folders, and neither does a name that cannot be split.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        folder += (i == 0 ? "" : "\\") + parts[i];
        folders.push_back(folder);
    }
    return folders;
}

bool WriteUnfinishedMark(const std::string& installFolder, const std::vector<std::string>& listedPaths)
{
    plat::CConfinedFolder folder;
    if (!OpenInstallFolder(installFolder, folder)) return false;
    std::set<std::string> earlier;
    // Has to happen before the write at the end, which replaces the earlier mark under the same
    // name.
    const bool hasEarlier = ReadUnfinishedMark(folder, earlier);
    // A set, because many files share folders: "a\b.dat" and "a\c.dat" list "a" once.
    std::set<std::string> there;
    for (const std::string& relative : listedPaths) {
        std::vector<std::string> names = FoldersOnTheWay(relative);
        names.push_back(relative);
        for (const std::string& name : names) {
            if (name.find('\n') != std::string::npos || folder.Examine(name.c_str()) == plat::EntryKind::kNone) continue;
            // Say an earlier mark lists only "a" and that run was killed after copying "a\b.dat".
            // Both exist now, but only "a" is listed again, so a rollback still removes "a\b.dat".
            // Without an earlier mark, every name found is listed.
            if (!hasEarlier || earlier.count(name) != 0) there.insert(name);
        }
    }
    std::string text = std::string(kMarkHeader) + "\n";
    for (const std::string& name : there) text += name + "\n";
    const std::string mark = WithoutTrailingSeparator(installFolder) + "\\" + kUnfinishedMarkName;
    return plat::WriteFileAtomic(mark.c_str(), text.data(), text.size());
}

bool ReadUnfinishedMark(const plat::CConfinedFolder& folder, std::set<std::string>& thereBefore)
{
    // Cleared first, so a failed read leaves no old names. An empty set can also come from a valid
    // mark that lists nothing; only the return value tells the two apart.
    thereBefore.clear();
    std::vector<std::string> names;
    if (!ReadMarkerFile(folder, kUnfinishedMarkName, kMarkHeader, kMarkLimit, names)) return false;
    thereBefore.insert(names.begin(), names.end());
    return true;
}

bool RemoveUnfinishedMark(const plat::CConfinedFolder& folder)
{
    const plat::RemoveStatus status = folder.RemoveFile(kUnfinishedMarkName);
    // A missing mark counts as success, so calling this again does no harm.
    return status == plat::RemoveStatus::kRemoved || status == plat::RemoveStatus::kMissing;
}

}  // namespace inst
