// How the command line of the setup program chooses what it does.
//
// Arguments (after the program name): none - the user started it from the disc; one - relaunch
// without the installed-folder check; two or more - a mode (only its first character counts)
// and the folder to work from (the disc, or the install folder). Arguments after the second are
// ignored.
#pragma once

#include <string>
#include <vector>

namespace inst {

enum class StartMode {
    kRelaunchChecked,     // no argument: installed-folder check, then relaunch in mode 1
    kRelaunch,            // one argument: relaunch in mode 1
    kRelaunchUninstall,   // mode 0: installed copy; relaunch in mode 2 when installed
    kUninstall,           // mode 2: uninstall when installed
    kMainMenu,            // any other mode: the main menu, working from the folder
};

// Modes passed to RelaunchFromTemp.
constexpr int kModeInstalledCopy = 0;
constexpr int kModeMenu = 1;
constexpr int kModeUninstall = 2;

StartMode DecideStartMode(const std::vector<std::string>& arguments);

}  // namespace inst
