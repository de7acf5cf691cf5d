// A setup program shell without windows: message boxes are recorded and answered, locks live in
// a set of names, the desktop's windows in a set of captions, and the main menu runs a function
// of the test.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "installer/core/InstallerShell.h"
#include "platform/GameWindow.h"

namespace flowtest {

class FakeInstallerShell : public inst::IInstallerShell {
public:
    struct Box {
        std::string text;
        std::string caption;   // empty for the application's name
        int type;
    };

    int MessageBox(const char* text, const char* caption, int type) override
    {
        boxes.push_back(Box{text != nullptr ? text : "", caption != nullptr ? caption : "", type});
        return answer;
    }
    bool HasTopLevelWindow(const char* caption) override { return windows.count(caption) != 0; }
    std::unique_ptr<plat::IInstanceLock> CreateInstanceLock(const std::string& name) override;
    void RunMainMenu(inst::CInstallerApp& app) override
    {
        if (onMainMenu) onMainMenu(app);
    }
    void RunUninstall(inst::CInstallerApp&, const inst::CFileList&) override { ++uninstallRuns; }
    bool RunUninstallProgress(inst::CInstallerApp& app, const inst::CFileList& files, bool deleteSave,
                              bool finalMessage) override
    {
        ++uninstallProgressRuns;
        if (onUninstallProgress) onUninstallProgress(app, files, deleteSave, finalMessage);
        return true;
    }

    std::vector<Box> boxes;
    int answer = plat::ID_OK;
    std::function<void(inst::CInstallerApp&)> onMainMenu;
    // Runs in place of the uninstall's progress dialog (unset: nothing is removed).
    std::function<void(inst::CInstallerApp&, const inst::CFileList&, bool, bool)> onUninstallProgress;
    std::set<std::string> held;   // names of the locks held, by anyone
    std::set<std::string> windows;   // captions of the desktop's windows
    int uninstallRuns = 0;
    int uninstallProgressRuns = 0;
};

}  // namespace flowtest
