/*
 * Checks how a game window starts, changes state and ends, reading the results from the text lines
 * that the recording event sink collects. Calls on the window and events sent to it add lines such
 * as "activate 0" or "destroy", and the tests compare them with the expected sequence or with
 * counts. The sink also answers the close question through allowClose, so it is declared before
 * the window and outlives it. State changes that go through the window system are waited for with
 * a timeout before they are checked, while events sent directly have taken effect when the call
 * returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>

#include "tests/platform/qt/WindowTestSupport.h"

namespace {

using qttest::RecordingEvents;
using Lines = std::vector<std::string>;

TEST(GameWindowLifecycleTest, CloseAsksTheEngineAndDestroyComesOnce)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    qttest::ShowAndActivate(*window);
    // A 10 ms timer is running when the window closes, so the 40 ms wait further down would leave
    // room for about four ticks if closing did not stop it.
    ASSERT_TRUE(window->SetTimer(1, 10));
    // Drops the lines from showing and activating the window, so that the exact comparison after
    // the first Close sees just the question.
    events.lines.clear();

    events.allowClose = false;
    window->Close();
    EXPECT_EQ(events.lines, (Lines{"close?"}));
    EXPECT_TRUE(window->isVisible());

    events.allowClose = true;
    window->Close();
    EXPECT_FALSE(window->isVisible());
    // No timer tick follows OnDestroy, and no new timer starts.
    QTest::qWait(40);
    EXPECT_FALSE(window->SetTimer(2, 10));
    // The destructor runs on a window that has already reported its end, so it must add neither a
    // second "destroy" nor another question.
    window.reset();
    // One question for the refused close and one for the accepted close.
    EXPECT_EQ(events.With("close?").size(), 2u);
    EXPECT_EQ(events.Count("destroy"), 1);
    EXPECT_EQ(events.lines.back(), "destroy");
    EXPECT_EQ(events.Count("timer 1"), 0);
}

// Without a Close the destructor itself has to report the end, and it does so without asking
// "close?", since a refusal could not stop it.
TEST(GameWindowLifecycleTest, DestroyedWithoutCloseStillReportsDestroy)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    window.reset();
    EXPECT_EQ(events.lines, (Lines{"destroy"}));
}

void SendApplicationState(Qt::ApplicationState state)
{
    // What Qt sends the application when the window system reports a change of its state.
    QApplicationStateChangeEvent event(state);
    // sendEvent delivers synchronously, so the window has reacted on return. It does not change
    // what QGuiApplication::applicationState() gives; just the handlers of the event see the new
    // state.
    QCoreApplication::sendEvent(qApp, &event);
}

TEST(GameWindowLifecycleTest, ActivationFollowsTheApplicationNotTheWindow)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    window->SetCtrlRepeat(10, 10);
    qttest::ShowAndActivate(*window);
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->IsActive(); }, 3000));
    // Reported when the program became active with this window, not when it already was.
    if (!events.lines.empty()) {
        EXPECT_EQ(events.With("activate"), (Lines{"activate 1"}));
    }
    events.lines.clear();

    // Another window of the program in front (as a message box is): the game stays active.
    QWidget other;
    other.show();
    other.activateWindow();
    // The assertion makes sure that the focus really moved; otherwise the checks below would pass
    // without testing anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // isActiveWindow is Qt's view of this one window, IsActive is the game's view of the whole
    // program, and here the two must differ.
    EXPECT_FALSE(window->isActiveWindow());
    EXPECT_TRUE(window->IsActive());
    EXPECT_EQ(events.With("activate"), Lines{});

    // The player switches to another program, and back; each change is told once.
    qttest::SendKey(window->Surface(), QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    // Ctrl repeating has to be running first, so that its end below can be put down to the
    // deactivation.
    ASSERT_TRUE(window->IsCtrlRepeating());
    SendApplicationState(Qt::ApplicationInactive);
    // The same state a second time is no change, so the list below still holds a single "activate
    // 0".
    SendApplicationState(Qt::ApplicationInactive);
    EXPECT_FALSE(window->IsActive());
    EXPECT_FALSE(window->IsCtrlRepeating());
    SendApplicationState(Qt::ApplicationActive);
    EXPECT_TRUE(window->IsActive());
    EXPECT_EQ(events.With("activate"), (Lines{"activate 0", "activate 1"}));
}

TEST(GameWindowLifecycleTest, MinimizeAndRestoreAreReported)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    qttest::ShowAndActivate(*window);
    window->Minimize();
    // Minimizing and restoring pass through the window system, so each state is awaited before the
    // next request is made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsMinimized(); }, 3000));
    window->Restore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsMinimized(); }, 3000));
    EXPECT_EQ(events.With("minimize"), (Lines{"minimize 1", "minimize 0"}));
}

TEST(GameWindowLifecycleTest, WindowModeHasAFixedSizeAndFullScreenReturnsToTheOldPlace)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    window->Move(100, 80);
    qttest::ShowAndActivate(*window);
    // This size covers the menu bar as well as the surface. It is the size the window must come
    // back to after full screen.
    const QSize windowSize = window->size();
    // Equal minimum and maximum sizes are how Qt keeps a user from resizing a window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->Surface()->size(), QSize(qttest::kGameW, qttest::kGameH));
    EXPECT_TRUE(window->menuBar()->isVisible());
    // These are the dimensions of the screen, not of the window, which is still small at this
    // point.
    EXPECT_EQ(window->ScreenWidth(), 1280);
    EXPECT_EQ(window->ScreenHeight(), 1024);
    POINT p = window->GetPosition();
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 80);

    window->SetFullScreen(true);
    EXPECT_TRUE(window->IsFullScreen());
    // The surface gets its new size through a later layout or resize, so it is awaited, whereas
    // IsFullScreen answers at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Surface()->size() == QSize(1280, 1024); }, 3000));
    EXPECT_FALSE(window->menuBar()->isVisible());
    // No size limits left that would make a window manager refuse full screen.
    EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_LE(window->minimumHeight(), window->menuBar()->sizeHint().height());
    // The position reported in full screen is the window-mode one, which Move changes.
    p = window->GetPosition();
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 80);
    // Moving during full screen must not be lost: the window is expected at 120,90 after the
    // return, not at the earlier 100,80.
    window->Move(120, 90);

    window->SetFullScreen(false);
    EXPECT_FALSE(window->IsFullScreen());
    // The wait ends when the whole window has its old size again; the surface and position checks
    // below rely on that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == windowSize; }, 3000)) << window->width();
    EXPECT_EQ(window->Surface()->size(), QSize(qttest::kGameW, qttest::kGameH));
    EXPECT_TRUE(window->menuBar()->isVisible());
    EXPECT_EQ(window->geometry().topLeft(), QPoint(120, 90));   // the client area's corner
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // ShowMenuBar does nothing in window mode.
    window->ShowMenuBar(false);
    EXPECT_TRUE(window->menuBar()->isVisible());
}

TEST(GameWindowLifecycleTest, FullScreenChosenBeforeShowStartsInFullScreen)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    // The choice is made while the window has not been shown yet, so showing it must respect full
    // screen instead of starting in window mode.
    window->SetFullScreen(true);
    qttest::ShowAndActivate(*window);
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Surface()->size() == QSize(1280, 1024); }, 3000));
}

TEST(GameWindowLifecycleTest, TheSurfaceNeverStartsAConversion)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    plat::CGameSurface* surface = window->Surface();
    EXPECT_FALSE(surface->testAttribute(Qt::WA_InputMethodEnabled));

    plat::IInputMethodWindow* ime = window->InputMethodWindow();
    ASSERT_TRUE(ime->HasInputMethod());
    // The attribute is off already, so it is turned on by hand to give DetachInputContext
    // something to clear.
    surface->setAttribute(Qt::WA_InputMethodEnabled, true);
    ime->DetachInputContext();
    EXPECT_FALSE(surface->testAttribute(Qt::WA_InputMethodEnabled));
    ime->DetachInputContext();   // twice is harmless
    // Both status window calls report success, and opening it must not switch the input method
    // back on for the surface.
    EXPECT_TRUE(ime->CloseStatusWindow());
    EXPECT_TRUE(ime->OpenStatusWindow());
    EXPECT_FALSE(surface->testAttribute(Qt::WA_InputMethodEnabled));
}

}  // namespace
