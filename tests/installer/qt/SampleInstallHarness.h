// Installs the sample game from its two discs (the build's sample-discs) into a temporary home
// with the setup program's own start-up, install flow and dialogs. The choice dialogs are
// answered with their defaults (OK), the copy runs in its real progress dialog, every message box
// is recorded and answered with its default button. HOME and the XDG folders point into the
// temporary folder for the harness's life, so nothing of the user's is read or written.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RegistryStore.h"
#include "installer/core/InstallFlow.h"
#include "installer/ui/QtInstallerShell.h"
#include "platform/Mounts.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace insttest {

class CSampleInstall {
public:
    // withDesktop false: a fresh account without a desktop folder and without its user-dirs file.
    explicit CSampleInstall(bool withDesktop = true);
    ~CSampleInstall();

    // The whole run: the setup program started in mode 1 on DISC1, its install button. Choices:
    // the default destination, the shortcuts the dialog offers, no file check unless asked for.
    inst::InstallOutcome Install(bool withFileCheck = false);

    testsupport::TempDir& Temp() { return m_temp; }
    org::CRegistryStore& Registry() { return m_registry; }
    const plat::CMountTable& Mounts() const { return m_mounts; }
    // Host folders: the home, the runtime folder (instance locks), the discs.
    std::string HomeHost() const { return m_temp.HostOf("home"); }
    std::string RuntimeHost() const { return m_temp.HostOf("runtime"); }
    static std::string DiscHost(int disc);
    // Where the game went (host path) and the texts of the boxes shown so far (UTF-8).
    std::string InstallFolderHost() const;
    const std::vector<std::string>& Boxes() const { return m_boxes; }

private:
    testsupport::TempDir m_temp;
    std::vector<std::unique_ptr<testsupport::ScopedEnv>> m_env;
    org::CRegistryStore m_registry;
    plat::CMountTable m_mounts;
    std::vector<std::string> m_boxes;
    std::string m_installFolder;
};

// The install flow's dialogs as the harness answers them: the choice dialogs with OK (the file
// check box as given), the copy and the check in their real dialogs.
std::unique_ptr<inst::IInstallFlowUi> MakeHarnessFlowUi(inst::CInstallerApp& app, const plat::CMountTable* mounts,
                                                        bool withFileCheck);

// The desktop shell with the main menu's run handed to the test (the app as mode 1 opens it).
class CMenuShell : public inst::CQtInstallerShell {
public:
    CMenuShell(std::string lockFolder, std::function<void(inst::CInstallerApp&)> menu)
        : CQtInstallerShell(std::move(lockFolder)), m_menu(std::move(menu))
    {
    }
    void RunMainMenu(inst::CInstallerApp& app) override { m_menu(app); }

private:
    std::function<void(inst::CInstallerApp&)> m_menu;
};

}  // namespace insttest
