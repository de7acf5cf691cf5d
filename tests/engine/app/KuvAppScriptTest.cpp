// The engine running its scripts: start-up loads "start", the frame loop steps the interpreter,
// messages wait for clicks, and global variables and event flags live in the system save.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>
#include <string>

#include "engine/app/KuvApp.h"
#include "engine/script/SptCtrl.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/SampleGameFiles.h"
#include "tests/engine/app/KuvAppFixture.h"

namespace {

class KuvAppScriptTest : public testsupport::KuvAppRunningTest {
protected:
    std::string StartScript() const override
    {
        return "[start]\r\n@G2=5\r\n一行目\r\n#sub\r\nEvent 1, 3\r\n二行目\r\nFontSize 30\r\nEnableMenu 3, 0\r\n"
               "End 0\r\n";
    }
    void SetUp() override
    {
        dir.WriteHostFile("SNR/glo.txt", "[other]\r\nReturn\r\n[sub]\r\n@3=@G2+1\r\nReturn\r\n");
        KuvAppRunningTest::SetUp();
    }
    // Idle passes until the loop may block.
    void RunIdle()
    {
        for (int i = 0; i < 100 && app.OnIdle(0) != 0; ++i) {
        }
    }
    std::string LastMessage() const { return org::ToStdString(app.GetLastMessage()); }
};

TEST_F(KuvAppScriptTest, StartRunsWithMessagesWaitingForClicksAndAGloCall)
{
    kuv::CSptCtrl* ctrl = app.GetSptCtrl();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->IsRunning());
    RunIdle();
    EXPECT_EQ(LastMessage(), "一行目");
    EXPECT_TRUE(app.GetWait(kuv::WAIT_CLICK));
    EXPECT_EQ(ctrl->GetVariables().GetGlobal(2), 5);
    EXPECT_FALSE(dir.ReadHostFile("Save/sys.sav").empty());   // a global change is saved at once

    app.OnClick();
    RunIdle();
    EXPECT_EQ(LastMessage(), "二行目");
    EXPECT_EQ(ctrl->GetVariables().GetLocal(3), 6);
    EXPECT_EQ(app.GetEventFlags().GetByte(1), 0x08);

    app.OnClick();
    RunIdle();
    EXPECT_EQ(app.GetConfig().textStyle.textSize, 30);
    EXPECT_FALSE(platform.window->positionEnabled.at(3));
    EXPECT_FALSE(app.IsMenuEnabled(1));
    EXPECT_TRUE(platform.window->IsDestroyed());   // End 0: no exit question
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(KuvAppScriptTest, TheSystemSaveCarriesGlobalsAndEventFlagsToTheNextStart)
{
    RunIdle();
    app.OnClick();
    RunIdle();
    app.ExitInstance();

    kuv::CKuvApp next;
    next.SetPlatform(&platform);
    ASSERT_TRUE(next.InitInstance());
    EXPECT_EQ(next.GetSptCtrl()->GetVariables().GetGlobal(2), 5);
    EXPECT_EQ(next.GetSptCtrl()->GetVariables().GetLocal(3), 0);   // locals are not kept
    EXPECT_EQ(next.GetEventFlags().GetByte(1), 0x08);
    next.ExitInstance();
}

// Messages that say progress is not saved: in the window while it lives (read them before the
// engine exits), then without it.
int WindowNotSavedMessages(const testsupport::FakeAppPlatform& platform)
{
    int count = 0;
    for (const auto& box : platform.window->messageBoxes) count += box.text.find("sys.sav") != std::string::npos;
    return count;
}
int NotSavedMessages(const testsupport::FakeAppPlatform& platform)
{
    int count = 0;
    for (const std::string& text : platform.messages) count += text.find("sys.sav") != std::string::npos ? 1 : 0;
    return count;
}

TEST_F(KuvAppScriptTest, AnUnreadableSystemSaveIsNeverReplacedAndThePlayerIsToldOnce)
{
    RunIdle();   // writes a system save with the read table of "start"
    app.ExitInstance();
    const std::string good = dir.ReadHostFile("Save/sys.sav");
    std::string damagedTable = good;
    const size_t name = damagedTable.find("start");
    ASSERT_NE(name, std::string::npos);
    const size_t end = damagedTable.find('\xff', name);   // the read table's end marker
    ASSERT_NE(end, std::string::npos);
    damagedTable[end] = '\xfe';
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"foreign bytes", std::string("\x0a\0\0\0garbage", 11)},
        {"a damaged read table", damagedTable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.WriteHostFile("Save/sys.sav", c.bytes);
        testsupport::LogCapture log;
        testsupport::FakeAppPlatform local(dir);
        kuv::CKuvApp next;
        next.SetPlatform(&local);
        ASSERT_TRUE(next.InitInstance());
        EXPECT_TRUE(log.Has("unreadable"));
        for (int i = 0; i < 10; ++i) next.OnIdle(0);   // runs the global assignment
        const int whilePlaying = WindowNotSavedMessages(local);
        next.ExitInstance();                          // and the save at exit
        EXPECT_EQ(dir.ReadHostFile("Save/sys.sav"), c.bytes);
        EXPECT_EQ(whilePlaying, 1);
        EXPECT_EQ(NotSavedMessages(local), 0);
        EXPECT_TRUE(log.Has("progress is not saved"));
    }
}

