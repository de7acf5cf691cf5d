// The uninstall and the rollback as the setup program runs them, each with its dialogs.
#pragma once

#include "installer/core/Uninstall.h"

class QWidget;

namespace inst {

class CFileList;
class CInstallerApp;

// The uninstall as the main menu and mode 2 run it: the choice dialog (Cancel: false, nothing
// done), then CInstallerApp::RunUninstallProgress (the open-manual warning, then the uninstall
// with its progress and the final message).
bool RunUninstall(CInstallerApp& app, const CFileList& files, QWidget* parent = nullptr);

// The uninstall worker over the application's list with its progress dialog; returns when the
// worker has ended.
void RunUninstallProgress(CInstallerApp& app, const CFileList& files, bool deleteSaves, bool finalMessage,
                          QWidget* parent = nullptr);

// The rollback of an unfinished install with its progress dialog.
void RunRollBackProgress(const CreatedByRun& created, const UninstallTarget& target, IUninstallHost& host,
                         QWidget* parent = nullptr);

}  // namespace inst
