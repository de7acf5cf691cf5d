/*
 * Checks which start mode the command-line arguments choose, by their count and the first
 * character of the first one.
 */
#include "installer/core/StartMode.h"

#include <gtest/gtest.h>

namespace {

using inst::StartMode;

TEST(StartModeTest, CommandLinesChooseTheirMode)
{
    // With two or more arguments, a first one that starts with neither 0 nor 2, an empty one
    // included, means the main menu.
    const struct {
        std::vector<std::string> arguments;
        StartMode expected;
    } cases[] = {
        {{}, StartMode::kRelaunchChecked},
        {{"1"}, StartMode::kRelaunch},
        {{"0"}, StartMode::kRelaunch},   // one argument never uninstalls
        {{"0", "/home/me/Game"}, StartMode::kRelaunchUninstall},
        {{"07", "/home/me/Game"}, StartMode::kRelaunchUninstall},   // only the first character counts
        {{"2", "/tmp/x"}, StartMode::kUninstall},
        {{"2x", "/tmp/x", "extra"}, StartMode::kUninstall},
        {{"1", "/media/disc"}, StartMode::kMainMenu},
        {{"", "/media/disc"}, StartMode::kMainMenu},
        {{"3", "/media/disc"}, StartMode::kMainMenu},
    };
    for (const auto& c : cases) {
        std::string line;
        // The brackets keep an empty argument visible in a failure message, as in [][/media/disc].
        for (const std::string& a : c.arguments) line += "[" + a + "]";
        EXPECT_EQ(inst::DecideStartMode(c.arguments), c.expected) << line;
    }
}

}  // namespace
