// A start-up that fails at any of its steps is followed by the program's exit as after a game:
// the exit must give back only what the start made, and leave the desktop as it found it.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Messages.h"
#include "engine/app/KuvApp.h"
#include "engine/data/FileCtrl.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/app/FakeAppPlatform.h"
#include "tests/engine/app/KuvAppFixture.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::FakeAppPlatform;
using testsupport::KuvAppTest;
using testsupport::ReadFile;

// A game folder that starts: the settings, the decoder library and a start script.
void WriteStartingGame(const testsupport::TempDir& dir)
{
    dir.WriteHostFile("Kuv.inf", "[system]\r\nTitle=テスト\r\nbrand=brand\r\ncode name=code\r\nwindow_w=800\r\n"
                                 "window_h=600\r\nGraphicDecodeDLL=System\\Graphic.dll\r\n");
    dir.WriteHostFile("System/Graphic.so", ReadFile(KUV_GRAPHIC_LIB_PATH));
    dir.WriteHostFile("SNR/start.txt", "[start]\r\nCLK 0\r\n");
}

struct FailedStart {
    const char* step;
    // Spoils the starting game folder or the desktop at one step of the start.
    std::function<void(const testsupport::TempDir& dir, FakeAppPlatform& platform)> spoil;
    bool ownsInstance;   // the start got as far as taking the instance lock
};

const FailedStart kFailedStarts[] = {
    {"no Kuv.inf", [](const testsupport::TempDir& dir, FakeAppPlatform&) { std::filesystem::remove(dir.HostOf("Kuv.inf")); }, false},
    {"another start runs",
     [](const testsupport::TempDir&, FakeAppPlatform& platform) {
         platform.lockResult = plat::IInstanceLock::AcquireResult::kAlreadyRunning;
     },
     false},
    {"screen smaller than the game",
     [](const testsupport::TempDir&, FakeAppPlatform& platform) { platform.screenInfo.screen = {640, 480, 24}; },
     true},
    {"screen unknown", [](const testsupport::TempDir&, FakeAppPlatform& platform) { platform.screenInfo.present = false; },
     true},
    {"started from a disc",
     [](const testsupport::TempDir& dir, FakeAppPlatform&) {
         dir.WriteHostFile("mounts", "/dev/sr0 " + dir.HostPath() + " iso9660 ro 0 0\n");
     },
     true},
    {"disc asked for and not given",
     [](const testsupport::TempDir&, FakeAppPlatform& platform) {
         platform.registry.SetValue(org::RegHive::kCurrentUser, "Software\\brand\\code", "INST_TYPE", "10");
         platform.answers = {plat::ID_OK, plat::ID_CANCEL};
     },
     true},
    {"no decoder library", [](const testsupport::TempDir& dir, FakeAppPlatform&) { std::filesystem::remove(dir.HostOf("System/Graphic.so")); },
     true},
    {"no window", [](const testsupport::TempDir&, FakeAppPlatform& platform) { platform.createWindowFails = true; }, true},
    {"no frame timer", [](const testsupport::TempDir&, FakeAppPlatform& platform) { platform.windowTimerFails = true; },
     true},
    {"no start script", [](const testsupport::TempDir& dir, FakeAppPlatform&) { std::filesystem::remove(dir.HostOf("SNR/start.txt")); },
     true},
};

TEST_F(KuvAppTest, TheExitAfterAFailedStartGivesBackWhatTheStartMade)
{
    for (const FailedStart& c : kFailedStarts) {
        SCOPED_TRACE(c.step);
        testsupport::TempDir game;
        testsupport::ScopedCurrentDir inGame(game.HostPath());
        kuv::CFileCtrl::ResetForTesting();
        WriteStartingGame(game);
        FakeAppPlatform local(game);
        c.spoil(game, local);
        testsupport::LogCapture log;
        kuv::IMessageSink* const before = kuv::GetMessageSink();
        {
            kuv::CKuvApp failed;
            failed.SetPlatform(&local);
            EXPECT_FALSE(failed.InitInstance());
            EXPECT_EQ(failed.ExitInstance(), 0);
            EXPECT_FALSE(local.lockHeld);
            EXPECT_FALSE(local.screenSaver.inhibited);
            EXPECT_EQ(kuv::GetMessageSink(), before);
            // A start that owned the game writes its settings at exit.
            if (c.ownsInstance) {
                EXPECT_TRUE(std::filesystem::exists(game.HostOf("config.inf")));
            }
        }

        // Nothing of the failed start is left over for the next one in the same process.
        testsupport::TempDir other;
        testsupport::ScopedCurrentDir inOther(other.HostPath());
        kuv::CFileCtrl::ResetForTesting();
        WriteStartingGame(other);
        FakeAppPlatform good(other);
        kuv::CKuvApp next;
        next.SetPlatform(&good);
        EXPECT_TRUE(next.InitInstance());
        EXPECT_TRUE(good.lockHeld);
        EXPECT_EQ(next.ExitInstance(), 0);
        EXPECT_FALSE(good.lockHeld);
    }
    kuv::CFileCtrl::ResetForTesting();
}

// A start that ends after the script control was made and before the system save was read: the
// exit leaves the save as it is and says nothing of it, since it was never read.
TEST_F(KuvAppTest, AStartThatEndsBeforeTheSystemSaveIsReadKeepsItWithoutAWord)
{
    WriteStartingGame(dir);
    dir.WriteHostFile("Save/sys.sav", "a system save of an earlier play");
    app.FailScriptControlForTesting();
    EXPECT_FALSE(app.InitInstance());
    // What the window showed while it lived, then what was shown without it.
    ASSERT_NE(platform.window, nullptr);
    std::vector<std::string> told;
    for (const auto& box : platform.window->messageBoxes) told.push_back(box.text);
    app.ExitInstance();
    told.insert(told.end(), platform.messages.begin(), platform.messages.end());
    EXPECT_NE(std::find(told.begin(), told.end(), "スクリプトの初期化に失敗しました。"), told.end());
    for (const std::string& text : told) EXPECT_EQ(text.find("sys.sav"), std::string::npos) << text;
    EXPECT_EQ(dir.ReadHostFile("Save/sys.sav"), "a system save of an earlier play");
}

}  // namespace
