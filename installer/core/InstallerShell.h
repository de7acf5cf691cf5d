// What the setup program needs of the desktop: message boxes, the instance locks, the other
// programs' windows, and the windows it runs (the main menu, the uninstall). The program supplies
// the Qt one; tests supply a fake.
#pragma once

#include <memory>
#include <string>

#include "platform/GameWindow.h"   // the MB_* kinds and ID_* results of message boxes
#include "platform/InstanceLock.h"

namespace inst {

class CInstallerApp;
class CFileList;

// The error icon, beside the kinds of platform/GameWindow.h.
constexpr int MB_ICON_ERROR = 0x10;
// Added to a kind: the box belongs to no window of the program.
constexpr int MB_NO_OWNER = 0x10000;

class IInstallerShell {
public:
    virtual ~IInstallerShell();

    // A modal message box. caption null: the application's name ("Installer"). type: the plat
    // MB_* kinds or MB_ICON_ERROR, with MB_NO_OWNER or not. Returns the plat ID_* of the button
    // pressed.
    virtual int MessageBox(const char* text, const char* caption, int type) = 0;
    // True when a top-level window of any program carries exactly this caption (CP932). False
    // when none does, and also where the display server tells no program of the windows of
    // others (Wayland, no display): what cannot be known is taken as no window.
    virtual bool HasTopLevelWindow(const char* caption) = 0;
    // The lock of a name (CP932): the setup program's own "『title』インストーラ" and the game's,
    // named after its title. When held by this program, a request of another start brings the
    // main menu to the front.
    virtual std::unique_ptr<plat::IInstanceLock> CreateInstanceLock(const std::string& name) = 0;
    // Runs the main menu modally until it closes (mode 1).
    virtual void RunMainMenu(CInstallerApp& app) = 0;
    // The uninstall dialog and, on OK, the uninstall with its progress (mode 2 and the menu).
    virtual void RunUninstall(CInstallerApp& app, const CFileList& files) = 0;
    // The uninstall worker with its progress dialog; also the rollback of an unfinished
    // install. True when it ran to its end.
    virtual bool RunUninstallProgress(CInstallerApp& app, const CFileList& files, bool deleteSave,
                                      bool finalMessage) = 0;
};

}  // namespace inst
