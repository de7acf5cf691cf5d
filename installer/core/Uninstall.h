// Uninstalling the game, and rolling back an installation whose copy did not finish.
//
// Both run on a worker thread behind a small progress dialog (installer/ui/UninstallDialogs.h);
// the functions here do the work synchronously and reach the dialog and the application only
// through the two interfaces below, so tests drive them without a window.
//
// Nothing read back is trusted. The install folder (INST_DIR) must be an absolute folder other
// than the root and the home folder, reached without a symbolic link as its last component, and
// must hold the setup program's file-information ini; otherwise no file is touched, the user is
// told, and the shortcuts and registry values still go so the game does not stay "installed".
// An unfinished run (UnfinishedInstall.h) has no file list yet: its folder is proven by its own
// mark, and only what the run added goes; its record stays until every such file has gone.
// Listed paths with a drive, "..", "." or empty parts are passed over. Below the install folder
// symbolic links are removed as links and never followed. The folder chain of MAKE_DIR is used
// only when MAKE_DIR is the install folder or a folder above it (never the root, the home folder
// or one above home), and only empty folders of that chain go.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace org {
class IRegistry;
}

namespace inst {

// The text shown when the uninstall has finished (with the final-message flag).
extern const char* const kUninstallDoneText;
// Shown when INST_DIR names no folder.
extern const char* const kInstallFolderMissingText;
// Shown, with the folder for %s, when INST_DIR names a folder that cannot be proven the install
// folder.
extern const char* const kInstallFolderUnprovenText;

// What the application knows about the game (settings 1, 2, 4 and 9 of the setup program).
struct UninstallTarget {
    std::string title;       // game title: shortcut folder, uninstall entry
    std::string codeName;    // second level of the registry key
    std::string brand;       // first level of the registry key and of the menu folder
    std::string fileInfo;    // file-information ini, relative to the install folder
};

// The services of the application the uninstall uses.
class IUninstallHost {
public:
    virtual ~IUninstallHost();
    virtual org::IRegistry& GetRegistry() = 0;
    // Deletes the game's shortcuts in the folder (logical, ends with '\'); failures ignored.
    virtual void DeleteShortcuts(const char* folder) = 0;
    // The shell folder "Programs" (the applications menu folder) or "Desktop", logical without
    // a trailing '\'; false when there is none.
    virtual bool GetShellFolder(const char* name, std::string& folder) = 0;
};

// The progress dialog, seen from the worker's thread. Every call may block until the dialog's
// thread has handled it.
class IUninstallProgress {
public:
    virtual ~IUninstallProgress();
    virtual void SetRange(int maximum) = 0;   // position runs 0..maximum
    virtual void SetPos(int position) = 0;
    // A message box owned by the dialog (CP932 text); returns when the user closed it.
    virtual void ShowMessage(const char* text) = 0;
};

struct UninstallOptions {
    bool deleteSaves = false;    // also "config.inf" and the "save" folder
    bool finalMessage = true;    // kUninstallDoneText at the end of the uninstall
    // Waits between attempts on a busy file (milliseconds); tests pass one that only counts.
    std::function<void(int)> sleep;
};

// The uninstall worker. relativePaths: the file list's relative paths (CP932, '\'), in list
// order, empty slots left out.
void UninstallWorker(const std::vector<std::string>& relativePaths, const UninstallTarget& target,
                     IUninstallHost& host, IUninstallProgress& progress,
                     const UninstallOptions& options);

// What one install run created (logical absolute names), in the order it created them.
struct CreatedByRun {
    std::string installFolder;             // the folder chosen for the run
    std::vector<std::string> folders;      // folders made by the run (the install folder too)
    std::vector<std::string> files;        // files written by the run, partial ones included
};

// Undoes an unfinished installation: removes the files the run wrote (only below its install
// folder), then the folders it made when they are empty (last made first), and, once every such
// file has gone, the folder's mark of the unfinished run and the registry key of the game (the
// brand key too when nothing else is left in it). Shortcuts and the uninstall entry are not made
// before the copy has finished, so they are left alone. No final message.
void RollBackInstall(const CreatedByRun& created, const UninstallTarget& target,
                     IUninstallHost& host, IUninstallProgress& progress,
                     const UninstallOptions& options);

}  // namespace inst
