// The choice commands and the script control's part of a choice: the command lines fill the
// choice screen, Select puts it up, the ticks serve it, and the chosen option's label is jumped
// to. An option without a usable label is a script error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/FileCtrl.h"
#include "engine/script/SptCtrl.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/screens/SelectFixture.h"
#include "tests/engine/script/RecordingSptHost.h"

namespace {

using Events = std::vector<std::string>;

// Option i of the scripts below sits at (40, 10 + 56 i); a point well inside it.
POINT Inside(int i)
{
    return POINT{120, 30 + 56 * i};
}

class SptSelectTest : public ::testing::Test, public scrtest::SelectFixture {
protected:
    void SetUp() override
    {
        Prepare();
        ctrl.SetAppHost(&app);
        app.SetCtrl(&ctrl);
        ctrl.GetSelect().SetHostForTesting(&host);
        ASSERT_TRUE(ctrl.AddFolder("scr"));
        ASSERT_TRUE(ctrl.Initialize(16));
    }
    void TearDown() override
    {
        ctrl.ReleaseAll();
        ctrl.GetSelect().Release();
        Finish();
    }

    // Loads the script and runs one tick.
    void Begin(const std::string& text)
    {
        WriteFile("scr/main.txt", text);
        ASSERT_TRUE(ctrl.LoadScript("main", nullptr, 0));
        ctrl.Run();
        app.events.clear();
        ctrl.TimerProc();
    }
    Events Ticks(int n)
    {
        app.events.clear();
        for (int i = 0; i < n; ++i) ctrl.TimerProc();
        return app.events;
    }
    // The player clicks option i: one tick with the button down over it, one with it up.
    Events Choose(int i)
    {
        app.events.clear();
        host.cursor = Inside(i);
        host.keysDown[VK_LBUTTON] = true;
        ctrl.TimerProc();
        host.keysDown[VK_LBUTTON] = false;
        ctrl.TimerProc();
        return app.events;
    }

