/*
 * Tests the main window between a fake platform window and the application: timers, menu and
 * accelerator commands, full-screen switching, input, activation and the default fade time. The
 * fake window calls the main window back as its event handler, and the results are read from the
 * fake's records, the application's wait and mode flags, or the command list kept by TestMainWnd.
 * Most tests call Create first, since the timers need a window, and once the window is destroyed
 * the main window lets go of it and refuses further timers. Input goes to the current screen when
 * one is set, and otherwise ends click waits or the auto and skip modes.
 */
#include "engine/app/MainWnd.h"

#include <bitset>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/app/AppPlatform.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainMenu.h"
#include "engine/screens/GmBase.h"
#include "platform/TextCodec.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/app/FakeAppPlatform.h"
#include "tests/support/FakeGameWindow.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::FakeAppPlatform;
using testsupport::FakeGameWindow;
using testsupport::LogCapture;

// ---- fakes ----

class FakeInputMethod : public plat::IInputMethodWindow {
public:
    bool HasInputMethod() override { return true; }
    bool OpenStatusWindow() override
    {
        ++opens;
        return true;
    }
    bool CloseStatusWindow() override
    {
        ++closes;
        return true;
    }
    void DetachInputContext() override { ++detaches; }
    // Totals since construction. Create accounts for one close and one detach, so a test that
    // leaves the game and comes back expects two closes.
    int opens = 0, closes = 0, detaches = 0;
};

// A screen that writes down every call it gets.
class RecordingScreen : public kuv::CGmBase {
public:
    bool OnMouseMove(uint32_t flags, int32_t x, int32_t y) override { return Note("move", flags, x, y); }
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override { return Note("ldown", flags, x, y); }
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override { return Note("lup", flags, x, y); }
    bool OnRButtonDown(uint32_t flags, int32_t x, int32_t y) override { return Note("rdown", flags, x, y); }
    bool OnRButtonUp(uint32_t flags, int32_t x, int32_t y) override { return Note("rup", flags, x, y); }
    // Note has room for only two numbers after the flags, so the delta joins the word: -240 gives
    // "wheel-240".
    bool OnMouseWheel(uint32_t flags, int32_t delta, int32_t x, int32_t y) override
    {
        return Note("wheel" + std::to_string(delta), flags, x, y);
    }
    // The record puts the flags first, then key and count, although the parameters come in another
    // order. Return pressed once is noted as "kdown 0 13 1".
    bool OnKeyDown(uint32_t key, uint32_t count, uint32_t flags) override { return Note("kdown", flags, key, count); }
    bool OnKeyUp(uint32_t key, uint32_t count, uint32_t flags) override { return Note("kup", flags, key, count); }
    // Ticks are counted apart from the calls, so a test can fire the frame timer and still expect
    // an empty call list.
    void OnTimer() override { ++ticks; }
    void OnHeldInputLost() override { calls.push_back("lost"); }

    std::vector<std::string> calls;
    int ticks = 0;

private:
    // Joins the four values with single spaces, so a left press at 10, 20 reads "ldown", the
    // flags, then "10 20". The tests compare these strings whole, so a change of format breaks
    // them.
    bool Note(const std::string& what, uint32_t flags, int32_t a, int32_t b)
    {
        calls.push_back(what + " " + std::to_string(flags) + " " + std::to_string(a) + " " + std::to_string(b));
        return true;
    }
};

// The main window with the application's command handler replaced by a record.
class TestMainWnd : public kuv::CMainWnd {
public:
    using CMainWnd::CMainWnd;
    // Numbers of the application's own commands in the order sent, not menu ids. Since the
    // override below does nothing else, no command is carried out.
    std::vector<int> appCommands;

protected:
    void SendAppCommand(int command) override { appCommands.push_back(command); }
};

// An application, its window and the main window, made as the application makes them: the
// platform window first (with the main window as its events), then Create.
class MainWndTest : public ::testing::Test {
protected:
    MainWndTest() : platform(dir), wnd(&app), window(800, 600, &wnd)
    {
        // Boxes shown through the platform are meant for this window, so that tests can read them
        // from window.messageBoxes.
        platform.messageWindow = &window;
        app.SetPlatform(&platform);
        app.SetMainWndForTesting(&wnd);
        // Away from the origin, so that a recorded or restored position cannot be mistaken for one
        // that was never set.
        window.position = POINT{100, 60};
    }

    // The screen size has to be in place before wnd.Create, which already compares it with the 800
    // x 600 surface and may force full screen. The default size leaves switching allowed. A failed
    // ASSERT_TRUE in here returns from this helper only, so the calling test would carry on.
    void Create(int32_t screenWidth = 1920, int32_t screenHeight = 1080)
    {
        window.screenWidth = screenWidth;
        window.screenHeight = screenHeight;
        ASSERT_TRUE(wnd.Create(&window, &ime, 800, 600));
    }

    // Only a box whose whole text is equal counts, so a test can look for one message without
    // minding others.
    size_t CountMessages(const std::string& text) const
    {
        size_t count = 0;
        for (const auto& box : window.messageBoxes) count += box.text == text ? 1 : 0;
        return count;
    }

    // The order of these members matters. They are built from top to bottom, so the folder exists
    // before the platform that uses it, and the application before the window that takes its
    // address. They are destroyed in reverse, so the platform window goes before the main window
    // it reports to.
    LogCapture log;
    testsupport::TempDir dir;
    kuv::CKuvApp app;
    FakeAppPlatform platform;
    TestMainWnd wnd;
    FakeGameWindow window;
    FakeInputMethod ime;
};

// ---- creation ----

TEST_F(MainWndTest, CreateStartsTheFrameTimerHidesTheImeAndRecordsThePosition)
{
    Create();
    EXPECT_EQ(window.TimerInterval(kuv::TIMER_SLOT_FRAME), 10u);
    EXPECT_TRUE(wnd.IsTimerRunning(kuv::TIMER_SLOT_FRAME));
    EXPECT_EQ(ime.detaches, 1);
    EXPECT_EQ(ime.closes, 1);
    // This flag moves together with the input method calls: it is false here after the close, and
    // true after destruction, when the status window has been opened again.
    EXPECT_FALSE(wnd.IsShown());
    EXPECT_EQ(wnd.GetWindowPos().x, 100);
    EXPECT_EQ(wnd.GetWindowPos().y, 60);
    EXPECT_EQ(wnd.GetWindow(), &window);
    ASSERT_NE(wnd.GetMesWnd(), nullptr);   // made with the window, closed until a script builds it
    EXPECT_FALSE(wnd.IsMesWndOpen());
}

