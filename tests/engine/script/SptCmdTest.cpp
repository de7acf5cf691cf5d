#include "engine/script/SptCmd.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/data/FileCtrl.h"
#include "engine/script/SptCtrl.h"
#include "tests/engine/script/RecordingSptHost.h"
#include "tests/support/TempDir.h"

namespace {

using Events = std::vector<std::string>;

class SptCmdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kuv::CFileCtrl::ResetForTesting();
        ctrl.SetAppHost(&host);
        ASSERT_TRUE(ctrl.AddFolder("scr"));
        ASSERT_TRUE(ctrl.Initialize(16));
        ctrl.SeedRandomForTesting(7);
    }
    void TearDown() override { kuv::CFileCtrl::ResetForTesting(); }

    // Loads text as the script "main", runs one tick and returns what the host saw.
    Events RunTick(const std::string& text)
    {
        dir.WriteHostFile("scr/main.txt", text);
        EXPECT_TRUE(ctrl.Initialize(16));
        EXPECT_TRUE(ctrl.LoadScript("main", nullptr, 0));
        ctrl.SetBreak(false);
        ctrl.Run();
        host.events.clear();
        ctrl.TimerProc();
        return host.events;
    }

    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir cwd{dir.HostPath()};
    kuv::CSptCtrl ctrl;
    testsupport::RecordingSptHost host{&ctrl};
};

TEST_F(SptCmdTest, TableHasTheFixedNumberingAndRefusesOtherIndexes)
{
    EXPECT_EQ(ctrl.GetCmdCount(), 56);
    EXPECT_EQ(ctrl.GetCmdListCount(), 56);
    const std::vector<std::pair<int, std::string>> names = {
        {0, "BG"}, {22, "BGM_P"}, {33, "SptLoad"}, {35, "if"}, {41, "Select"}, {50, "CLK"}, {55, "EnableMenu"}};
    for (const auto& [index, name] : names) EXPECT_EQ(ctrl.GetCmdName(index), name);
    EXPECT_EQ(ctrl.GetCmdFlag(34), 1);   // Goto runs on
    EXPECT_EQ(ctrl.GetCmdFlag(50), 0);   // CLK ends the tick
    EXPECT_EQ(ctrl.GetCmdName(56), nullptr);
    EXPECT_EQ(ctrl.GetCmdName(-1), nullptr);
    EXPECT_EQ(ctrl.GetCmdFlag(56), 0);
    EXPECT_FALSE(ctrl.CMD_Proc(56));
}

// Each script runs one tick; "ok" and "no" message lines show where the flow went. A failing line
// shows ERR_RUN_SPT_CMD and stops the interpreter.
TEST_F(SptCmdTest, FlowCommandsInOneTick)
{
    struct Case {
        const char* script;
        Events events;
        bool running;
    };
    const std::vector<Case> cases = {
        {"if 1, \"<\", 2, \"t\"\r\nno\r\n[t]\r\nok\r\n", {}, true},   // jump; the label ends the tick
        {"if 2, \"<=\", 2, \"t\"\r\nno\r\n[t]\r\n", {}, true},
        {"if 2, \">\", 2, \"t\"\r\nno\r\n[t]\r\n", {"mes:no"}, true},
        {"if 2, \"=\", 2, \"t\"\r\nno\r\n[t]\r\n", {"mes:no"}, true},     // "=" is no operator
        {"if -3, \"!=\", @5, \"t\"\r\nno\r\n[t]\r\n", {}, true},
        {"if 1, \"<\", 2\r\nno\r\n", {"key:ERR_RUN_SPT_CMD"}, false},     // label missing
        {"if 1, \"<\", 2, \"gone\"\r\nno\r\n", {"key:ERR_FIND_LABEL", "key:ERR_RUN_SPT_CMD"}, false},
        {"switch 2, \"a\", \"b\"\r\nno\r\n[a]\r\n[b]\r\n", {"mes:no"}, true},   // too few labels
        {"switch 1, \"a\", \"b\"\r\nno\r\n[a]\r\nA\r\n[b]\r\nB\r\n", {}, true},
        {"switch -1, \"a\"\r\nno\r\n[a]\r\n", {}, true},
        {"switch 0\r\nno\r\n", {"key:ERR_RUN_SPT_CMD"}, false},
        {"Goto\r\nno\r\n", {"key:ERR_RUN_SPT_CMD"}, false},
        {"SetMode 1, 1\r\nSetMode 0, 0\r\nok\r\n", {"mode:1:on", "mode:0:off", "mes:ok"}, true},
        {"SetMode 1\r\nok\r\n", {"key:ERR_RUN_SPT_CMD"}, false},
        {"EnableMenu 3, 0\r\nEnableMenu 4, 2\r\n", {"menu:3:1025", "menu:4:1024", "key:ERR_RUN_SPT_CMD"}, false},
        {"FontSize 40\r\nok\r\n", {"font:40", "mes:ok"}, true},
        {"FontSize 0\r\nok\r\n", {"key:ERR_RUN_SPT_CMD"}, false},
        {"FontSize 257\r\nok\r\n", {"key:ERR_RUN_SPT_CMD"}, false},
        {"Event 3, 2\r\nok\r\n", {"save", "mes:ok"}, true},
        {"Event 3, 8\r\nok\r\n", {"key:ERR_RUN_SPT_CMD"}, false},   // no such bit: nothing saved
        {"Event -1, 0\r\nok\r\n", {"key:ERR_RUN_SPT_CMD"}, false},
        {"CLK 500\r\nok\r\n", {"click:500"}, true},                     // a wait ends the tick
        {"Wait 20\r\nok\r\n", {"timer:20"}, true},
        {"Wait\r\nok\r\n", {"timer:0"}, true},   // a lone missing number reads as 0
        {"End 1\r\n", {"close:1", "key:ERR_RUN_SPT_CMD"}, false},      // then the script has no line
        {"End 0\r\nok\r\n", {"close:0", "mes:ok"}, true},
        {"SetInfo \"t1\"\r\nok\r\n", {}, true},
        {"SptLoad \"next\"\r\nok\r\n", {"load:next", "mes:first"}, true},
        {"Break\r\nok\r\n", {}, true},
        {"BG \"bg1\"\r\nok\r\n", {"variant:bg1:0", "key:ERR_RUN_SPT_CMD"}, false},   // no such picture
    };
    dir.WriteHostFile("scr/next.txt", "first\r\nsecond\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(RunTick(c.script), c.events);
        EXPECT_EQ(ctrl.IsRunning(), c.running);
    }
}

