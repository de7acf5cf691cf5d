// A game folder of its own for an engine started on the program's Qt services: a temporary folder
// that is the current folder and holds the settings and runtime folders, the real image decoder
// library and a Kuv.inf with the given title (CP932 text, as a game's file has it).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/data/FileCtrl.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace testsupport {

class QtGameFolder {
public:
    explicit QtGameFolder(const std::string& title)
        : configHome("XDG_CONFIG_HOME", dir.HostOf("config").c_str()),
          runtimeDir("XDG_RUNTIME_DIR", dir.HostPath().c_str()),
          inFolder(dir.HostPath())
    {
        kuv::CFileCtrl::ResetForTesting();
        std::ifstream in(KUV_GRAPHIC_LIB_PATH, std::ios::binary);
        std::ostringstream library;
        library << in.rdbuf();
        EXPECT_FALSE(library.str().empty()) << KUV_GRAPHIC_LIB_PATH;
        dir.WriteHostFile("System/Graphic.so", library.str());
        dir.WriteHostFile("Kuv.inf", "[system]\r\nTitle=" + title +
                                         "\r\nbrand=brand\r\ncode name=code\r\nwindow_w=800\r\nwindow_h=600\r\n"
                                         "GraphicDecodeDLL=System\\Graphic.dll\r\n");
    }
    ~QtGameFolder() { kuv::CFileCtrl::ResetForTesting(); }
    QtGameFolder(const QtGameFolder&) = delete;
    QtGameFolder& operator=(const QtGameFolder&) = delete;

    TempDir dir;   // first: the members below live in it
    ScopedEnv configHome;
    ScopedEnv runtimeDir;
    ScopedCurrentDir inFolder;
};

}  // namespace testsupport
