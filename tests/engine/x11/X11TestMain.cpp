// The test program's main: an Xvfb of its own, then one application object on Qt's X11 platform
// for all tests. Without Xvfb the tests skip themselves.
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/qt/GameApplication.h"
#include "tests/engine/x11/X11TestDisplay.h"
#include "tests/support/VirtualXServer.h"

namespace x11test {

const std::string& Display()
{
    static testsupport::VirtualXServer server("1024x768x24");
    return server.Display();
}

}  // namespace x11test

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no server.
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (x11test::Display().empty()) {
        std::vector<char*> args{argv[0], const_cast<char*>("-platform"), const_cast<char*>("offscreen")};
        int qtArgc = static_cast<int>(args.size());
        plat::CGameApplication app(qtArgc, args.data());
        return RUN_ALL_TESTS();
    }
    setenv("DISPLAY", x11test::Display().c_str(), 1);
    // No session bus: libdbus would otherwise try to start one on the test's display for Qt
    // (X11 autolaunch), which the tests do not need.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kuv-input-test-bus", 0);
    std::vector<char*> args{argv[0], const_cast<char*>("-platform"), const_cast<char*>("xcb")};
    int qtArgc = static_cast<int>(args.size());
    plat::CGameApplication app(qtArgc, args.data());
    return RUN_ALL_TESTS();
}
