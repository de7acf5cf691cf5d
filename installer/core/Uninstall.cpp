#include "installer/core/Uninstall.h"

#include <cerrno>

#include "foundation/Registry.h"
#include "foundation/String.h"
#include "installer/core/CopyDoneMark.h"
#include "installer/core/UninstallSteps.h"
#include "platform/Sjis.h"

namespace inst {

const char* const kUninstallDoneText = "アンインストールが終了しました。";
const char* const kInstallFolderMissingText =
    "インストール先のフォルダが見つかりません。\nショートカットと登録情報を削除します。";

IUninstallHost::~IUninstallHost() = default;
IUninstallProgress::~IUninstallProgress() = default;

namespace {

const char* const kUninstallListKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

bool HasSeparator(const std::string& relative)
{
    for (const char* p = relative.c_str(); *p != '\0';) {
        const char* next = plat::NextChar(p);
        if (next == p + 1 && (*p == '\\' || *p == '/')) return true;
        p = next;
    }
    return false;
}

std::string FirstComponent(const std::string& relative)
{
    std::vector<std::string> parts;
    plat::SplitRelativeName(relative.c_str(), parts);
    return parts.empty() ? std::string() : parts.front();
}

// The listed files, each removed (links as links) with up to 10 attempts a second apart while
// busy, then the emptied folder of its first component.
void RemoveListedFiles(const std::vector<std::string>& relativePaths, const std::string& folderName,
                       const plat::CConfinedFolder& folder, IUninstallProgress& progress,
                       const UninstallOptions& options)
{
    int handled = 0;
    for (const std::string& relative : relativePaths) {
        std::vector<std::string> parts;
        // A name that could point outside the folder is passed over, never resolved.
        if (plat::SplitRelativeName(relative.c_str(), parts)) {
            const plat::EntryKind kind = folder.Examine(relative.c_str());
            if (kind != plat::EntryKind::kNone && kind != plat::EntryKind::kFolder) {
                RemoveFileWhileBusy(folder, relative, folderName + "\\" + relative, progress, options.sleep);
            }
            if (HasSeparator(relative)) RemoveEmptyTree(folder, FirstComponent(relative), options.sleep);
        }
        progress.SetPos(++handled);
    }
}

// "config.inf" and the engine's save folder ("save", found ignoring case). A save folder that is
// a link goes as the link; its target is the user's and stays.
void RemoveSaves(const plat::CConfinedFolder& folder, const UninstallOptions& options)
{
    folder.RemoveFile("config.inf");
    const char* const save = "save";
    const plat::EntryKind kind = folder.Examine(save);
    if (kind == plat::EntryKind::kLink) {
        folder.RemoveFile(save);
        return;
    }
    if (kind != plat::EntryKind::kFolder) return;
    std::vector<std::string> names;
    folder.ListFiles(save, names);
    for (const std::string& name : names) {
        const std::string relative = std::string(save) + "\\" + name;
        RetryWhileBusy([&] { return folder.RemoveFile(relative.c_str()); }, 4, 1000, options.sleep);
    }
    folder.RemoveEmptyFolder(save);
}

// The shortcut folder of the applications menu (brand\title) and the desktop's shortcuts.
void RemoveShortcuts(const UninstallTarget& target, IUninstallHost& host, IUninstallProgress& progress,
                     int& position)
{
    std::string programs;
    if (host.GetShellFolder("Programs", programs)) {
        host.DeleteShortcuts((programs + "\\" + target.brand + "\\" + target.title + "\\").c_str());
        plat::CConfinedFolder menu;
        if (menu.Open(programs.c_str())) {
            menu.RemoveEmptyFolder((target.brand + "\\" + target.title).c_str());
            menu.RemoveEmptyFolder(target.brand.c_str());
        }
    }
    progress.SetPos(++position);
    std::string desktop;
    if (host.GetShellFolder("Desktop", desktop)) host.DeleteShortcuts((desktop + "\\").c_str());
    progress.SetPos(++position);
}

}  // namespace

void UninstallWorker(const std::vector<std::string>& relativePaths, const UninstallTarget& target,
                     IUninstallHost& host, IUninstallProgress& progress,
                     const UninstallOptions& options)
{
    const int count = static_cast<int>(relativePaths.size());
    progress.SetRange(count + 5);
    progress.SetPos(0);
    // Key paths and shortcut folders are built from these names: anything but plain names could
    // reach another game's key or the whole uninstall list.
    if (!IsUsableTarget(target)) return;
    org::IRegistry& registry = host.GetRegistry();
    const std::string gameKey = GameKeyPath(target);

    org::CString installDir;
    plat::CConfinedFolder folder;
    std::string folderName;
    bool usable = registry.QueryValue(org::RegHive::kCurrentUser, gameKey.c_str(), "INST_DIR", installDir) &&
                  OpenInstallFolder(org::ToStdString(installDir), folder);
    if (usable) {
        // Only a folder holding the setup program's own file list is taken for the install folder.
        std::vector<std::string> parts;
        usable = plat::SplitRelativeName(target.fileInfo.c_str(), parts) &&
                 folder.Examine(target.fileInfo.c_str()) == plat::EntryKind::kFile;
        folderName = WithoutTrailingSeparator(org::ToStdString(installDir));
    }

    int position = count;
    if (usable) {
        RemoveListedFiles(relativePaths, folderName, folder, progress, options);
        // A mark a killed reinstall left is the setup program's own: it goes with the game.
        folder.RemoveFile(kCopyDoneMarkName);
        if (options.deleteSaves) RemoveSaves(folder, options);
        progress.SetPos(++position);
        org::CString madeDir;
        if (registry.QueryValue(org::RegHive::kCurrentUser, gameKey.c_str(), "MAKE_DIR", madeDir)) {
            const std::string made = WithoutTrailingSeparator(org::ToStdString(madeDir));
            // Only an absolute folder can be the start of the install folder's chain.
            if (made.size() > 2 && (made[0] == '\\' || made[0] == '/')) {
                plat::RemoveEmptyFolderChain(folderName.c_str(), made.c_str());
            }
        }
    } else {
        // The game must not stay "installed" for ever: its shortcuts and keys still go.
        progress.ShowMessage(kInstallFolderMissingText);
        progress.SetPos(++position);
    }

    RemoveShortcuts(target, host, progress, position);
    RemoveGameKey(registry, target);
    progress.SetPos(++position);
    registry.DeleteKey(org::RegHive::kLocalMachine, (std::string(kUninstallListKey) + "\\" + target.title).c_str());
    progress.SetPos(++position);

    progress.SetRange(100);
    progress.SetPos(100);
    if (options.finalMessage) progress.ShowMessage(kUninstallDoneText);
}

}  // namespace inst
