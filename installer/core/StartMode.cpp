/*
 * Picks the start mode from the argument count first and the mode character second, so a lone "2"
 * relaunches instead of uninstalling.
 */
#include "installer/core/StartMode.h"

namespace inst {

StartMode DecideStartMode(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) return StartMode::kRelaunchChecked;
    if (arguments.size() == 1) return StartMode::kRelaunch;
    const char first = arguments[0].empty() ? '\0' : arguments[0][0];
    if (first == '0') return StartMode::kRelaunchUninstall;
    if (first == '2') return StartMode::kUninstall;
    return StartMode::kMainMenu;
}

}  // namespace inst
