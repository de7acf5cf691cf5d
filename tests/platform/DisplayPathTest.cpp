#include "platform/DisplayPath.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

// Names for messages: '/' for '\', and relative to the current folder (the game) below it.
TEST(DisplayPathTest, NamesAsThePlayerWritesThem)
{
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inGame(dir.HostPath());
    const std::string game = dir.Logical();   // "\\tmp\\...", CP932; the test's folder is ASCII
    std::string gameUpper = game;
    for (char& c : gameUpper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

    struct Case {
        std::string logical;
        std::string shown;
    };
    const Case cases[] = {
        {"GRP1\\BG_SKY.png", "GRP1/BG_SKY.png"},
        {game + "\\GRP1\\BG_SKY.png", "GRP1/BG_SKY.png"},
        {gameUpper + "\\GRP1\\BG_SKY.png", "GRP1/BG_SKY.png"},   // the lookup ignores ASCII case too
        {game + "x\\BG.png", dir.HostPath() + "x/BG.png"},   // a sibling folder is not below
        {"\\usr\\share\\pic.png", "/usr/share/pic.png"},
        // 0x5C is the trail byte of "ソ": no separator there.
        {"\x83\x5C\x83\x74\x83\x67\\a.png", "\x83\x5C\x83\x74\x83\x67/a.png"},
        {"", ""},
        {game + "\\", ""},   // an empty name joined to the game folder
    };
    for (const Case& c : cases) EXPECT_EQ(plat::PathForDisplay(c.logical.c_str()), c.shown) << c.logical;
    EXPECT_EQ(plat::PathForDisplay(nullptr), "");
}

}  // namespace