TEST_F(KuvAppScriptTest, ASaveFolderThatCannotBeWrittenIsToldOnce)
{
    app.ExitInstance();
    std::filesystem::remove_all(dir.HostOf("Save"));
    dir.WriteHostFile("Save", "a file where the folder should be");
    testsupport::FakeAppPlatform local(dir);
    kuv::CKuvApp next;
    next.SetPlatform(&local);
    ASSERT_TRUE(next.InitInstance());
    for (int i = 0; i < 10; ++i) next.OnIdle(0);
    const int whilePlaying = WindowNotSavedMessages(local);
    next.ExitInstance();
    EXPECT_EQ(whilePlaying + NotSavedMessages(local), 1);
}

// Lines read after the last change of a global variable reach the system save at exit.
class KuvAppReadMarksTest : public testsupport::KuvAppRunningTest {
protected:
    std::string StartScript() const override
    {
        return "[start]\r\n@G1=1\r\n一行目\r\n二行目\r\n三行目\r\n四行目\r\n五行目\r\n";
    }
    // The next line the script shows, and whether it had been read before.
    static std::pair<std::string, bool> NextLine(kuv::CKuvApp& engine)
    {
        engine.OnClick();
        for (int i = 0; i < 100 && engine.OnIdle(0) != 0; ++i) {
        }
        return {org::ToStdString(engine.GetLastMessage()), engine.GetSptCtrl()->GetReadTracker().IsRead()};
    }
};

TEST_F(KuvAppReadMarksTest, ReadMarksMadeAfterTheLastGlobalChangeAreKeptAtExit)
{
    app.GetConfig().messageNoWait = 1;
    EXPECT_EQ(NextLine(app).first, "一行目");
    EXPECT_EQ(NextLine(app).first, "二行目");
    EXPECT_EQ(NextLine(app).first, "三行目");
    EXPECT_EQ(NextLine(app).first, "四行目");   // shown, and the script waits on it
    app.ExitInstance();

    kuv::CKuvApp next;
    next.SetPlatform(&platform);
    ASSERT_TRUE(next.InitInstance());
    next.GetConfig().messageNoWait = 1;
    using Line = std::pair<std::string, bool>;
    EXPECT_EQ(NextLine(next), Line("一行目", true));
    EXPECT_EQ(NextLine(next), Line("二行目", true));
    EXPECT_EQ(NextLine(next), Line("三行目", true));
    EXPECT_EQ(NextLine(next), Line("四行目", false));
    EXPECT_EQ(NextLine(next), Line("五行目", false));
    next.ExitInstance();
}

using KuvAppStartTest = testsupport::KuvAppTest;

TEST_F(KuvAppStartTest, AMissingStartScriptIsFatal)
{
    WriteKuvInf();
    dir.WriteHostFile("System/Graphic.so", testsupport::ReadFile(KUV_GRAPHIC_LIB_PATH));
    testsupport::LogCapture log;
    EXPECT_FALSE(app.InitInstance());
    // The window exists by then, so the box is the window's.
    ASSERT_NE(platform.window, nullptr);
    ASSERT_FALSE(platform.window->messageBoxes.empty());
    EXPECT_EQ(platform.window->messageBoxes[0].text, "スクリプトのロードに失敗しました。");
    EXPECT_TRUE(log.Has("CKuvApp::Initialize(){ LoadScript() }"));
    app.ExitInstance();
}

