#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include "tests/platform/qt/WindowTestSupport.h"

namespace {

using qttest::RecordingEvents;
using qttest::SendKey;
using Lines = std::vector<std::string>;

TEST(GameWindowKeyTest, AcceleratorsNeedTheirExactModifiersAndOtherKeysArriveAsVirtualKeys)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* expected;   // the line of the press
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::AltModifier, "cmd 32771"},
        {Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, "cmd 32771"},   // keypad Enter
        {Qt::Key_F5, Qt::NoModifier, "cmd 32802"},
        {Qt::Key_F7, Qt::NoModifier, "cmd 32803"},
        // Extra modifiers: no accelerator, the key goes to the game.
        {Qt::Key_Return, Qt::AltModifier | Qt::ShiftModifier, "key 0D down"},
        {Qt::Key_F5, Qt::ControlModifier, "key 74 down"},
        {Qt::Key_Return, Qt::NoModifier, "key 0D down"},
        {Qt::Key_F6, Qt::NoModifier, "key 75 down"},
        {Qt::Key_Control, Qt::ControlModifier, "key 11 down"},
        {Qt::Key_Space, Qt::NoModifier, "key 20 down"},
        {Qt::Key_PageUp, Qt::NoModifier, "key 21 down"},
        {Qt::Key_Escape, Qt::NoModifier, "key 1B down"},
        {Qt::Key_Left, Qt::NoModifier, "key 25 down"},
        {Qt::Key_A, Qt::ShiftModifier, "key 41 down"},
    };
    for (const Case& c : cases) {
        RecordingEvents events;
        auto window = qttest::MakeWindow(events);
        SendKey(window->Surface(), QEvent::KeyPress, c.key, c.modifiers);
        ASSERT_EQ(events.lines.size(), 1u) << c.expected;
        EXPECT_EQ(events.lines[0], c.expected);
    }
}

TEST(GameWindowKeyTest, AutoRepeatIsPassedOnButRepeatedAcceleratorsAndTheirReleasesAreSwallowed)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    QWidget* surface = window->Surface();

    // A held Space: X11 sends release+press pairs marked as auto-repeat; the game sees repeated
    // key-downs and one release at the end.
    SendKey(surface, QEvent::KeyPress, Qt::Key_Space);
    SendKey(surface, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true);
    SendKey(surface, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true);
    SendKey(surface, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(events.lines, (Lines{"key 20 down", "key 20 down repeat", "key 20 up"}));

    // Holding Alt+Enter toggles once; letting Enter go is not a Return for the game.
    events.lines.clear();
    SendKey(surface, QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
    SendKey(surface, QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier, true);
    SendKey(surface, QEvent::KeyRelease, Qt::Key_Return, Qt::AltModifier);
    // A later plain Return is the game's again, release included.
    SendKey(surface, QEvent::KeyPress, Qt::Key_Return);
    SendKey(surface, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(events.lines, (Lines{"cmd 32771", "key 0D down", "key 0D up"}));
}

TEST(GameWindowKeyTest, AcceleratorsWorkWhereverTheFocusIsInTheWindowAndKeysWithoutCodeAreDropped)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    // Keys addressed to the menu bar (keyboard menu navigation) still give accelerators; keys the
    // menu bar does not use (it takes the arrows only while a menu is being chosen) go on to the
    // game.
    SendKey(window->menuBar(), QEvent::KeyPress, Qt::Key_F5);
    SendKey(window->menuBar(), QEvent::KeyPress, Qt::Key_Down);
    // Keys to the window itself reach the game.
    SendKey(window.get(), QEvent::KeyPress, Qt::Key_F7);
    SendKey(window.get(), QEvent::KeyPress, Qt::Key_Space);
    // A key the game has no code for.
    SendKey(window->Surface(), QEvent::KeyPress, Qt::Key_VolumeUp);
    EXPECT_EQ(events.lines, (Lines{"cmd 32802", "key 28 down", "cmd 32803", "key 20 down"}));
}

TEST(GameWindowKeyTest, RealKeyboardPathThroughTheActiveWindow)
{
    // QTest goes the way of the window system: shortcut override, modifier presses, the key.
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    qttest::ShowAndActivate(*window);
    ASSERT_TRUE(window->Surface()->hasFocus());
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::AltModifier);
    QTest::keyClick(window.get(), Qt::Key_F5);
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_EQ(events.With("cmd"), (Lines{"cmd 32771", "cmd 32802"}));
    EXPECT_EQ(events.With("key 20"), (Lines{"key 20 down", "key 20 up"}));
    EXPECT_EQ(events.With("key 0D"), Lines{});
    EXPECT_EQ(events.With("key 12"), (Lines{"key 12 down", "key 12 up"}));   // the Alt key itself
}

TEST(GameWindowKeyTest, HeldCtrlRepeatsUntilReleased)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    window->SetCtrlRepeat(200, 10);
    QWidget* surface = window->Surface();

    SendKey(surface, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(events.lines, (Lines{"key 11 down"}));
    QTest::qWait(20);
    EXPECT_EQ(events.Count("key 11 down repeat"), 0) << "the first repeat waits for the delay";
    EXPECT_TRUE(QTest::qWaitFor([&] { return events.Count("key 11 down repeat") >= 4; }, 2000));

    SendKey(surface, QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_EQ(events.lines.back(), "key 11 up");
    const size_t afterRelease = events.lines.size();
    QTest::qWait(80);
    EXPECT_EQ(events.lines.size(), afterRelease);
    EXPECT_FALSE(window->IsCtrlRepeating());
}

TEST(GameWindowKeyTest, CtrlRepeatStopsOnFocusLossAndLeavesRepeatingToTheSystemWhenItRepeats)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    window->SetCtrlRepeat(10, 10);
    QWidget* surface = window->Surface();

    SendKey(surface, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(window->IsCtrlRepeating());
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(surface, &focusOut);
    EXPECT_FALSE(window->IsCtrlRepeating());

    // A window system that repeats Ctrl itself: its repeats pass, ours stop.
    SendKey(surface, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(window->IsCtrlRepeating());
    SendKey(surface, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, true);
    EXPECT_FALSE(window->IsCtrlRepeating());
    EXPECT_EQ(events.lines.back(), "key 11 down repeat");
}

}  // namespace
