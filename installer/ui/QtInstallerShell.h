// The setup program's windows on the desktop: message boxes, the instance locks, the other
// programs' windows, the main menu and the uninstall dialogs.
#pragma once

#include <QPointer>

#include "installer/core/InstallerShell.h"
#include "platform/Mounts.h"
#include "platform/TopLevelWindows.h"

class QWidget;

namespace inst {

class CQtInstallerShell : public IInstallerShell {
public:
    // lockFolder: host folder of the lock files (tests give their own); empty for the runtime
    // folder. windows: the other programs' windows; null when they cannot be known.
    explicit CQtInstallerShell(std::string lockFolder = std::string(),
                               std::unique_ptr<plat::ITopLevelWindows> windows = DesktopWindows());
    ~CQtInstallerShell() override;

    // The window list of the display Qt runs on: X11's; none on any other platform (Wayland,
    // offscreen), where other programs' windows cannot be known.
    static std::unique_ptr<plat::ITopLevelWindows> DesktopWindows();

    int MessageBox(const char* text, const char* caption, int type) override;
    bool HasTopLevelWindow(const char* caption) override;
    std::unique_ptr<plat::IInstanceLock> CreateInstanceLock(const std::string& name) override;
    void RunMainMenu(CInstallerApp& app) override;
    void RunUninstall(CInstallerApp& app, const CFileList& files) override;
    bool RunUninstallProgress(CInstallerApp& app, const CFileList& files, bool deleteSave,
                              bool finalMessage) override;

private:
    std::string m_lockFolder;
    std::unique_ptr<plat::ITopLevelWindows> m_windows;
    plat::CMountTable m_mounts;
    QPointer<QWidget> m_front;   // the window boxes belong to and a second start raises
};

}  // namespace inst