// End ends the game where it stands: once the window is gone no further line runs, so a script
// that ends with End is not reported as having run past its last line. A close the player
// refuses leaves the game running on, and the script with it.
TEST_F(KuvAppStartTest, EndStopsTheScriptOnceTheWindowIsGone)
{
    struct Case {
        const char* script;
        int answer;        // to the exit question of End 1
        bool closed;       // the window is gone
        bool runOffError;  // the script's end is reported
    } cases[] = {
        {"[start]\r\nEnd 0\r\n", plat::ID_YES, true, false},
        {"[start]\r\nEnd 0", plat::ID_YES, true, false},
        {"[start]\r\nEnd 0\r\n未読\r\n", plat::ID_YES, true, false},
        {"[start]\r\nEnd 2\r\n", plat::ID_YES, true, false},
        {"[start]\r\nEnd 1\r\n", plat::ID_YES, true, false},
        {"[start]\r\nEnd 1\r\n", plat::ID_NO, false, true},
    };
    WriteKuvInf();
    dir.WriteHostFile("System/Graphic.so", testsupport::ReadFile(KUV_GRAPHIC_LIB_PATH));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + (c.answer == plat::ID_NO ? " (refused)" : ""));
        dir.WriteHostFile("SNR/start.txt", c.script);
        testsupport::FakeAppPlatform local(dir);
        kuv::CKuvApp game;
        game.SetPlatform(&local);
        testsupport::LogCapture log;
        ASSERT_TRUE(game.InitInstance());
        local.window->defaultAnswer = c.answer;
        for (int i = 0; i < 100 && game.OnIdle(0) != 0; ++i) {
        }
        EXPECT_EQ(local.window->IsDestroyed(), c.closed);
        bool reported = false;
        for (const auto& box : local.window->messageBoxes) reported |= box.text == "ERR_RUN_SPT_CMD";
        EXPECT_EQ(reported, c.runOffError);
        EXPECT_EQ(log.Has("err = CSptCtrl::TimerProc(){ CSptDec::NextCmd() }"), c.runOffError);
        EXPECT_NE(org::ToStdString(game.GetLastMessage()), "未読");
        game.ExitInstance();
    }
}

}  // namespace