TEST_F(MainWndTest, ScreenSizeDecidesWhetherSwitchingIsAllowed)
{
    struct Case {
        int32_t screenWidth, screenHeight;
        bool allowed;
    };
    // The game surface is 800 x 600: a screen larger in either direction lets the player
    // choose; one no larger in both forces full screen. A screen of unknown size forces nothing.
    const Case cases[] = {
        {1920, 1080, true}, {800, 700, true}, {1024, 600, true}, {800, 600, false}, {640, 480, false}, {0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight));
        kuv::CKuvApp localApp;
        TestMainWnd localWnd(&localApp);
        FakeGameWindow localWindow(800, 600, &localWnd);
        localWindow.screenWidth = c.screenWidth;
        localWindow.screenHeight = c.screenHeight;
        // Create accepts a null input method.
        ASSERT_TRUE(localWnd.Create(&localWindow, nullptr, 800, 600));
        // The application's flag, the menu entry and the actual mode have to agree. At 800 x 600
        // switching is refused, the screen menu is disabled, and both the window and the
        // application are in full screen.
        EXPECT_EQ(localApp.CanSwitchScreen(), c.allowed);
        EXPECT_EQ(localWindow.positionEnabled.at(kuv::MENU_POS_SCREEN), c.allowed);
        EXPECT_EQ(localWindow.IsFullScreen(), !c.allowed);
        EXPECT_EQ(localApp.IsFullScreen(), !c.allowed);

        // A forced full screen stays: the screen menu's commands are refused. Where switching is
        // allowed Alt+Enter goes full screen; either way the platform saw one switch.
        localWnd.OnCommand(kuv::CMD_WINDOW_MODE);
        EXPECT_EQ(localWindow.IsFullScreen(), !c.allowed);
        localWnd.OnCommand(kuv::CMD_TOGGLE_SCREEN);
        EXPECT_TRUE(localWindow.IsFullScreen());
        EXPECT_EQ(localWindow.fullScreenCalls.size(), 1u);
    }
}

TEST_F(MainWndTest, AFrameTimerThatCannotBeSetFailsCreation)
{
    // The fake refuses to set any timer. The game is driven by the frame timer, so creation as a
    // whole has to fail rather than leave a window that never ticks.
    window.setTimerFails = true;
    EXPECT_FALSE(wnd.Create(&window, &ime, 800, 600));
    EXPECT_FALSE(wnd.IsTimerRunning(kuv::TIMER_SLOT_FRAME));
    EXPECT_EQ(CountMessages("ERR_UNKNOW"), 1u);
    EXPECT_TRUE(log.Has("CMainWnd::OnCreate(){ pInf->nEvent = CWnd::SetTimer( pInf->ID, 10, NULL ) }\n"));
}

TEST_F(MainWndTest, CreateWithoutAWindowFails)
{
    EXPECT_FALSE(wnd.Create(nullptr, &ime, 800, 600));
    EXPECT_TRUE(log.Has("CMainWnd::Create(){ pWindow == NULL }"));
    // With no window the call just returns false. The box seen in the test above belongs to a
    // window that is there but refuses the timer.
    EXPECT_FALSE(wnd.SetWaitTimer(100));
    EXPECT_TRUE(window.messageBoxes.empty());
}

// ---- timers ----

struct WaitTimerCase {
    const char* name;
    int slot;
    int waitFlag;
    // The wait that has to outlast the expiry of this timer.
    int otherFlag;
    // A pointer to the setter lets both timers run through the same checks. In the call
    // (wnd.*c.set)(500) the first pair of parentheses is required, because .* binds less tightly
    // than the call.
    bool (kuv::CMainWnd::*set)(uint32_t);
    // Logged when the window refuses the timer. The text names the setter, so the two rows cannot
    // be mixed up.
    const char* logLine;
};

// The rows mirror each other: the flag that one timer ends is the flag that the other must leave
// alone.
const WaitTimerCase kWaitTimers[] = {
    {"wait timer", kuv::TIMER_SLOT_WAIT, kuv::WAIT_TIMER, kuv::WAIT_CLICK, &kuv::CMainWnd::SetWaitTimer,
     "CMainWnd::SetWaitTimer(){ CWnd::SetTimer( pInf->ID, dwTime, NULL ) == FALSE }\n"},
    {"click wait", kuv::TIMER_SLOT_CLICK, kuv::WAIT_CLICK, kuv::WAIT_TIMER, &kuv::CMainWnd::SetWaitClick,
     "CMainWnd::SetWaitClick(){ CWnd::SetTimer( pInf->ID, dwTime, NULL ) == FALSE }\n"},
};

TEST_F(MainWndTest, WaitTimersRestartAndTheirExpiryEndsOnlyTheirOwnWait)
{
    Create();
    for (const WaitTimerCase& c : kWaitTimers) {
        SCOPED_TRACE(c.name);
        const uint32_t id = static_cast<uint32_t>(c.slot);
        ASSERT_TRUE((wnd.*c.set)(500));
        EXPECT_EQ(window.TimerInterval(id), 500u);
        EXPECT_TRUE(wnd.IsTimerRunning(c.slot));

        // Setting again restarts it with the new time.
        window.timerCalls.clear();
        ASSERT_TRUE((wnd.*c.set)(200));
        // The call record was emptied just before, so these two entries are the restart alone: a
        // stop of the same id first, then a set with the new time.
        ASSERT_EQ(window.timerCalls.size(), 2u);
        EXPECT_FALSE(window.timerCalls[0].set);
        EXPECT_EQ(window.timerCalls[0].id, id);
        EXPECT_TRUE(window.timerCalls[1].set);
        EXPECT_EQ(window.timerCalls[1].ms, 200u);

        app.SetWait(c.waitFlag, true);
        app.SetWait(c.otherFlag, true);
        // Both waits are on when the timer fires, so ending the wrong one would show at once.
        ASSERT_TRUE(window.FireTimer(id));
        EXPECT_FALSE(app.GetWait(c.waitFlag));
        EXPECT_TRUE(app.GetWait(c.otherFlag));
        // A wait timer fires only once, because its handler stops it in the window and marks the
        // slot idle. The frame timer has to keep running through this.
        EXPECT_FALSE(window.IsTimerRunning(id));
        EXPECT_FALSE(wnd.IsTimerRunning(c.slot));
        EXPECT_TRUE(window.IsTimerRunning(kuv::TIMER_SLOT_FRAME));

        // A tick that arrives after the timer stopped changes nothing.
        app.SetWait(c.waitFlag, true);
        // Called directly, because the window no longer has this timer to fire. The handler has to
        // look at the slot's own state and not only at the id.
        wnd.OnTimer(id);
        EXPECT_TRUE(app.GetWait(c.waitFlag));
        // The late tick left this flag set, so it is cleared by hand before the next row.
        app.SetWait(c.waitFlag, false);
        app.SetWait(c.otherFlag, false);
    }
}

