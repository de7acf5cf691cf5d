// The setup program. Started from the disc it copies itself to a private temporary folder and
// starts that copy (a program running from the disc would keep the disc busy); the copy shows the
// main menu. The installed copy, started from its uninstall shortcut, does the same and uninstalls.
#include <string>
#include <vector>

#include <QApplication>
#include <QLocale>

#include "foundation/RegistryStore.h"
#include "installer/core/InstallerApp.h"
#include "installer/core/TempCopy.h"
#include "installer/ui/QtInstallerShell.h"
#include "platform/HostPath.h"
#include "platform/qt/QtTranslations.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Installer"));
    plat::InstallQtTranslations(application, QLocale::system());

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

    org::CRegistryStore registry;
    inst::CQtInstallerShell shell;
    inst::CInstallerApp app(shell, registry);
    const inst::StartResult result = app.Start(arguments);
    // A copy running from its private temporary folder removes that folder as it ends; the
    // relaunch's marker proves the folder its own, so anywhere else nothing is removed.
    std::string programFolder;
    if (plat::GetProgramFolder(programFolder)) inst::CleanUpTempCopy(programFolder.c_str());
    switch (result) {
    case inst::StartResult::kRelaunched:
    case inst::StartResult::kMainMenuRun:
    case inst::StartResult::kUninstallRun:
    case inst::StartResult::kAlreadyRunning:
        return 0;
    default:
        return 1;
    }
}