    testsupport::RecordingSptHost app;
    kuv::CSptCtrl ctrl;
};

const std::string kButtons = "SetSelGrp \"sel.png\"\r\n"
                             "SetSelBtn 0, 40, 10, \"Yes\"\r\n"
                             "SetSelBtn 1, 40, 66, \"No\"\r\n";

TEST_F(SptSelectTest, CommandLinesFillTheChoiceOrFailTheLine)
{
    struct Case {
        const char* script;
        bool running;   // after one tick
    };
    const Case cases[] = {
        {"SetSelGrp \"b.png\"\r\nok\r\n", true},
        {"SetSelBtn 2, 10, 20, \"Go\"\r\nok\r\n", true},
        {"SetSelBtn 254, 1, 2, \"x\"\r\nok\r\n", true},
        {"SetSelBtn -1, 0, 0, \"x\"\r\nok\r\n", false},   // no such option
        {"SetSelBtn 255, 0, 0, \"x\"\r\nok\r\n", false},  // 255 means none
        {"SetSelBtn 0, 1, 2\r\nok\r\n", false},           // the caption is required
        {"SetSelBtn 3, 1, 2, \"x\"\r\nEnableSelBtn 3, 0\r\nok\r\n", true},
        {"EnableSelBtn 5, 0\r\nok\r\n", false},           // no such button
        {"Select\r\nok\r\n", false},                      // a choice without targets
        {"SetSelGrp \"missing.png\"\r\nSetSelBtn 0, 40, 10, \"x\"\r\nSelect \"a\"\r\nok\r\n", false},   // no button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        testsupport::LogCapture log;
        ASSERT_TRUE(ctrl.Initialize(16));
        ctrl.GetSelect().Release();
        Begin(c.script);
        EXPECT_EQ(ctrl.IsRunning(), c.running);
        EXPECT_EQ(app.events, c.running ? Events{"mes:ok"} : Events{"key:ERR_RUN_SPT_CMD"});
        EXPECT_EQ(log.lines.empty(), c.running);
    }
    // What the last good lines stored, as the save writer reads it.
    ASSERT_TRUE(ctrl.Initialize(16));
    Begin("SetSelGrp \"b.png\"\r\nSetSelBtn 2, 10, 20, \"Go\"\r\nEnableSelBtn 2, 0\r\nok\r\n");
    EXPECT_STREQ(ctrl.GetSelGrp(), "b.png");
    EXPECT_EQ(ctrl.GetSelBtnCount(), 8);
    kuv::SEL_BTN button;
    ASSERT_TRUE(ctrl.GetSelBtn(2, button));
    EXPECT_EQ(button.x, 10);
    EXPECT_EQ(button.y, 20);
    EXPECT_EQ(button.enabled, 0);
    EXPECT_EQ(org::ToStdString(button.caption), "Go");
    EXPECT_FALSE(ctrl.GetSelBtn(1, button));
    EXPECT_FALSE(ctrl.GetSelBtn(-1, button));
}

TEST_F(SptSelectTest, AChoiceWaitsForThePlayerThenJumpsToTheChosenLabel)
{
    Begin(kButtons + "Select \"yes\", \"no\"\r\nnever\r\n[yes]\r\nchose yes\r\n[no]\r\nchose no\r\n");
    ASSERT_TRUE(ctrl.GetSelect().IsSelectActive());
    // Select ends the tick; the application hears that a choice is up (it keeps the game there).
    EXPECT_EQ(app.events, Events{"select-started"});
    EXPECT_STREQ(ctrl.GetSelText(0), "yes");
    EXPECT_STREQ(ctrl.GetSelText(1), "no");
    EXPECT_EQ(host.spriteStack.size(), 1u);

    // Nothing goes on while the player has not chosen, a break included.
    EXPECT_EQ(Ticks(3), Events{});
    ctrl.SetBreak(true);
    host.cursor = Inside(1);
    EXPECT_EQ(Ticks(1), Events{});
    EXPECT_TRUE(ctrl.GetSelect().IsSelectActive());
    ctrl.SetBreak(false);
    // Nor while the window is inactive.
    host.windowActive = false;
    host.keysDown[VK_LBUTTON] = true;
    EXPECT_EQ(Ticks(2), Events{});
    host.windowActive = true;

    EXPECT_EQ(Choose(1), Events{});
    EXPECT_FALSE(ctrl.GetSelect().IsSelectActive());
    EXPECT_TRUE(host.spriteStack.empty()) << "the choice left the screen";
    EXPECT_EQ(host.clicks, 1);
    EXPECT_EQ(Ticks(1), Events{}) << "the label line";
    EXPECT_EQ(Ticks(1), Events{"mes:chose no"});
    EXPECT_TRUE(ctrl.IsRunning());
}

TEST_F(SptSelectTest, AChosenOptionWithoutAUsableLabelStopsTheInterpreter)
{
    struct Case {
        const char* select;
        int option;
        Events events;
    };
    const Case cases[] = {
        // The label is missing from the script.
        {"Select \"yes\", \"gone\"\r\n", 1, {"key:ERR_FIND_LABEL", "key:ERR_RUN_SPT_CMD"}},
        // An empty label: the option has no target.
        {"Select \"yes\", \"\"\r\n", 1, {"key:ERR_RUN_SPT_CMD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        testsupport::LogCapture log;
        ASSERT_TRUE(ctrl.Initialize(16));
        Begin(kButtons + c.select + "never\r\n[yes]\r\nchose yes\r\n");
        ASSERT_TRUE(ctrl.GetSelect().IsSelectActive());
        EXPECT_EQ(Choose(c.option), c.events);
        EXPECT_FALSE(ctrl.IsRunning());
        EXPECT_FALSE(log.lines.empty());
        EXPECT_FALSE(ctrl.GetSelect().IsSelectActive());
        EXPECT_TRUE(host.spriteStack.empty());
        // The line after the Select is never run.
        EXPECT_EQ(Ticks(2), Events{});
    }
    EXPECT_EQ(host.clicks, 0);
}

TEST_F(SptSelectTest, AnOpenChoiceGoesWithReleaseAllAndWithAScriptChange)
{
    Begin(kButtons + "Select \"yes\", \"no\"\r\n[yes]\r\n[no]\r\n");
    ASSERT_TRUE(ctrl.GetSelect().IsSelectActive());
    ctrl.ReleaseAll();
    EXPECT_FALSE(ctrl.GetSelect().IsSelectActive());
    EXPECT_TRUE(host.spriteStack.empty());

    Begin(kButtons + "Select \"yes\", \"no\"\r\n[yes]\r\n[no]\r\n");
    ASSERT_TRUE(ctrl.GetSelect().IsSelectActive());
    WriteFile("scr/next.txt", "next\r\n");
    ASSERT_TRUE(ctrl.LoadScript("next", nullptr, 0));
    EXPECT_FALSE(ctrl.GetSelect().IsSelectActive());
    EXPECT_TRUE(host.spriteStack.empty());
    EXPECT_EQ(Ticks(1), Events{"mes:next"});
}

}  // namespace
