// The frame loop decides whether the script steps: not while the game is held (another program
// has the focus, or the window is minimised, unless the settings let the game play on), and not
// while any wait flag is set.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/KuvApp.h"
#include "tests/engine/app/KuvAppFixture.h"

namespace {

class KuvAppFrameTest : public testsupport::KuvAppRunningTest {
protected:
    // Lines that each wait for a click once shown; none has run when the test begins.
    std::string StartScript() const override
    {
        return "[start]\r\n一\r\n二\r\n三\r\n四\r\n五\r\n六\r\n七\r\n八\r\n九\r\n十\r\n";
    }
    void SetUp() override
    {
        KuvAppRunningTest::SetUp();
        app.GetConfig().messageNoWait = 1;   // a line is shown whole at once
    }
    std::string LastMessage() const { return org::ToStdString(app.GetLastMessage()); }
    // Some idle passes; whether a line was shown meanwhile.
    bool Steps()
    {
        const std::string before = LastMessage();
        for (int i = 0; i < 5; ++i) app.OnIdle(0);
        return LastMessage() != before;
    }
};

TEST_F(KuvAppFrameTest, TheScriptStepsOnlyWhileTheGameIsNotHeld)
{
    struct Case {
        const char* what;
        bool active;
        bool minimized;
        uint8_t playOn;   // nonactive_play_game
        bool steps;
    } cases[] = {
        {"focused", true, false, 0, true},
        {"another program has the focus", false, false, 0, false},
        {"minimised", true, true, 0, false},
        {"minimised and not focused", false, true, 0, false},
        {"not focused, playing on", false, false, 1, true},
        {"minimised, playing on", true, true, 1, true},
    };
    for (const Case& c : cases) {
        app.SetWait(kuv::WAIT_CLICK, false);
        app.GetConfig().nonactivePlayGame = c.playOn;
        app.SetActive(c.active);
        app.SetMinimized(c.minimized);
        EXPECT_EQ(Steps(), c.steps) << c.what;
        app.SetMinimized(false);
        app.SetActive(true);
        app.GetConfig().nonactivePlayGame = 0;
    }
}

// WAIT_SOUND is left out: every pass sets it from the script's sound waits.
TEST_F(KuvAppFrameTest, EachWaitFlagHoldsTheScript)
{
    for (int flag = 0; flag < kuv::WAIT_COUNT; ++flag) {
        if (flag == kuv::WAIT_SOUND) continue;
        app.SetWait(flag, true);
        EXPECT_TRUE(app.IsWaiting()) << flag;
        EXPECT_FALSE(Steps()) << flag;
        EXPECT_EQ(app.OnIdle(0), 0) << flag;   // the loop may block
        app.SetWait(flag, false);
        app.SetWait(kuv::WAIT_CLICK, false);   // the end of a reveal would start one
    }
    EXPECT_TRUE(LastMessage().empty());
    ASSERT_TRUE(Steps());
    EXPECT_EQ(LastMessage(), "一");
    EXPECT_TRUE(app.GetWait(kuv::WAIT_CLICK));
}

}  // namespace
