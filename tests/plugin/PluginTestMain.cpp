// The plug-in tests' main: one application object for all tests, on Qt's offscreen platform
// whatever the environment says, and no sound device (the plug-in then uses a null output).
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>

#include "plugin/MpvRelease.h"
#include "tests/plugin/PluginTestSupport.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> args{argv[0], const_cast<char*>("-platform"), const_cast<char*>("offscreen")};
    int qtArgc = static_cast<int>(args.size());
    QApplication app(qtArgc, args.data());
    const int result = RUN_ALL_TESTS();
    // Closed players are let go of on threads of the plug-in: over before the leak check, both
    // those of the loaded library and those of the static build that some tests look inside.
    plugintest::WaitForReleases(10000);
    vidplay::WaitForMpvReleases(10000);
    return result;
}
