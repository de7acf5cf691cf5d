/*
 * Drives the application object through start-up, settings, wait flags and repainting against a
 * fake platform and a temporary game folder, so that each test decides which files, screen,
 * registry values and box answers it meets. Tests on KuvAppTest call GetSystemInfo or InitInstance
 * themselves and then look at the boxes, flags and files left behind, while those on
 * KuvAppRunningTest begin with the window already open. A start that fails is still followed by
 * ExitInstance, and some checks depend on what that call writes or leaves alone. Box texts are
 * compared whole, so a reworded message or an extra box fails a test.
 */
#include "engine/app/KuvApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/data/FileCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/app/FakeAppPlatform.h"
#include "tests/engine/app/KuvAppFixture.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::FakeAppPlatform;
using testsupport::KuvAppTest;
using testsupport::KuvAppRunningTest;

TEST_F(KuvAppTest, SystemInfoNeedsKuvInf)
{
    EXPECT_FALSE(app.GetSystemInfo());
    EXPECT_TRUE(app.GetString(kuv::STR_TITLE).IsNull());
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(platform.messages.size(), 1u);   // the file is named, nothing follows
    EXPECT_EQ(platform.messages[0], "システム情報のロードに失敗しました。\nKuv.inf");
    app.ExitInstance();

    // The same object loads the folder once the file exists, so neither the failed start nor
    // ExitInstance blocks another try. The argument supplies the line that the IsFullScreen check
    // below depends on.
    WriteKuvInf("fullscreen=1\r\n");
    ASSERT_TRUE(app.GetSystemInfo());
    EXPECT_STREQ(app.GetString(kuv::STR_EXEC_DIR).GetBuf(), dir.Logical().c_str());
    EXPECT_STREQ(app.GetString(kuv::STR_TITLE).GetBuf(), "テスト");
    EXPECT_STREQ(app.GetString(kuv::STR_CODE_NAME).GetBuf(), "code");
    EXPECT_EQ(app.GetSize(kuv::SIZE_WINDOW_H), 600);
    EXPECT_TRUE(app.IsFullScreen());
}

TEST_F(KuvAppTest, ASecondStartActivatesTheFirstAndWritesNothing)
{
    WriteKuvInf();
    dir.WriteHostFile("config.inf", "[text]\r\nmessage_speed=1\r\n");
    // The lock answers as if another copy held it. The title reaches the lock, so Kuv.inf has to
    // be read before the lock is taken.
    platform.lockResult = plat::IInstanceLock::AcquireResult::kAlreadyRunning;
    EXPECT_FALSE(app.InitInstance());
    app.ExitInstance();
    EXPECT_EQ(platform.activations, 1);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.lockTitle, "テスト");
    // ExitInstance has already run. Had it saved the settings, the refused copy would have
    // overwritten those of the copy that is still running.
    EXPECT_EQ(dir.ReadHostFile("config.inf"), "[text]\r\nmessage_speed=1\r\n");
    EXPECT_FALSE(platform.screenSaver.inhibited);
}

TEST_F(KuvAppTest, StartUpChecksFailInOrderWithTheirMessages)
{
    // Each row trips one check, so its single box tells which check stopped the start. 799 x 600
    // is one pixel short in width with just enough height, which shows that one direction alone is
    // enough to fail.
    struct Case {
        const char* name;
        plat::ScreenFacts screen;
        bool onDisc;
        const char* message;
    } cases[] = {
        {"small screen", {640, 480, 24}, false, "画面サイズを８００×６００以上にしてから起動して下さい。"},
        {"screen narrower than the game", {799, 600, 24}, false, "画面サイズを８００×６００以上にしてから起動して下さい。"},
        {"few colours", {1024, 768, 8}, false, "画面の色をHigh-color以上にして実行して下さい。"},
        {"on a disc", {1024, 768, 24}, true, "ＣＤ－ＲＯＭドライブ上からは実行できません。"},
    };
    WriteKuvInf();
    for (const auto& c : cases) {
        // A new platform and application for each row keep one row's boxes from being counted in
        // the next. The folder is shared, which is why both branches below rewrite the mounts
        // file.
        FakeAppPlatform local(dir);
        local.screenInfo.screen = c.screen;
        if (c.onDisc) {
            // The game folder itself is listed as the mount point of an iso9660 file system, which
            // is how a disc is recognised.
            dir.WriteHostFile("mounts", "/dev/sr0 " + dir.HostPath() + " iso9660 ro 0 0\n");
        } else {
            dir.WriteHostFile("mounts", "");
        }
        kuv::CKuvApp fresh;
        fresh.SetPlatform(&local);
        EXPECT_FALSE(fresh.InitInstance()) << c.name;
        ASSERT_EQ(local.messages.size(), 1u) << c.name;
        EXPECT_EQ(local.messages[0], c.message) << c.name;
        fresh.ExitInstance();
        EXPECT_FALSE(local.screenSaver.inhibited) << c.name;
    }
    // The size asked for is the game's own.
    dir.WriteHostFile("Kuv.inf", "[system]\r\nTitle=t\r\nwindow_w=1280\r\nwindow_h=720\r\n");
    FakeAppPlatform local(dir);
    // 1024 x 768 would pass the 800 x 600 limit of the rows above, so this refusal has to come
    // from window_w and window_h.
    local.screenInfo.screen = {1024, 768, 24};
    kuv::CKuvApp fresh;
    fresh.SetPlatform(&local);
    EXPECT_FALSE(fresh.InitInstance());
    ASSERT_EQ(local.messages.size(), 1u);
    EXPECT_EQ(local.messages[0], "画面サイズを１２８０×７２０以上にしてから起動して下さい。");
    fresh.ExitInstance();
}

