// The setup program's windows on the desktop: message boxes, the instance locks, the main menu
// and the uninstall dialogs.
#pragma once

#include <QPointer>

#include "installer/core/InstallerShell.h"
#include "platform/Mounts.h"

class QWidget;

namespace inst {

class CQtInstallerShell : public IInstallerShell {
public:
    // lockFolder: host folder of the lock files (tests give their own); empty for the runtime
    // folder.
    explicit CQtInstallerShell(std::string lockFolder = std::string());
    ~CQtInstallerShell() override;

    int MessageBox(const char* text, const char* caption, int type) override;
    std::unique_ptr<plat::IInstanceLock> CreateInstanceLock(const std::string& name) override;
    void RunMainMenu(CInstallerApp& app) override;
    void RunUninstall(CInstallerApp& app, const CFileList& files) override;
    bool RunUninstallProgress(CInstallerApp& app, const CFileList& files, bool deleteSave,
                              bool finalMessage) override;

private:
    std::string m_lockFolder;
    plat::CMountTable m_mounts;
    QPointer<QWidget> m_front;   // the window boxes belong to and a second start raises
};

}  // namespace inst