TEST_F(MainWndTest, AWaitTimerThatCannotBeSetIsReportedAndStopped)
{
    Create();
    for (const WaitTimerCase& c : kWaitTimers) {
        SCOPED_TRACE(c.name);
        // The timer is already running when the failure comes, so the refused call is a restart.
        // Afterwards the old timer must be gone too, not left running with its former time.
        ASSERT_TRUE((wnd.*c.set)(300));
        window.setTimerFails = true;
        window.messageBoxes.clear();
        log.lines.clear();
        EXPECT_FALSE((wnd.*c.set)(300));
        EXPECT_FALSE(wnd.IsTimerRunning(c.slot));
        EXPECT_FALSE(window.IsTimerRunning(static_cast<uint32_t>(c.slot)));
        ASSERT_EQ(window.messageBoxes.size(), 1u);
        EXPECT_EQ(window.messageBoxes[0].text, "ERR_UNKNOW");
        EXPECT_TRUE(log.Has(c.logLine));
        // The next row begins with a set that has to succeed.
        window.setTimerFails = false;
    }
}

TEST_F(MainWndTest, KillTimerSlotStopsOnlyRunningSlotsOneToFive)
{
    Create();
    ASSERT_TRUE(wnd.SetWaitTimer(100));
    struct Case {
        int slot;
        bool expected;
    };
    // The rows run in order on one window. Slots 3 and 1 hold the wait and frame timers, so the
    // first stop of each returns true and the second false. Slot 5 is in range but idle, while -1,
    // 0 and 6 lie outside the range.
    const Case cases[] = {{-1, false}, {0, false}, {6, false}, {5, false}, {3, true}, {3, false}, {1, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(wnd.KillTimerSlot(c.slot), c.expected);
        if (c.slot >= 0) {
            EXPECT_FALSE(wnd.IsTimerRunning(c.slot));
        }
    }
    EXPECT_FALSE(window.IsTimerRunning(3));
    EXPECT_FALSE(window.IsTimerRunning(1));
}

TEST_F(MainWndTest, KillWaitClickKeepsTheWaitWhileCancelEndsIt)
{
    Create();
    ASSERT_TRUE(wnd.SetWaitTimer(1000));
    ASSERT_TRUE(wnd.SetWaitClick(1000));
    app.SetWait(kuv::WAIT_CLICK, true);
    // Both calls stop the click timer alone and differ only in the flag. After KillWaitClick the
    // game still waits for a click, now without a time limit; CancelWaitClick also ends the wait.
    wnd.KillWaitClick();
    EXPECT_FALSE(window.IsTimerRunning(kuv::TIMER_SLOT_CLICK));
    EXPECT_TRUE(window.IsTimerRunning(kuv::TIMER_SLOT_WAIT));
    EXPECT_TRUE(app.GetWait(kuv::WAIT_CLICK));

    ASSERT_TRUE(wnd.SetWaitClick(1000));
    wnd.CancelWaitClick();
    EXPECT_FALSE(window.IsTimerRunning(kuv::TIMER_SLOT_CLICK));
    EXPECT_TRUE(window.IsTimerRunning(kuv::TIMER_SLOT_WAIT));
    EXPECT_FALSE(app.GetWait(kuv::WAIT_CLICK));
}

TEST_F(MainWndTest, TheFrameTimerTicksTheCurrentScreenOnly)
{
    Create();
    EXPECT_TRUE(window.FireTimer(kuv::TIMER_SLOT_FRAME));   // no screen: nothing to tick
    RecordingScreen screen;
    wnd.SetCurrentScreen(&screen);
    EXPECT_EQ(wnd.GetCurrentScreen(), &screen);
    window.FireTimer(kuv::TIMER_SLOT_FRAME);
    window.FireTimer(kuv::TIMER_SLOT_FRAME);
    EXPECT_EQ(screen.ticks, 2);
    // A pointer kept by mistake would show as a third tick.
    wnd.SetCurrentScreen(nullptr);
    window.FireTimer(kuv::TIMER_SLOT_FRAME);
    EXPECT_EQ(screen.ticks, 2);
}

// ---- commands ----

TEST_F(MainWndTest, MenuAndAcceleratorCommandsReachTheApplication)
{
    Create();
    struct Case {
        uint32_t command;
        std::vector<int> appCommands;
    };
    // Menu ids are translated into the application's own numbers, and the two do not run in
    // parallel: quick save is 6 and quick load is 5. An id that is not known, such as 12345, is
    // dropped without a box.
    const Case cases[] = {
        {kuv::CMD_CONFIG, {2}},     {kuv::CMD_SAVE, {3}},   {kuv::CMD_LOAD, {4}},
        {kuv::CMD_QUICK_SAVE, {6}}, {kuv::CMD_QUICK_LOAD, {5}}, {kuv::CMD_RETURN_TITLE, {8}},
        {12345, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        wnd.appCommands.clear();
        wnd.OnCommand(c.command);
        EXPECT_EQ(wnd.appCommands, c.appCommands);
    }
    EXPECT_TRUE(window.messageBoxes.empty());   // confirm return is off
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_EQ(window.closeCount, 0);
}

TEST_F(MainWndTest, AcceleratorTableIsF5F7AndAltEnter)
{
    const std::vector<plat::Accelerator> accelerators = kuv::BuildMainAccelerators();
    struct Expected {
        uint8_t key;
        uint32_t modifiers;
        uint32_t command;
    };
    // The keys are Windows virtual-key codes: 0x74 is F5, 0x76 is F7 and 0x0D is Return. The
    // command ids are written as plain numbers, so a changed constant fails here.
    const Expected expected[] = {{0x74, 0, 32802}, {0x76, 0, 32803}, {0x0D, plat::KEYMOD_ALT, 32771}};
    ASSERT_EQ(accelerators.size(), std::size(expected));
    for (size_t i = 0; i < accelerators.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(accelerators[i].virtualKey, expected[i].key);
        EXPECT_EQ(accelerators[i].modifiers, expected[i].modifiers);
        EXPECT_EQ(accelerators[i].command, expected[i].command);
    }
}

TEST_F(MainWndTest, ScreenCommandsSwitchOnlyWhenNeededAndKeepTheApplicationFlag)
{
    Create();
    struct Step {
        uint32_t command;
        bool fullAfter;
        size_t platformCalls;
    };
    // Each step starts from the mode the previous one left, and platformCalls is a running total.
    // A command for the mode already in use must not reach the window, so the second
    // CMD_FULL_SCREEN still expects 1.
    const Step steps[] = {
        {kuv::CMD_WINDOW_MODE, false, 0},   // already window mode
        {kuv::CMD_FULL_SCREEN, true, 1},
        {kuv::CMD_FULL_SCREEN, true, 1},    // already full screen
        {kuv::CMD_TOGGLE_SCREEN, false, 2}, // Alt+Enter
        {kuv::CMD_TOGGLE_SCREEN, true, 3},
        {kuv::CMD_WINDOW_MODE, false, 4},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        wnd.OnCommand(steps[i].command);
        EXPECT_EQ(window.IsFullScreen(), steps[i].fullAfter);
        EXPECT_EQ(app.IsFullScreen(), steps[i].fullAfter);
        EXPECT_EQ(window.fullScreenCalls.size(), steps[i].platformCalls);
    }
    wnd.SetFullScreen(true);
    EXPECT_TRUE(window.IsFullScreen());
    wnd.SetFullScreen(false);
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_EQ(wnd.GetWindowPos().x, 100);
    EXPECT_EQ(window.position.x, 100);   // back where window mode was
}

TEST_F(MainWndTest, ReturnToTitleAsksWhenConfirmationIsOn)
{
    Create();
    struct Case {
        bool confirm;
        int answer;
        size_t questions;
        bool returns;
    };
    // The first row has No waiting as the answer, yet the game returns to the title, because with
    // confirmation off no question is asked. With it on, Cancel counts as No.
    const Case cases[] = {
        {false, plat::ID_NO, 0, true},
        {true, plat::ID_YES, 1, true},
        {true, plat::ID_NO, 1, false},
        {true, plat::ID_CANCEL, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.confirm) + " " + std::to_string(c.answer));
        wnd.SetConfirmReturn(c.confirm);
        window.messageBoxes.clear();
        window.answers = {c.answer};
        wnd.appCommands.clear();
        wnd.OnCommand(kuv::CMD_RETURN_TITLE);
        ASSERT_EQ(window.messageBoxes.size(), c.questions);
        if (c.questions != 0) {
            EXPECT_EQ(window.messageBoxes[0].text, "RETURN_TITLE");
            EXPECT_EQ(window.messageBoxes[0].type, plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION);
        }
        // 8 is the application's command for the return to the title. After a refusal nothing at
        // all may be sent.
        EXPECT_EQ(wnd.appCommands, c.returns ? std::vector<int>{8} : std::vector<int>{});
        window.answers.clear();
    }
}

TEST_F(MainWndTest, GameEndClosesAfterConfirmation)
{
    struct Case {
        bool confirm;
        int answer;
        size_t questions;
        bool closes;
    };
    const Case cases[] = {
        {false, plat::ID_NO, 0, true},
        {true, plat::ID_YES, 1, true},
        {true, plat::ID_NO, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.confirm) + " " + std::to_string(c.answer));
        // A confirmed end destroys the window, so each row needs its own application, window and
        // platform.
        kuv::CKuvApp localApp;
        TestMainWnd localWnd(&localApp);
        FakeGameWindow localWindow(800, 600, &localWnd);
        testsupport::TempDir localDir;
        FakeAppPlatform localPlatform(localDir);
        localPlatform.messageWindow = &localWindow;
        localApp.SetPlatform(&localPlatform);
        ASSERT_TRUE(localWnd.Create(&localWindow, nullptr, 800, 600));
        localWnd.SetConfirmExit(c.confirm);
        localWindow.answers = {c.answer};
        localWnd.OnCommand(kuv::CMD_GAME_END);
        // The command goes through the window's close request in every row, even when the player
        // then says no. The answer decides only whether the window is destroyed.
        EXPECT_EQ(localWindow.closeCount, 1);
        ASSERT_EQ(localWindow.messageBoxes.size(), c.questions);
        if (c.questions != 0) {
            EXPECT_EQ(localWindow.messageBoxes[0].text, "GAME_END");
            EXPECT_EQ(localWindow.messageBoxes[0].type, plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION);
        }
        EXPECT_EQ(localWindow.IsDestroyed(), c.closes);
        // On destruction the main window gives up its pointer; after a refusal both the pointer
        // and the frame timer stay.
        EXPECT_EQ(localWnd.GetWindow() == nullptr, c.closes);
        EXPECT_EQ(localWindow.IsTimerRunning(kuv::TIMER_SLOT_FRAME), !c.closes);
    }
}