// When a line stops the interpreter (End once the window is gone), the lines after it do not
// run and the script's end after it is not reported.
TEST_F(SptCmdTest, NothingRunsOrIsReportedAfterALineStopsTheInterpreter)
{
    host.closeEndsGame = true;
    const char* const scripts[] = {"End 0", "End 0\r\n", "End 0\r\nok\r\n", "End 2\r\n\r\n"};
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        EXPECT_EQ(RunTick(script), (Events{"close:" + std::string(1, script[4])}));
        EXPECT_FALSE(ctrl.IsRunning());
    }
}

TEST_F(SptCmdTest, CommandsChangeTheStateTheyOwn)
{
    RunTick("SetInfo \"chapter 1\"\r\nok\r\n");
    EXPECT_EQ(org::ToStdString(ctrl.GetInfo()), "chapter 1");

    RunTick("Event 3, 2\r\nEvent 3, 0\r\nok\r\n");
    EXPECT_EQ(host.eventFlags.GetCount(), 5);
    EXPECT_EQ(host.eventFlags.GetByte(3), 0x05);

    RunTick("Break\r\nok\r\n");
    EXPECT_TRUE(ctrl.IsBreak());
    host.events.clear();
    ctrl.TimerProc();
    EXPECT_TRUE(host.events.empty());   // nothing runs until the application clears the break

    host.waitsSucceed = false;
    EXPECT_EQ(RunTick("CLK 5\r\nok\r\n"), (Events{"click:5", "key:ERR_RUN_SPT_CMD"}));
}

TEST_F(SptCmdTest, RandDrawsFreshNumbersIntoTheLocalVariable)
{
    std::set<int> values;
    for (int i = 0; i < 8; ++i) {
        RunTick("rand @4\r\nrand @G6\r\nok\r\n");
        const int value = ctrl.GetVariables().GetLocal(4);
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 32767);
        values.insert(value);
        EXPECT_EQ(ctrl.GetVariables().GetGlobalCount(), 0);   // the @G form writes local 6
        EXPECT_GE(ctrl.GetVariables().GetLocalCount(), 7);
    }
    EXPECT_GT(values.size(), 4u);   // draws within one second differ
    EXPECT_EQ(RunTick("rand 4\r\nok\r\n"), Events{"key:ERR_RUN_SPT_CMD"});
    EXPECT_EQ(RunTick("rand @40000\r\nok\r\n"), Events{"key:ERR_RUN_SPT_CMD"});
}

TEST_F(SptCmdTest, AMovieThatCannotBePlayedIsToldAndTheScriptGoesOn)
{
    // The four numbers are the rectangle's edges. The command ends the tick (the movie holds
    // the script); the next line follows on the next one.
    EXPECT_EQ(RunTick("PlayMovie 10, 20, 790, 580, \"op.mpg\"\r\nok\r\n"), Events{"movie:10,20,790,580:op.mpg"});
    host.events.clear();
    ctrl.TimerProc();
    EXPECT_EQ(host.events, Events{"mes:ok"});
    host.moviePlays = false;
    EXPECT_EQ(RunTick("PlayMovie 0, 0, 800, 600, \"op.mpg\"\r\nok\r\n"),
              (Events{"movie:0,0,800,600:op.mpg", "message:「op.mpg」の再生に失敗しました。"}));
    EXPECT_EQ(RunTick("PlayMovie 0, 0, 800\r\nok\r\n"), Events{"key:ERR_RUN_SPT_CMD"});
}

}  // namespace
