// The steps the uninstall and the rollback share.
#pragma once

#include <functional>
#include <string>

#include "platform/ConfinedFolder.h"

namespace org {
class IRegistry;
}

namespace inst {

struct UninstallTarget;
class IUninstallProgress;

// Runs attempt up to attempts times while it reports a busy entry, calling sleep(waitMs) after
// each busy attempt but the last. Any other result ends at once: a permission error cannot
// change by waiting.
plat::RemoveStatus RetryWhileBusy(const std::function<plat::RemoveStatus()>& attempt, int attempts,
                                  int waitMs, const std::function<void(int)>& sleep);

// Removes one file below the install folder (a link as the link), up to 10 attempts a second
// apart while busy; a failure other than a missing file is shown as "shownName" + the system's
// text for the error. True when the file is gone.
bool RemoveFileWhileBusy(const plat::CConfinedFolder& folder, const std::string& relative,
                         const std::string& shownName, IUninstallProgress& progress,
                         const std::function<void(int)>& sleep);

// RemoveDirectoryTree below the install folder: the folders under relative (links are never
// entered), deepest first, then the folder itself, each only when empty, each up to 4 attempts
// 100 ms apart while busy. True when the folder is gone.
bool RemoveEmptyTree(const plat::CConfinedFolder& folder, const std::string& relative,
                     const std::function<void(int)>& sleep);

// Opens the install folder when it is one uninstalling may work in: an absolute name without
// empty, "." or ".." parts or control characters, not the root nor the home folder, its last
// component no symbolic link.
bool OpenInstallFolder(const std::string& logical, plat::CConfinedFolder& folder);

// The name without trailing separators ("\a\b\" gives "\a\b").
std::string WithoutTrailingSeparator(const std::string& logical);

// True when a brand, code name or title is one plain name (not empty, no separator, no drive,
// not "." or ".."), so the registry key paths and the shortcut folders built from it name nothing
// but the game's own. The setup program refuses at start what this refuses: a game it installs
// can always be uninstalled.
bool IsUsableTargetName(const std::string& name);
// All three of the target's names are usable.
bool IsUsableTarget(const UninstallTarget& target);

// "Software\brand\code name".
std::string GameKeyPath(const UninstallTarget& target);

// Deletes the game's key; then the brand key when no key is left below it.
void RemoveGameKey(org::IRegistry& registry, const UninstallTarget& target);

// "path\n" + the system's text for the error number, in CP932.
std::string FailureText(const std::string& path, int error);

}  // namespace inst