TEST_F(MainWndTest, DestroyStopsTimersReturnsToWindowModeAndLetsTheImeBe)
{
    Create();
    // Moved after Create had recorded 100, 60. The 140, 90 expected below can therefore only have
    // been noted when the window went full screen.
    window.position = POINT{140, 90};
    wnd.OnCommand(kuv::CMD_FULL_SCREEN);
    window.position = POINT{0, 0};   // where a full-screen window sits
    ASSERT_TRUE(wnd.SetWaitTimer(1000));
    ASSERT_TRUE(wnd.SetWaitClick(1000));
    // Confirmation is off by default, so this destroys the window without a question.
    window.Close();
    ASSERT_TRUE(window.IsDestroyed());
    // The frame, wait and click timers were all running, and none of them may outlive the window.
    for (uint32_t id = 0; id < kuv::TIMER_SLOT_COUNT; ++id) EXPECT_FALSE(window.IsTimerRunning(id));
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_EQ(window.position.x, 140);
    EXPECT_EQ(wnd.GetWindowPos().x, 140);   // the window-mode position, not the full-screen corner
    EXPECT_EQ(wnd.GetWindowPos().y, 90);
    EXPECT_TRUE(wnd.IsShown());
    EXPECT_EQ(ime.opens, 1);
    EXPECT_TRUE(wnd.IsLocked());

    // Nothing reaches the window any more: the script goes on without its waits.
    window.messageBoxes.clear();
    EXPECT_FALSE(wnd.SetWaitTimer(100));
    EXPECT_TRUE(window.messageBoxes.empty());
    // A command that comes late must not switch a window that has already gone.
    wnd.OnCommand(kuv::CMD_FULL_SCREEN);
    EXPECT_FALSE(window.IsFullScreen());
}

