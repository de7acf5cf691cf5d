#include "installer/ui/QtInstallerShell.h"

#include <QApplication>
#include <QWidget>

#include "installer/core/InstallerApp.h"
#include "installer/ui/DialogText.h"
#include "installer/ui/MainMenuDlg.h"
#include "installer/ui/UninstallRun.h"
#include "installer/ui/WindowIcon.h"
#include "platform/qt/GameMessageBox.h"
#include "platform/qt/InstanceLock.h"

namespace inst {

CQtInstallerShell::CQtInstallerShell(std::string lockFolder) : m_lockFolder(std::move(lockFolder))
{
    // Boxes shown before the setup ini is read carry the program's own icon.
    QApplication::setWindowIcon(MakeProgramIcon());
}

CQtInstallerShell::~CQtInstallerShell() = default;

int CQtInstallerShell::MessageBox(const char* text, const char* caption, int type)
{
    const QString title = caption != nullptr ? FromCp932(caption) : QStringLiteral("Installer");
    return plat::ShowGameMessageBox(m_front, title, text, type);
}

std::unique_ptr<plat::IInstanceLock> CQtInstallerShell::CreateInstanceLock(const std::string& name)
{
    auto raise = [this] {
        if (m_front == nullptr) return;
        m_front->showNormal();
        m_front->raise();
        m_front->activateWindow();
    };
    return std::make_unique<plat::CInstanceLock>(name, raise, m_lockFolder);
}

void CQtInstallerShell::RunMainMenu(CInstallerApp& app)
{
    CMainMenuDlg menu(app, &m_mounts);
    m_front = &menu;
    menu.exec();
    m_front = nullptr;
}

void CQtInstallerShell::RunUninstall(CInstallerApp& app, const CFileList& files)
{
    QApplication::setWindowIcon(MakeWindowIcon(app));
    inst::RunUninstall(app, files, m_front);
}

bool CQtInstallerShell::RunUninstallProgress(CInstallerApp& app, const CFileList& files, bool deleteSave,
                                             bool finalMessage)
{
    inst::RunUninstallProgress(app, files, deleteSave, finalMessage, m_front);
    return true;
}

}  // namespace inst
