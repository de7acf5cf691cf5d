#include "installer/core/Uninstall.h"

#include <cerrno>
#include <set>

#include "foundation/Registry.h"
#include "foundation/String.h"
#include "installer/core/CopyDoneMark.h"
#include "installer/core/PlayerPath.h"
#include "installer/core/UnfinishedInstall.h"
#include "installer/core/UninstallSteps.h"
#include "platform/HostPath.h"
#include "platform/Sjis.h"

namespace inst {

const char* const kUninstallDoneText = "アンインストールが終了しました。";
const char* const kInstallFolderMissingText =
    "インストール先のフォルダが見つかりません。\nショートカットと登録情報を削除します。";
const char* const kInstallFolderUnprovenText =
    "「%s」がこのゲームのインストール先であることを確認できないため、ファイルは削除しません。\n"
    "ショートカットと登録情報を削除します。";

IUninstallHost::~IUninstallHost() = default;
IUninstallProgress::~IUninstallProgress() = default;

namespace {

const char* const kUninstallListKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// What INST_DIR names, as far as the uninstall can tell.
enum class Found {
    kInstallation,    // the install folder of a finished run
    kUnfinished,      // the install folder of an unfinished run, with its mark
    kNothingCopied,   // an unfinished run that copied nothing yet
    kMissing,         // no folder there
    kUnproven,        // a folder that holds neither the file list nor the mark
};

bool HoldsFileList(const plat::CConfinedFolder& folder, const UninstallTarget& target)
{
    std::vector<std::string> parts;
    return plat::SplitRelativeName(target.fileInfo.c_str(), parts) &&
           folder.Examine(target.fileInfo.c_str()) == plat::EntryKind::kFile;
}

std::string UnprovenFolderText(const std::string& folderName)
{
    std::string text = kInstallFolderUnprovenText;
    text.replace(text.find("%s"), 2, ToPlayerPath(folderName));
    return text;
}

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

// What an unfinished run added: the listed files and the folders on their way that were not there
// before it, the folders deepest first and only when empty. True when every such file is gone.
bool RemoveWhatTheRunAdded(const std::vector<std::string>& relativePaths, const std::set<std::string>& thereBefore,
                           const std::string& folderName, const plat::CConfinedFolder& folder,
                           IUninstallProgress& progress, const UninstallOptions& options)
{
    bool allGone = true;
    std::set<std::string> madeFolders;
    int handled = 0;
    for (const std::string& relative : relativePaths) {
        std::vector<std::string> parts;
        if (plat::SplitRelativeName(relative.c_str(), parts) && thereBefore.count(relative) == 0) {
            const plat::EntryKind kind = folder.Examine(relative.c_str());
            if (kind != plat::EntryKind::kNone && kind != plat::EntryKind::kFolder &&
                !RemoveFileWhileBusy(folder, relative, folderName + "\\" + relative, progress, options.sleep)) {
                allGone = false;
            }
            for (const std::string& made : FoldersOnTheWay(relative)) {
                if (thereBefore.count(made) == 0) madeFolders.insert(made);
            }
        }
        progress.SetPos(++handled);
    }
    // A name sorts before the names below it: the reverse order is deepest first.
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it) {
        RetryWhileBusy([&] { return folder.RemoveEmptyFolder(it->c_str()); }, 4, 100, options.sleep);
    }
    return allGone;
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
    const bool unfinished = IsMarkedUnfinished(registry, gameKey);

    org::CString installDir;
    std::string installName;
    if (registry.QueryValue(org::RegHive::kCurrentUser, gameKey.c_str(), "INST_DIR", installDir)) {
        installName = org::ToStdString(installDir);
    }
    plat::CConfinedFolder folder;
    const bool opened = OpenInstallFolder(installName, folder);
    const std::string folderName = WithoutTrailingSeparator(installName);
    const bool folderThere = !installName.empty() && (installName[0] == '\\' || installName[0] == '/') &&
                             plat::FolderExists(installName.c_str());

    // Only a folder holding the setup program's own file list, or the mark of an unfinished run,
    // is taken for the install folder.
    std::set<std::string> thereBefore;
    Found found = Found::kUnproven;
    if (opened && unfinished) {
        found = ReadUnfinishedMark(folder, thereBefore) ? Found::kUnfinished : Found::kNothingCopied;
    } else if (opened && HoldsFileList(folder, target)) {
        found = Found::kInstallation;
    } else if (unfinished && !folderThere) {
        found = Found::kNothingCopied;   // the run ended before it made the folder
    } else if (!folderThere) {
        found = Found::kMissing;
    }

    int position = count;
    bool filesGone = true;
    switch (found) {
    case Found::kInstallation:
        RemoveListedFiles(relativePaths, folderName, folder, progress, options);
        // Marks a killed run left are the setup program's own: they go with the game.
        folder.RemoveFile(kCopyDoneMarkName);
        RemoveUnfinishedMark(folder);
        break;
    case Found::kUnfinished:
        filesGone = RemoveWhatTheRunAdded(relativePaths, thereBefore, folderName, folder, progress, options);
        // While a file of the run stays, so do the mark and the record that let it be removed.
        if (filesGone) RemoveUnfinishedMark(folder);
        break;
    case Found::kNothingCopied:
        break;
    case Found::kMissing:
        // The game must not stay "installed" for ever: its shortcuts and keys still go.
        progress.ShowMessage(kInstallFolderMissingText);
        break;
    case Found::kUnproven:
        progress.ShowMessage(UnprovenFolderText(folderName.empty() ? installName : folderName).c_str());
        break;
    }
    const bool inFolder = opened && found != Found::kMissing && found != Found::kUnproven;
    if (inFolder && options.deleteSaves) RemoveSaves(folder, options);
    progress.SetPos(++position);
    if (inFolder && filesGone) {
        org::CString madeDir;
        if (registry.QueryValue(org::RegHive::kCurrentUser, gameKey.c_str(), "MAKE_DIR", madeDir)) {
            const std::string made = WithoutTrailingSeparator(org::ToStdString(madeDir));
            // Only an absolute folder can be the start of the install folder's chain.
            if (made.size() > 2 && (made[0] == '\\' || made[0] == '/')) {
                plat::RemoveEmptyFolderChain(folderName.c_str(), made.c_str());
            }
        }
    }
    if (!filesGone) {
        progress.SetRange(100);
        progress.SetPos(100);
        return;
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