TEST_F(MainWndTest, ManualOpensTheHelpFileOfTheGameFolder)
{
    Create();
    app.SetString(kuv::STR_EXEC_DIR, "\\home\\player\\ゲーム");
    app.SetString(kuv::STR_HELP, "manual.html");
    wnd.OnCommand(kuv::CMD_MANUAL);
    ASSERT_EQ(platform.opened.size(), 1u);
    // The path is the game folder, one backslash and the file name.
    EXPECT_EQ(platform.opened[0], "\\home\\player\\ゲーム\\manual.html");

    // The request is still made, so the count below rises to 2, and its failure goes to the log.
    platform.openSucceeds = false;
    wnd.OnCommand(kuv::CMD_MANUAL);
    EXPECT_EQ(platform.opened.size(), 2u);
    EXPECT_TRUE(log.Has("CMainWnd::OnManual(){ OpenDocument( \\home\\player\\ゲーム\\manual.html ) == false }"));

    // An empty name counts as no manual: the platform is not asked, and the count stays at 2.
    app.SetString(kuv::STR_HELP, "");
    wnd.OnCommand(kuv::CMD_MANUAL);
    EXPECT_EQ(platform.opened.size(), 2u);
    EXPECT_TRUE(log.Has("CMainWnd::OnManual(){ GetString( STR_HELP ) == NULL }"));
}

// ---- menu table ----

TEST(MainMenuTest, MenuBarTextsCommandsAndGreyedItems)
{
    struct Item {
        const char* utf8;
        uint32_t command;
        bool grayed;
    };
    struct Entry {
        const char* utf8;
        // Zero for an entry that only opens a list. The settings, save and load entries carry a
        // command and have no items.
        uint32_t command;
        // State of the table as built. Return to title, settings, save and load begin greyed,
        // while game end, the screen modes and the manual can be used at once.
        bool grayed;
        std::vector<Item> items;
    };
    const std::vector<Entry> expected = {
        {u8"ゲーム(&G)", 0, false, {{u8"タイトルに戻る(&T)", 32775, true}, {u8"ゲームの終了(&X)", 105, false}}},
        {u8"画面(&M)", 0, false, {{u8"フルスクリーン(&F)", 32773, false}, {u8"ウィンドウ(&W)", 32772, false}}},
        {u8"設定(&C) ...", 32778, true, {}},
        {u8"セーブ(&S) ...", 32800, true, {}},
        {u8"ロード(&L) ...", 32801, true, {}},
        {u8"ヘルプ(&H)", 0, false, {{u8"マニュアル(&M)", 57670, false}}},
    };
    // The menu holds CP932 text, while the expected texts are UTF-8 and are converted before
    // comparing. The byte check at the end of the test does not go through this conversion, so it
    // would also catch an error that affected both sides alike.
    auto cp932 = [](const char* utf8) {
        std::string out;
        EXPECT_TRUE(plat::Utf8ToCp932(utf8, out));
        return out;
    };
    const std::vector<plat::MenuEntry> menu = kuv::BuildMainMenu();
    ASSERT_EQ(menu.size(), expected.size());
    for (size_t i = 0; i < menu.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu[i].text, cp932(expected[i].utf8));
        EXPECT_EQ(menu[i].command, expected[i].command);
        EXPECT_EQ(menu[i].grayed, expected[i].grayed);
        // Has to be an ASSERT, because the loop below indexes the expected items by the size of
        // the menu's own list.
        ASSERT_EQ(menu[i].items.size(), expected[i].items.size());
        for (size_t j = 0; j < menu[i].items.size(); ++j) {
            EXPECT_EQ(menu[i].items[j].text, cp932(expected[i].items[j].utf8));
            EXPECT_EQ(menu[i].items[j].command, expected[i].items[j].command);
            EXPECT_EQ(menu[i].items[j].grayed, expected[i].items[j].grayed);
        }
    }
    // "ゲーム" in CP932, byte for byte.
    EXPECT_EQ(menu[0].text.substr(0, 6), std::string("\x83\x51\x81\x5B\x83\x80"));
}

// ---- input ----

enum class Ev { LDown, LUp, RDown, RUp, WheelUp, WheelDown, KeyDown, KeyRepeat, KeyUp };

struct InputEvent {
    Ev ev;
    // Read for the three key events only; the mouse and wheel events leave it at zero.
    uint8_t key = 0;
};

// Turns a table entry into the call the platform window would make. The pointer stays at 10, 20,
// since without a screen the results below depend on the event and the modes, not on the place.
void Send(kuv::CMainWnd& wnd, const InputEvent& e)
{
    switch (e.ev) {
    case Ev::LDown: wnd.OnMouseButton(plat::MouseButton::Left, true, 10, 20); break;
    case Ev::LUp: wnd.OnMouseButton(plat::MouseButton::Left, false, 10, 20); break;
    case Ev::RDown: wnd.OnMouseButton(plat::MouseButton::Right, true, 10, 20); break;
    case Ev::RUp: wnd.OnMouseButton(plat::MouseButton::Right, false, 10, 20); break;
    // 120 is one notch of the wheel, positive when it turns up.
    case Ev::WheelUp: wnd.OnMouseWheel(120, 10, 20, 0); break;
    case Ev::WheelDown: wnd.OnMouseWheel(-120, 10, 20, 0); break;
    case Ev::KeyDown: wnd.OnKey(e.key, true, false); break;
    // A held key arrives as further presses with the last argument set, with no release in
    // between.
    case Ev::KeyRepeat: wnd.OnKey(e.key, true, true); break;
    case Ev::KeyUp: wnd.OnKey(e.key, false, false); break;
    }
}

