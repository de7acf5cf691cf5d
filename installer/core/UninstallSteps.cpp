/*
 * Does the actual removing for the uninstall and the rollback. OpenInstallFolder checks a folder
 * name and opens it as a plat::CConfinedFolder, and the file and folder removers work through that
 * object, repeating single attempts with RetryWhileBusy. The registry steps build their key paths
 * straight from the target's names without testing them, so IsUsableTarget has to accept the
 * target first. Results come back as return values; only RemoveFileWhileBusy also speaks to the
 * user.
 */
#include "installer/core/UninstallSteps.h"

#include <cerrno>
#include <vector>

#include "foundation/Registry.h"
#include "installer/core/InstallerApp.h"
#include "installer/core/PlayerPath.h"
#include "installer/core/Uninstall.h"
#include "platform/Sjis.h"

namespace inst {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

plat::RemoveStatus RetryWhileBusy(const std::function<plat::RemoveStatus()>& attempt, int attempts,
                                  int waitMs, const std::function<void(int)>& sleep)
{
    // This is also the answer when attempts is zero or less, as the loop then never runs.
    plat::RemoveStatus status = plat::RemoveStatus::kFailed;
    for (int i = 0; i < attempts; ++i) {
        status = attempt();
        if (status != plat::RemoveStatus::kBusy) return status;
        // An empty sleep is allowed and means no pause. With 10 attempts and 1000 ms there are at
        // most nine waits, so about nine seconds.
        if (i + 1 < attempts && sleep) sleep(waitMs);
    }
    return status;
}

bool RemoveFileWhileBusy(const plat::CConfinedFolder& folder, const std::string& relative,
                         const std::string& shownName, IUninstallProgress& progress,
                         const std::function<void(int)>& sleep)
{
    int error = 0;
    const plat::RemoveStatus status = RetryWhileBusy(
        [&] {
            const plat::RemoveStatus s = folder.RemoveFile(relative.c_str());
            // Saved at once, since a later sleep or call may overwrite errno. The message shows
            // the error of the last attempt.
            error = errno;
            return s;
        },
        10, 1000, sleep);
    if (status == plat::RemoveStatus::kRemoved || status == plat::RemoveStatus::kMissing) return true;
    // A file still busy after the last attempt ends here too, not only one that failed outright.
    progress.ShowMessage(FailureText(shownName, error).c_str());
    return false;
}

bool RemoveEmptyTree(const plat::CConfinedFolder& folder, const std::string& relative,
                     const std::function<void(int)>& sleep)
{
    std::vector<std::string> children;
    if (!folder.ListFolders(relative.c_str(), children)) return false;
    for (const std::string& child : children) {
        // One child that stays keeps its parent from being empty, so the walk stops here. Siblings
        // removed before it stay removed, those after it are not tried.
        if (!RemoveEmptyTree(folder, relative + "\\" + child, sleep)) return false;
    }
    const plat::RemoveStatus status = RetryWhileBusy(
        [&] { return folder.RemoveEmptyFolder(relative.c_str()); }, 4, 100, sleep);
    return status == plat::RemoveStatus::kRemoved;
}

std::string WithoutTrailingSeparator(const std::string& logical)
{
    // A trailing byte 0x5C may be the second half of a double-byte character; only a separator
    // that is a character of its own is dropped.
    std::string text = logical;
    for (;;) {
        const ptrdiff_t last = plat::LastCharOffset(text.data(), text.size());
        // For "\a\b\" the last character starts at 4 and the size is 5, so it is a single byte and
        // goes; then "b" ends the loop. A double-byte character starts two bytes before the end
        // and fails the size test. A name of separators only becomes empty.
        if (last < 0 || static_cast<size_t>(last) + 1 != text.size() || !IsSeparator(text.back())) {
            return text;
        }
        text.pop_back();
    }
}

bool OpenInstallFolder(const std::string& logical, plat::CConfinedFolder& folder)
{
    if (logical.empty() || !IsSeparator(logical[0])) return false;
    for (const char c : logical) {
        // The cast matters: where char is signed, the high bytes of CP932 text would be negative
        // and count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    const std::string folderName = WithoutTrailingSeparator(logical);
    std::vector<std::string> parts;
    // The leading separator is skipped because the splitter takes a relative name. The empty test
    // must come first, or the pointer would step past the end of the text.
    if (folderName.empty() || !plat::SplitRelativeName(folderName.c_str() + 1, parts)) return false;
    if (plat::IsRootOrHomeFolder(folderName.c_str())) return false;
    return folder.Open(folderName.c_str());
}

bool IsUsableTargetName(const std::string& name)
{
    std::vector<std::string> parts;
    return plat::SplitRelativeName(name.c_str(), parts) && parts.size() == 1;
}

bool IsUsableTarget(const UninstallTarget& target)
{
    return IsUsableTargetName(target.brand) && IsUsableTargetName(target.codeName) &&
           IsUsableTargetName(target.title);
}

std::string GameKeyPath(const UninstallTarget& target)
{
    return "Software\\" + target.brand + "\\" + target.codeName;
}

void RemoveGameKey(org::IRegistry& registry, const UninstallTarget& target)
{
    registry.DeleteKey(org::RegHive::kCurrentUser, GameKeyPath(target).c_str());
    // The brand key is shared by the brand's games: it goes only with the last of them.
    const std::string brandKey = "Software\\" + target.brand;
    std::vector<org::CString> others;
    // When the subkeys cannot be listed the brand key stays, since nothing shows that it is empty.
    if (registry.ListSubKeys(org::RegHive::kCurrentUser, brandKey.c_str(), others) && others.empty()) {
        registry.DeleteKey(org::RegHive::kCurrentUser, brandKey.c_str());
    }
}

std::string FailureText(const std::string& path, int error)
{
    // FormatErrorText is given no error number, so the saved one is put back into errno for it.
    errno = error;
    org::CString text;
    // The player reads the path in the system's own spelling.
    if (!FormatErrorText(text)) return ToPlayerPath(path);
    return ToPlayerPath(path) + "\n" + org::ToStdString(text);
}

}  // namespace inst
