/*
 * Joins the uninstall and rollback workers to the progress dialog. An uninstall makes a round
 * trip: the choice dialog, the application, then the shell, which calls RunUninstallProgress here.
 * The workers use locals of these functions by reference from another thread, which holds only
 * because RunWithUninstallProgress does not return before the worker has ended.
 */
#include "installer/ui/UninstallRun.h"

#include <chrono>
#include <thread>

#include "installer/core/AppUninstallHost.h"
#include "installer/core/FileList.h"
#include "installer/core/InstallFlow.h"
#include "installer/core/InstallerApp.h"
#include "installer/ui/UninstallDialogs.h"

namespace inst {

namespace {

// The sleep really waits, but on the worker's thread, so the dialog goes on painting meanwhile.
UninstallOptions RealOptions(bool deleteSaves, bool finalMessage)
{
    UninstallOptions options;
    options.deleteSaves = deleteSaves;
    options.finalMessage = finalMessage;
    options.sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    return options;
}

}  // namespace

void RunUninstallProgress(CInstallerApp& app, const CFileList& files, bool deleteSaves, bool finalMessage,
                          QWidget* parent)
{
    CAppUninstallHost host(app);
    const std::vector<std::string> paths = ListedPaths(files);
    const UninstallTarget target = MakeUninstallTarget(app);
    const UninstallOptions options = RealOptions(deleteSaves, finalMessage);
    RunWithUninstallProgress(
        [&](IUninstallProgress& progress) { UninstallWorker(paths, target, host, progress, options); }, parent);
}

// True means that the user confirmed, not that the removal succeeded.
bool RunUninstall(CInstallerApp& app, const CFileList& files, QWidget* parent)
{
    CUninstallDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Through the application, which warns of an open manual first; the shell comes back to
    // RunUninstallProgress below.
    app.RunUninstallProgress(files, dialog.GetDeleteSaves(), true);
    return true;
}

void RunRollBackProgress(const CreatedByRun& created, const UninstallTarget& target, IUninstallHost& host,
                         QWidget* parent)
{
    // Unlike an uninstall, a rollback asks nothing: saves are set to be deleted and the final
    // message is off.
    const UninstallOptions options = RealOptions(true, false);
    RunWithUninstallProgress(
        [&](IUninstallProgress& progress) { RollBackInstall(created, target, host, progress, options); }, parent);
}

}  // namespace inst