TEST_F(MainWndTest, InputWithoutAScreenClicksOrEndsModesAsTheTableSays)
{
    Create();
    struct Case {
        const char* name;
        InputEvent event;
        bool autoBefore, skipBefore;
        bool click;                 // the click wait ends
        bool autoAfter, skipAfter;
    };
    // Mouse buttons, Return and Space act on release, while Ctrl acts on the press and on each
    // repeat. A right release ends the modes but never the click wait, and a left release ends the
    // click wait but leaves auto mode on.
    const Case cases[] = {
        {"left press", {Ev::LDown}, false, false, false, false, false},
        {"left release", {Ev::LUp}, false, false, true, false, false},
        {"left release in auto mode", {Ev::LUp}, true, false, true, true, false},
        {"right press", {Ev::RDown}, true, true, false, true, true},
        {"right release ends skip and auto", {Ev::RUp}, true, true, false, false, false},
        {"right release ends skip", {Ev::RUp}, false, true, false, false, false},
        {"right release ends auto", {Ev::RUp}, true, false, false, false, false},
        {"right release otherwise", {Ev::RUp}, false, false, false, false, false},
        // The wheel reads the message only in an open message window; there is none here.
        {"wheel up", {Ev::WheelUp}, false, false, false, false, false},
        {"wheel down", {Ev::WheelDown}, false, false, false, false, false},
        {"ctrl down", {Ev::KeyDown, VK_CONTROL}, false, false, true, false, false},
        {"ctrl repeat", {Ev::KeyRepeat, VK_CONTROL}, false, false, true, false, false},
        {"ctrl up", {Ev::KeyUp, VK_CONTROL}, false, false, false, false, false},
        {"return down", {Ev::KeyDown, VK_RETURN}, false, false, false, false, false},
        {"return up", {Ev::KeyUp, VK_RETURN}, false, false, true, false, false},
        {"space up", {Ev::KeyUp, VK_SPACE}, false, false, true, false, false},
        {"page up with an empty backlog", {Ev::KeyUp, 0x21}, false, false, false, false, false},
        {"escape up", {Ev::KeyUp, VK_ESCAPE}, false, false, false, false, false},
        {"letter up", {Ev::KeyUp, 'A'}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mode 0 is auto and mode 1 is skip. Both modes and the click wait are set again for each
        // row, because the row before may have ended them.
        app.SetMode(0, c.autoBefore);
        app.SetMode(1, c.skipBefore);
        app.SetWait(kuv::WAIT_CLICK, true);
        Send(wnd, c.event);
        EXPECT_EQ(!app.GetWait(kuv::WAIT_CLICK), c.click);
        EXPECT_EQ(app.GetMode(0), c.autoAfter);
        EXPECT_EQ(app.GetMode(1), c.skipAfter);
    }
}

TEST_F(MainWndTest, HeldCtrlClicksOnEveryRepeat)
{
    Create();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The previous event ended the wait, so it is set again each time. The first pass is a
        // fresh press and the other four are repeats.
        app.SetWait(kuv::WAIT_CLICK, true);
        wnd.OnKey(VK_CONTROL, true, i > 0);
        EXPECT_FALSE(app.GetWait(kuv::WAIT_CLICK));
    }
}

TEST_F(MainWndTest, InputWithAScreenGoesToTheScreenAlone)
{
    Create();
    RecordingScreen screen;
    wnd.SetCurrentScreen(&screen);
    // Both modes and the click wait are on, so input that leaked through to the application would
    // end at least one of them: a left release or Ctrl the wait, a right release the modes.
    app.SetMode(0, true);
    app.SetMode(1, true);
    app.SetWait(kuv::WAIT_CLICK, true);

    using kuv::KF_REPEAT;
    using kuv::KF_UP;
    using kuv::MK_CONTROL;
    using kuv::MK_LBUTTON;
    using kuv::MK_SHIFT;
    struct Case {
        std::function<void()> send;
        std::string call;   // what, mouse or key flags, then x y or key and repeat count
    };
    // The cases are one continuous sequence and cannot be reordered: the left button pressed in
    // the first is still held in the move after it, and so is Ctrl near the end. The wheel takes
    // its Ctrl and Shift from its own argument instead. A key release carries KF_REPEAT as well as
    // KF_UP, though its repeat argument is false.
    const std::vector<Case> cases = {
        {[&] { wnd.OnMouseButton(plat::MouseButton::Left, true, 10, 20); }, "ldown " + std::to_string(MK_LBUTTON) + " 10 20"},
        {[&] { wnd.OnMouseMove(30, 40); }, "move " + std::to_string(MK_LBUTTON) + " 30 40"},
        {[&] { wnd.OnMouseButton(plat::MouseButton::Left, false, 31, 41); }, "lup 0 31 41"},
        {[&] { wnd.OnMouseButton(plat::MouseButton::Right, true, 5, 6); }, "rdown 2 5 6"},
        {[&] { wnd.OnMouseButton(plat::MouseButton::Right, false, 5, 6); }, "rup 0 5 6"},
        {[&] { wnd.OnMouseWheel(-240, 7, 8, plat::KEYMOD_CONTROL); }, "wheel-240 " + std::to_string(MK_CONTROL) + " 7 8"},
        {[&] { wnd.OnMouseWheel(120, 7, 8, plat::KEYMOD_SHIFT); }, "wheel120 " + std::to_string(MK_SHIFT) + " 7 8"},
        {[&] { wnd.OnKey(VK_RETURN, true, false); }, "kdown 0 13 1"},
        {[&] { wnd.OnKey(VK_RETURN, true, true); }, "kdown " + std::to_string(KF_REPEAT) + " 13 1"},
        {[&] { wnd.OnKey(VK_RETURN, false, false); }, "kup " + std::to_string(KF_REPEAT | KF_UP) + " 13 1"},
        {[&] { wnd.OnKey(VK_CONTROL, true, false); }, "kdown 0 17 1"},
        {[&] { wnd.OnMouseMove(1, 2); }, "move " + std::to_string(MK_CONTROL) + " 1 2"},
        {[&] { wnd.OnKey(VK_CONTROL, false, false); }, "kup " + std::to_string(KF_REPEAT | KF_UP) + " 17 1"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].call);
        screen.calls.clear();
        cases[i].send();
        // Exactly one call, so an event that is delivered twice fails as well as one that is lost.
        ASSERT_EQ(screen.calls.size(), 1u);
        EXPECT_EQ(screen.calls[0], cases[i].call);
    }
    // Nothing reached the application.
    EXPECT_TRUE(app.GetWait(kuv::WAIT_CLICK));
    EXPECT_TRUE(app.GetMode(0));
    EXPECT_TRUE(app.GetMode(1));
}

