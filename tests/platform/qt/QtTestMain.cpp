// The test program's main: one application object for all tests, on Qt's offscreen platform
// whatever the environment says (no display is needed). The offscreen screen is made
// 1280 x 1024, larger than the test games and of another aspect, so full-screen tests see the
// picture scaled with black bars above and below it.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/qt/GameApplication.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    const std::string config = "/tmp/kuv_qt_tests_screen_" + std::to_string(getpid()) + ".json";
    {
        std::ofstream out(config);
        out << R"({ "screens": [ { "name": "Test", "x": 0, "y": 0, "width": 1280, "height": 1024,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
    }
    std::string platform = "offscreen:configfile=" + config;
    std::vector<char*> args{argv[0], const_cast<char*>("-platform"), platform.data()};
    int qtArgc = static_cast<int>(args.size());
    int result;
    {
        plat::CGameApplication app(qtArgc, args.data());
        result = RUN_ALL_TESTS();
    }
    std::remove(config.c_str());
    return result;
}