TEST_F(KuvAppTest, MinimalInstallationAsksForTheDiscUntilCancelled)
{
    WriteKuvInf();
    // The last part of the key is the code name that Kuv.inf gives.
    platform.registry.SetValue(org::RegHive::kCurrentUser, "Software\\brand\\code", "INST_TYPE", "10");
    // The answers are used up one per box: OK with no disc present brings the question back, and
    // Cancel then ends the start.
    platform.answers = {plat::ID_OK, plat::ID_CANCEL};
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1], "DiscをDVD-ROMドライブに入れてOKを押して下さい。");
    app.ExitInstance();
}

TEST_F(KuvAppTest, AMissingDecoderLibraryIsFatal)
{
    WriteKuvInf();
    testsupport::LogCapture log;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0], "System/Graphic.dllのロードに失敗しました。");
    EXPECT_EQ(platform.messages[1], "FILED_INIT");   // no strings file: the key itself is shown
    app.ExitInstance();
    // The settings are written at exit by the engine that ran.
    EXPECT_NE(dir.ReadHostFile("config.inf").find("[message_window]"), std::string::npos);
}

TEST_F(KuvAppTest, KeyMessagesComeFromTheStringsFile)
{
    WriteKuvInf();
    dir.WriteHostFile("strings.txt", "[String]\r\nGAME_END=終了しますか？\r\n");
    ASSERT_TRUE(app.GetSystemInfo());
    std::string text;
    // KeyMessageBox only looks the text up and reports whether the key exists. The single box
    // counted below comes from ShowKeyMessage, which falls back to the key.
    ASSERT_TRUE(app.KeyMessageBox("GAME_END", text));
    EXPECT_EQ(text, "終了しますか？");
    EXPECT_FALSE(app.KeyMessageBox("RETURN_TITLE", text));
    app.ShowKeyMessage("RETURN_TITLE", plat::MB_YESNO_BUTTONS);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0], "RETURN_TITLE");
}

TEST_F(KuvAppTest, WaitFlagsAndSkipRules)
{
    // WAIT_CLICK must still be set after this loop, so WAIT_TEXT has to be numbered after it;
    // otherwise the turn of WAIT_CLICK would clear it again.
    for (int flag = 0; flag < kuv::WAIT_COUNT; ++flag) {
        app.SetWait(flag, true);
        EXPECT_TRUE(app.IsWaiting()) << flag;
        app.SetWait(flag, false);
    }
    // The end of a reveal (WAIT_TEXT cleared) starts the click wait.
    EXPECT_TRUE(app.GetWait(kuv::WAIT_CLICK));
    app.SetWait(kuv::WAIT_CLICK, false);
    EXPECT_FALSE(app.IsWaiting());
    app.SetWait(kuv::WAIT_COUNT, true);   // out of range: ignored
    EXPECT_FALSE(app.IsWaiting());

    app.GetConfig().skipMode = 0;
    app.SetMode(1, true);
    EXPECT_TRUE(app.IsSkip());
    app.GetConfig().skipMode = 1;   // only read text, and nothing is known to be read yet
    EXPECT_FALSE(app.IsSkip());
    EXPECT_TRUE(app.IsCtrlSkip());

    app.GetConfig().sound[kuv::SND_CH_ALL].mute = 1;
    EXPECT_FALSE(app.CanPlaySound());
    app.GetConfig().sound[kuv::SND_CH_ALL].mute = 0;
    // With the master channel unmuted, a minimised window still silences the game unless
    // nonactivePlaySound is set.
    app.SetMinimized(true);
    EXPECT_FALSE(app.CanPlaySound());
    app.GetConfig().nonactivePlaySound = 1;
    EXPECT_TRUE(app.CanPlaySound());
}

}  // namespace