TEST_F(MainWndTest, PointerMovesReachTheScreenOnlyWhileActive)
{
    Create();
    RecordingScreen screen;
    wnd.SetCurrentScreen(&screen);
    wnd.OnActivate(false);
    wnd.OnMouseMove(3, 4);
    // The empty list shows two things: the move was dropped, and leaving the program with nothing
    // held does not tell the screen that input was lost.
    EXPECT_TRUE(screen.calls.empty());
    wnd.OnActivate(true);
    wnd.OnMouseMove(3, 4);
    EXPECT_EQ(screen.calls.size(), 1u);
}

// ---- menu bar, activation, minimising ----

TEST_F(MainWndTest, MenuBarComesIntoViewAtTheTopRowOnlyInFullScreen)
{
    Create();
    wnd.OnCommand(kuv::CMD_FULL_SCREEN);
    ASSERT_TRUE(window.IsFullScreen());
    ASSERT_FALSE(window.menuBarShown);
    struct Step {
        int32_t y;
        bool shown;
    };
    // The steps follow one another in the same window. Row 0 and anything above it, such as -3,
    // brings the bar in, and row 1 is already far enough down to hide it.
    const Step steps[] = {{300, false}, {0, true}, {0, true}, {1, false}, {-3, true}, {599, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.y);
        wnd.OnMouseMove(400, s.y);
        EXPECT_EQ(window.menuBarShown, s.shown);
    }
    // The last step left the bar hidden with the pointer at 599, so here it is the opening of the
    // menu that shows it.
    wnd.OnMenuOpen();
    EXPECT_TRUE(window.menuBarShown);

    // An inactive window leaves the menu bar alone.
    wnd.OnMouseMove(400, 100);
    ASSERT_FALSE(window.menuBarShown);
    wnd.OnActivate(false);
    wnd.OnActivate(true);
    // Only the flag is changed, without OnActivate(false), so it must be the application's active
    // state that the pointer move checks.
    app.SetActive(false);
    wnd.OnMouseMove(400, 0);
    EXPECT_FALSE(window.menuBarShown);
}

TEST_F(MainWndTest, MenuBarRequestsDoNothingInWindowMode)
{
    // The fake keeps its own state; a window that records requests shows none reach it.
    struct CountingWindow : FakeGameWindow {
        using FakeGameWindow::FakeGameWindow;
        void ShowMenuBar(bool show) override
        {
            ++requests;
            FakeGameWindow::ShowMenuBar(show);
        }
        int requests = 0;
    };
    kuv::CKuvApp localApp;
    TestMainWnd localWnd(&localApp);
    CountingWindow localWindow(800, 600, &localWnd);
    ASSERT_TRUE(localWnd.Create(&localWindow, nullptr, 800, 600));
    localWnd.OnMouseMove(10, 0);
    localWnd.OnMenuOpen();
    localWnd.ShowMenuBar(true);
    // A pointer in the top row, an opened menu and a direct call are the three ways of asking, and
    // in window mode none of them gets as far as the platform window.
    EXPECT_EQ(localWindow.requests, 0);
    localWnd.SetFullScreen(true);
    localWnd.OnMouseMove(10, 0);
    // The same pointer move now gets through, and it is the only request in total.
    EXPECT_EQ(localWindow.requests, 1);
}

TEST_F(MainWndTest, LeavingTheGameInFullScreenMinimisesAndComingBackRestores)
{
    Create();
    wnd.OnCommand(kuv::CMD_FULL_SCREEN);
    wnd.OnActivate(false);
    EXPECT_FALSE(app.IsActive());
    EXPECT_EQ(window.minimizeCount, 1);
    EXPECT_EQ(ime.opens, 1);
    // Minimising does not leave full-screen mode, so coming back needs a restore but no second
    // switch.
    EXPECT_TRUE(window.IsFullScreen());
    // The platform reports minimising separately from activation, and the application keeps a flag
    // for each.
    wnd.OnMinimize(true);
    EXPECT_TRUE(app.IsMinimized());

    wnd.OnActivate(true);
    EXPECT_TRUE(app.IsActive());
    EXPECT_EQ(window.restoreCount, 1);
    EXPECT_TRUE(window.IsFullScreen());
    // One close from Create and one from coming back; the status window was open in between.
    EXPECT_EQ(ime.closes, 2);
    wnd.OnMinimize(false);
    EXPECT_FALSE(app.IsMinimized());

    // In window mode the window is left where the player put it.
    wnd.OnCommand(kuv::CMD_WINDOW_MODE);
    wnd.OnActivate(false);
    wnd.OnActivate(true);
    // The totals stay at 1, left over from the full-screen part above.
    EXPECT_EQ(window.minimizeCount, 1);
    EXPECT_EQ(window.restoreCount, 1);
    EXPECT_FALSE(window.IsFullScreen());
}

TEST_F(MainWndTest, ActivationOnAScreenNoLargerThanTheGameForcesFullScreen)
{
    Create();
    ASSERT_TRUE(app.CanSwitchScreen());
    // The screen shrinks while the game runs. Activation measures it again and applies the same
    // rule as Create.
    window.screenWidth = 800;
    window.screenHeight = 600;
    wnd.OnActivate(true);
    EXPECT_TRUE(window.IsFullScreen());
    EXPECT_TRUE(app.IsFullScreen());
    EXPECT_FALSE(app.CanSwitchScreen());
    EXPECT_FALSE(window.positionEnabled.at(kuv::MENU_POS_SCREEN));

    // Only the width grows and the height stays at 600: one direction larger than the game is
    // enough to allow switching.
    window.screenWidth = 1920;
    wnd.OnActivate(true);
    EXPECT_TRUE(app.CanSwitchScreen());
    EXPECT_TRUE(window.positionEnabled.at(kuv::MENU_POS_SCREEN));
    EXPECT_TRUE(window.IsFullScreen());   // allowed again, not switched back by itself
}

