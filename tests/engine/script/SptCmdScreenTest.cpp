// The screen commands: which screens Title and PlayerSel open, the extras over the title after a
// scene replay (never over a title that did not open), and the script going on when a screen
// cannot be shown.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/data/FileCtrl.h"
#include "engine/script/SptCtrl.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/script/RecordingSptHost.h"
#include "tests/support/TempDir.h"

namespace {

using Events = std::vector<std::string>;

class SptCmdScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kuv::CFileCtrl::ResetForTesting();
        ctrl.SetAppHost(&host);
        ASSERT_TRUE(ctrl.AddFolder("scr"));
        ASSERT_TRUE(ctrl.Initialize(16));
    }
    void TearDown() override { kuv::CFileCtrl::ResetForTesting(); }

    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir cwd{dir.HostPath()};
    kuv::CSptCtrl ctrl;
    testsupport::RecordingSptHost host{&ctrl};
};

TEST_F(SptCmdScreenTest, TitleAndPlayerSelOpenTheirScreensAndTheScriptGoesOnAfterThem)
{
    constexpr int kTitle = 2, kPlayerSel = 3, kExtras = 4;
    struct Case {
        const char* command;
        bool returnToExtras;
        std::set<int> failing;
        Events opened;                 // the tick of the command: the screens asked for, in order
        std::string logged;            // a log line that must be written ("" none)
    };
    const std::string titleFailed = "CSptCmd::CMD_Title(){ g_Kuv.GamenStart( CKuvApp::GM_TITLE, NULL ) == false }";
    const std::string extrasFailed = "CSptCmd::CMD_Title(){ g_Kuv.GamenStart( CKuvApp::GM_OMAKE, NULL ) == false }";
    const Case cases[] = {
        {"Title", false, {}, {"gamen:2"}, ""},
        {"Title", true, {}, {"gamen:2", "gamen:4"}, ""},
        {"Title", false, {kTitle}, {"gamen:2"}, titleFailed},
        {"Title", true, {kTitle}, {"gamen:2"}, titleFailed},   // no extras without the title
        {"Title", true, {kExtras}, {"gamen:2", "gamen:4"}, extrasFailed},
        {"PlayerSel", false, {}, {"gamen:3"}, ""},
        {"PlayerSel", true, {kPlayerSel}, {"gamen:3"},
         "CSptCmd::CMD_PlayerSel(){ g_Kuv.GamenStart( CKuvApp::GM_PLAYERSEL, NULL ) == false }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.returnToExtras ? ", after a replay" : "") + ", " +
                     std::to_string(c.failing.size()) + " failing");
        testsupport::LogCapture log;
        host.returnToExtras = c.returnToExtras;
        host.failingScreens = c.failing;
        dir.WriteHostFile("scr/main.txt", std::string(c.command) + "\r\nnext\r\n");
        ASSERT_TRUE(ctrl.Initialize(16));
        ASSERT_TRUE(ctrl.LoadScript("main", nullptr, 0));
        ctrl.Run();
        host.events.clear();
        ctrl.TimerProc();
        EXPECT_EQ(host.events, c.opened);   // the command ends the tick: the screen holds the script
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Has(c.logged));
        }
        EXPECT_EQ(log.Has("GamenStart"), !c.logged.empty());
        host.events.clear();
        ctrl.TimerProc();
        EXPECT_EQ(host.events, Events{"mes:next"});   // no ERR_RUN_SPT_CMD: the game goes on
    }
}

}  // namespace