namespace {

TEST_F(KuvAppTest, WindowPositionKeepsTheWindowOnScreen)
{
    WriteKuvInf();
    ASSERT_TRUE(app.GetSystemInfo());
    // The centred position is (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212. A stored position
    // past the left or top limit goes to 0, not to the limit, while 5000 is pulled back to 1280 -
    // 10 and 1024 - 10.
    struct Case {
        bool stored;
        int32_t x, y;
        int32_t expectedX, expectedY;
    } cases[] = {
        {false, 0, 0, 240, 212},        // centred on 1280 x 1024
        {true, 100, 50, 100, 50},
        {true, -801, -601, 0, 0},        // further off than the window is wide or high
        {true, -800, -600, -800, -600},  // just inside that limit
        {true, 5000, 5000, 1270, 1014},  // at most 10 pixels from the right and bottom edges
    };
    for (const auto& c : cases) {
        app.GetConfig().setWindowPos = c.stored ? 1 : 0;
        app.GetConfig().windowX = c.x;
        app.GetConfig().windowY = c.y;
        const POINT position = app.InitialWindowPosition(1280, 1024);
        EXPECT_EQ(position.x, c.expectedX) << c.x;
        EXPECT_EQ(position.y, c.expectedY) << c.y;
        if (!c.stored) {
            // A centred position is kept in the settings for the next start.
            EXPECT_EQ(app.GetConfig().windowX, 240);
            EXPECT_EQ(app.GetConfig().windowY, 212);
        }
    }
}

TEST_F(KuvAppRunningTest, RedrawIsClippedToTheBackBuffer)
{
    // The rectangles hold corners, not sizes, and the expected one is the overlap with the 800 x
    // 600 buffer: {700, 500, 900, 700} keeps its left and top and ends at 800, 600.
    struct Case {
        RECT area;
        RECT shown;
    } cases[] = {
        {{0, 0, 0xffff, 0xffff}, {0, 0, 800, 600}},    // the whole-area mark
        {{-50, -20, 100, 80}, {0, 0, 100, 80}},         // negative left and top
        {{700, 500, 900, 700}, {700, 500, 800, 600}},   // past the right and bottom
        {{300, 200, 310, 205}, {300, 200, 310, 205}},
    };
    uint8_t shade = 10;
    for (const auto& c : cases) {
        // The shade changes with each case (10, 30, 50, 70), so a pixel left by an earlier repaint
        // cannot pass. Shade 10 is expected as 0xFF0A0000.
        RepaintWith(shade, 0, 0, &c.area);
        ASSERT_FALSE(platform.window->presented.empty()) << c.area.left;
        // As the engine asked for it: the window would clip it too, so its own clip hides nothing.
        const RECT& shown = platform.window->presented.back().requested;
        EXPECT_EQ(shown.left, c.shown.left);
        EXPECT_EQ(shown.top, c.shown.top);
        EXPECT_EQ(shown.right, c.shown.right);
        EXPECT_EQ(shown.bottom, c.shown.bottom);
        EXPECT_EQ(platform.window->SurfacePixel(c.shown.left, c.shown.top), 0xFF000000u | (uint32_t{shade} << 16));
        EXPECT_FALSE(app.IsUpdate());
        shade = static_cast<uint8_t>(shade + 20);
    }
}

TEST_F(KuvAppRunningTest, TheWindowOpensWithTheMenuAndFrameTimer)
{
    EXPECT_EQ(platform.windowTitle, "テスト");
    ASSERT_EQ(platform.menuEntries.size(), 6u);
    EXPECT_EQ(platform.menuEntries[0].text, "ゲーム(&G)");
    EXPECT_TRUE(platform.window->IsTimerRunning(1));
    EXPECT_EQ(platform.window->showCount, 1);
    // The failed starts above leave the screen saver alone; it is held off once the game is
    // running.
    EXPECT_TRUE(platform.screenSaver.inhibited);
}

}  // namespace