// ---- the message window's absence and the fade time ----

TEST_F(MainWndTest, AMessageWindowThatWasNeverBuiltTakesNoText)
{
    Create();
    // Both names are needed. A null one is refused with a log line of its own, different from the
    // line for images that cannot be loaded.
    EXPECT_FALSE(wnd.SetMesWnd(0, 400, nullptr, "btn"));
    EXPECT_TRUE(log.Has("CMainWnd::SetMesWnd(){ pFileName == NULL || pFNameGrpBtn == NULL }\n"));
    EXPECT_FALSE(wnd.SetMesWnd(0, 400, "mes", "btn"));   // no such images
    EXPECT_TRUE(log.Has("CMainWnd::SetMesWnd(){ m_pMesWnd.SetMesWnd( x, y, pFileName ) == FALSE }\n"));
    EXPECT_FALSE(wnd.SetText("text", 10));
    EXPECT_TRUE(log.Has("CMainWnd::SetText(){ m_pMesWnd->SetText( pText ) == false }\n"));
    EXPECT_FALSE(wnd.IsMesWndOpen());
    // A flag left set by the failed build would keep the application waiting for a window that
    // does not exist.
    EXPECT_FALSE(app.GetWait(kuv::WAIT_MESWND));
}

TEST_F(MainWndTest, DefaultFadeTimeFollowsTheEffectSettings)
{
    struct Case {
        uint8_t noUseEffect, effectSpeed;
        bool scaling, skipping;
        int32_t expected;
    };
    // Switching effects off or skipping gives 0 whatever the other values are. Scaling multiplies
    // the speed by itself and divides by 255 in whole numbers: 40000 / 255 is 156.8 and becomes
    // 156, while 255 and 0 stay as they are.
    const Case cases[] = {
        {0, 200, false, false, 200}, {1, 200, false, false, 0}, {0, 200, false, true, 0},
        {0, 200, true, false, 156},  // 200 * 200 / 255
        {0, 255, true, false, 255},  {0, 0, true, false, 0},     {1, 200, true, false, 0},
        {0, 200, true, true, 0},
    };
    app.GetConfig().skipMode = 0;   // skip mode skips everything
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.noUseEffect) + " " + std::to_string(c.effectSpeed) + " " +
                     std::to_string(c.scaling) + " " + std::to_string(c.skipping));
        app.GetConfig().noUseEffect = c.noUseEffect;
        app.GetConfig().effectSpeed = c.effectSpeed;
        // Mode 2 turns the scaling on, and mode 1 is skip.
        app.SetMode(2, c.scaling);
        app.SetMode(1, c.skipping);
        EXPECT_EQ(wnd.GetDefaultFadeTime(), c.expected);
    }
}

}  // namespace

namespace {

TEST_F(MainWndTest, HeldKeysAndButtonsAreThereForPollingCode)
{
    Create();
    wnd.OnKey(VK_CONTROL, true, false);
    EXPECT_TRUE(app.IsSkip());   // Ctrl held skips
    wnd.OnMouseButton(plat::MouseButton::Left, true, 10, 10);
    // 0x01 is the left button's virtual-key code. g_Input is global, so what is held would carry
    // over into later tests if the deactivation below did not release it.
    EXPECT_TRUE(org::g_Input.IsKeyDown(0x01));
    wnd.OnActivate(false);   // what is held while the player is away counts as released
    EXPECT_FALSE(app.IsSkip());
    EXPECT_FALSE(org::g_Input.IsKeyDown(0x01));
}

class FakeHeldSource : public plat::IHeldInputSource {
public:
    void GetHeld(std::bitset<256>& out) override { out = held; }
    // Indexed by virtual-key code; a set bit means that the key or button is down at this moment.
    std::bitset<256> held;
};

TEST_F(MainWndTest, ReleasesTheWindowDidNotSeeReachTheGameAndItsScreen)
{
    Create();
    app.GetConfig().skipMode = 0;
    FakeHeldSource source;
    org::g_Input.SetHeldSource(&source);
    RecordingScreen screen;
    wnd.SetCurrentScreen(&screen);
    wnd.OnKey(VK_CONTROL, true, false);
    wnd.OnMouseButton(plat::MouseButton::Left, true, 10, 10);
    // The source has to agree with the events before the first frame, or that frame would already
    // read both as released.
    source.held[VK_CONTROL] = source.held[VK_LBUTTON] = true;
    screen.calls.clear();

    // Still held: the frame's look at the keys changes nothing.
    window.FireTimer(kuv::TIMER_SLOT_FRAME);
    EXPECT_TRUE(app.IsSkip());
    EXPECT_TRUE(screen.calls.empty());

    // Both let go in a box: the next frame reads them up; the screen hears of it once and the
    // pointer moves without the button or Ctrl held.
    source.held.reset();
    window.FireTimer(kuv::TIMER_SLOT_FRAME);
    EXPECT_FALSE(app.IsSkip());
    EXPECT_FALSE(org::g_Input.IsKeyDown(VK_LBUTTON));
    // The frame before has already reported the loss. This extra look must not add a second "lost"
    // to the list below.
    wnd.SyncHeldInput();
    wnd.OnMouseMove(3, 4);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"lost", "move 0 3 4"}));

    // Leaving the program does the same for what the events still hold.
    wnd.OnKey(VK_SHIFT, true, false);
    screen.calls.clear();
    // The source has been empty since the reset, so Shift is known only from its key event, and
    // leaving must still release it.
    wnd.OnActivate(false);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"lost"});
    // The screen and the source are locals that end before the fixture's window and the global
    // input do, so both pointers are taken back here.
    wnd.SetCurrentScreen(nullptr);
    org::g_Input.SetHeldSource(nullptr);
}

}  // namespace
