// The program's platform hands the system information page a probe with the screens and the
// media libraries (Qt's offscreen screen of 1280 x 1024, see QtTestMain.cpp).
#include <string>

#include <gtest/gtest.h>

#include "engine/screens/SysInfoPg.h"
#include "tests/engine/qt/TempFolderQtAppPlatform.h"

namespace {

TEST(SystemReportQtTest, TheProgramsProbeKnowsTheScreensAndTheMediaLibraries)
{
    testsupport::TempDir dir;
    testsupport::TempFolderQtAppPlatform platform(dir);
    plat::ISystemProbe& probe = platform.SystemProbe();

    const std::vector<std::string> versions = probe.LibraryVersions();
    ASSERT_EQ(2u, versions.size());
    EXPECT_EQ(0u, versions[0].rfind("SDL ", 0)) << versions[0];
    EXPECT_EQ(0u, versions[1].rfind("Qt ", 0)) << versions[1];

    const std::vector<plat::ScreenReport> screens = probe.Screens();
    ASSERT_EQ(1u, screens.size());
    const std::string report = kuv::CSysInfoPg::BuildReport(probe);
    EXPECT_NE(std::string::npos, report.find("【グラフィック】\r\n    " + screens[0].name + " 1280x1024 (0, 0)\r\n"))
        << report;
}

}  // namespace
