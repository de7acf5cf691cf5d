/*
 * Gives the installer its desktop windows and its instance lock, and looks for other programs'
 * windows by caption. m_front ties the parts together: RunMainMenu sets it while the menu is open,
 * boxes and uninstall dialogs take it as their owner, and the lock's callback raises it. Without a
 * menu it is null and those windows have no owner.
 */
#include "installer/ui/QtInstallerShell.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include "installer/core/InstallerApp.h"
#include "installer/ui/DialogText.h"
#include "installer/ui/MainMenuDlg.h"
#include "installer/ui/UninstallRun.h"
#include "installer/ui/WindowIcon.h"
#include "platform/qt/GameMessageBox.h"
#include "platform/qt/InstanceLock.h"

namespace inst {

// The Qt application object must exist by now, as the icon is drawn into pixmaps.
CQtInstallerShell::CQtInstallerShell(std::string lockFolder, std::unique_ptr<plat::ITopLevelWindows> windows)
    : m_lockFolder(std::move(lockFolder)), m_windows(std::move(windows))
{
    // Boxes shown before the setup ini is read carry the program's own icon.
    QApplication::setWindowIcon(MakeProgramIcon());
}

CQtInstallerShell::~CQtInstallerShell() = default;

std::unique_ptr<plat::ITopLevelWindows> CQtInstallerShell::DesktopWindows()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    return plat::CreateX11TopLevelWindows(nullptr);
}

// MB_NO_OWNER only decides the owner here and is masked out of the type handed on.
int CQtInstallerShell::MessageBox(const char* text, const char* caption, int type)
{
    const QString title = caption != nullptr ? FromCp932(caption) : QStringLiteral("Installer");
    QWidget* owner = (type & MB_NO_OWNER) != 0 ? nullptr : m_front.data();
    return plat::ShowGameMessageBox(owner, title, text, type & ~MB_NO_OWNER);
}

// False also covers the unknown case: no window list, or one that could not be read.
bool CQtInstallerShell::HasTopLevelWindow(const char* caption)
{
    std::vector<std::string> captions;
    if (caption == nullptr || !m_windows || !m_windows->ListCaptions(captions)) return false;
    // Captions are compared as the text a player reads, converted as every text shown in Qt is.
    const QString wanted = FromCp932(caption);
    for (const std::string& shown : captions) {
        if (QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())) == wanted) return true;
    }
    return false;
}

// The callback holds this shell, so it must not run after the shell is gone. It reads m_front when
// it runs, not when the lock is made; showNormal comes first to bring back a minimised window.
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

// Sets the game's icon here too, since an uninstall can run without the menu having done so.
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