namespace {

// The sample game's own scripts and pictures: a label loop, a call into glo, a switch on what glo
// set, a global start counter kept in the system save, and its scene of pictures.
class SampleScriptTest : public testsupport::KuvAppRunningTest {
protected:
    std::string StartScript() const override { return testsupport::SampleGameFile("SNR/start.txt"); }
    void WriteGameFiles() override { EXPECT_TRUE(testsupport::CopySampleGame(dir)); }
    void SetUp() override
    {
        KuvAppRunningTest::SetUp();
        app.GetConfig().effectSpeed = 0;   // transitions at once: the test looks at end states
        app.GetConfig().movieNoPlay = 1;   // the fake window shows no movies: the opening is passed over
    }
    // Idle passes until the script waits for a click; a click during a reveal only completes
    // the text. Then the click that moves on.
    std::string NextMessage(kuv::CKuvApp& engine)
    {
        for (int i = 0; i < 200; ++i) {
            if (engine.OnIdle(0) != 0) continue;
            if (!engine.GetWait(kuv::WAIT_TEXT)) break;
            engine.OnClick();
        }
        const std::string message = org::ToStdString(engine.GetLastMessage());
        // What the message window shows now (its text area at the bottom of the screen).
        windowColours.clear();
        for (int32_t y = 430; y < 600; y += 1) {
            for (int32_t x = 0; x < 800; x += 1) windowColours.insert(Shown(x, y));
        }
        engine.OnClick();
        return message;
    }
    std::set<uint32_t> windowColours;
    // Whether the message area showed the colour (the window's sprites draw at opacity 254, so a
    // channel may be a few steps lower).
    bool ShowsColour(uint32_t rgb) const
    {
        for (uint32_t shown : windowColours) {
            bool near = true;
            for (int shift : {0, 8, 16}) {
                const int want = static_cast<int>((rgb >> shift) & 0xFF), got = static_cast<int>((shown >> shift) & 0xFF);
                near = near && got <= want && got >= want - 4;
            }
            if (near) return true;
        }
        return false;
    }
    uint32_t Shown(int32_t x, int32_t y) const { return platform.window->SurfacePixel(x, y) & 0xFFFFFFu; }
};

TEST_F(SampleScriptTest, PlaysItsSceneAndCountsStarts)
{
    ASSERT_TRUE(testsupport::PassSampleTitle(app));
    EXPECT_EQ(NextMessage(app), "Kuvへようこそ。これはサンプルゲームです。");
    EXPECT_EQ(Shown(400, 0), 0x4682D2u);     // the sky's top row is (70, 130, 210)
    EXPECT_EQ(NextMessage(app), "初めての起動です。");
    EXPECT_EQ(NextMessage(app), "ミオ(mio_001.ogg)：こんにちは。{空:そら}がきれいですね。\\n今日は部屋で話しましょう。");
    EXPECT_EQ(Shown(400, 200), 0xFADCC3u);   // Mio's face over the sky
    EXPECT_TRUE(ShowsColour(0xFFBEC8u));   // her line in her colour (255, 190, 200)
    EXPECT_FALSE(ShowsColour(0xAAD2FFu));
    EXPECT_EQ(NextMessage(app), "ケン(ken_001.ogg)：やあ、ミオ。Ctrlキーを押している間は文字を飛ばせるよ。");
    EXPECT_EQ(Shown(300, 0), 0xEBD7B4u);     // the room's wall after the wipe
    EXPECT_EQ(Shown(400, 200), 0xFADCC3u);   // Mio stays
    EXPECT_TRUE(ShowsColour(0xAAD2FFu));   // Ken speaks in light blue (170, 210, 255)
    EXPECT_EQ(NextMessage(app), "ミオ(mio_002.ogg)：ウィンドウのボタンで、オートモードにもできます。");
    EXPECT_EQ(NextMessage(app), "揺れました。");
    EXPECT_EQ(NextMessage(app), "ここでセーブできます。F5キーでクイックセーブ、メニューの「セーブ」でスロットに保存します。");
    EXPECT_EQ(NextMessage(app), "場面が変わりました。F7キーでクイックロードすると、セーブした場面に戻ります。");
    EXPECT_EQ(Shown(400, 0), 0x4682D2u);     // the sky again
    EXPECT_EQ(Shown(400, 200), 0xFADCC3u);   // with Mio
    EXPECT_TRUE(app.IsMenuEnabled(1));       // saving and loading are open to the player
    EXPECT_TRUE(app.IsMenuEnabled(2));
    const kuv::IGraphic* thumbnail = app.CaptureThumbnail();   // what a save of this scene shows
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->GetWidth(), 100);
    EXPECT_EQ(thumbnail->GetHeight(), 75);
    kuv::CSptCtrl* ctrl = app.GetSptCtrl();
    EXPECT_EQ(ctrl->GetVariables().GetLocal(1), 3);
    EXPECT_EQ(ctrl->GetVariables().GetGlobal(1), 1);
    EXPECT_EQ(org::ToStdString(ctrl->GetInfo()), "サンプルゲーム");
    for (int i = 0; i < 100 && app.OnIdle(0) != 0; ++i) {
    }
    EXPECT_TRUE(app.GetWait(kuv::WAIT_TIMER));   // the pause before End
    EXPECT_TRUE(platform.window->messageBoxes.empty());
    app.ExitInstance();

    kuv::CKuvApp next;
    next.SetPlatform(&platform);
    ASSERT_TRUE(next.InitInstance());
    ASSERT_TRUE(testsupport::PassSampleTitle(next));
    EXPECT_EQ(NextMessage(next), "Kuvへようこそ。これはサンプルゲームです。");
    EXPECT_EQ(NextMessage(next), "二回目以降の起動です。");
    EXPECT_EQ(next.GetSptCtrl()->GetVariables().GetGlobal(1), 2);
    next.ExitInstance();
}

}  // namespace
