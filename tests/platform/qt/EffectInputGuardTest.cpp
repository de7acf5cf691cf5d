// The input guard of running transitions: input recorded and swallowed, paint let through, held
// timers held, everything back to normal after Stop.
#include "platform/qt/EffectInputGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QWidget>

#include <map>

namespace {

// Counts what reaches it.
class CountingWidget : public QWidget {
public:
    // The two handlers for press and release share one counter, for the mouse as for the keys, so
    // a full click would count 2.
    int presses = 0, keys = 0, wheels = 0, paints = 0;
    // Keyed by timer id. Reading an id that has never ticked inserts it with 0, so the tests can
    // compare without looking it up first.
    std::map<int, int> ticks;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++presses; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void keyReleaseEvent(QKeyEvent*) override { ++keys; }
    void wheelEvent(QWheelEvent*) override { ++wheels; }
    void paintEvent(QPaintEvent*) override { ++paints; }
    void timerEvent(QTimerEvent* event) override { ++ticks[event->timerId()]; }
};

// held is the button state after the event, as Qt reports it: LeftButton for a press, NoButton for
// a release. sendEvent delivers before it returns, so the caller can check the result at once.
void SendMouse(QWidget& w, QEvent::Type type, Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), Qt::LeftButton, held, mods);
    QCoreApplication::sendEvent(&w, &event);
}

void SendKey(QWidget& w, QEvent::Type type, int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent event(type, key, mods);
    QCoreApplication::sendEvent(&w, &event);
}

TEST(EffectInputGuardTest, RecordsAndSwallowsInputButLetsPaintThrough)
{
    CountingWidget w;
    w.resize(40, 30);
    w.show();
    // repaint() does nothing on a widget that isn't visible, so the paint check below needs the
    // window on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    plat::CEffectInputGuard guard;
    guard.Start();
    ASSERT_TRUE(guard.IsActive());

    SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(guard.IsLeftButtonDown());
    SendMouse(w, QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_FALSE(guard.IsLeftButtonDown());
    SendKey(w, QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    EXPECT_TRUE(guard.IsCtrlDown());
    SendKey(w, QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(guard.IsCtrlDown());
    // The release still carries ControlModifier, as the press of Ctrl carried none. The guard has
    // to go by the key itself here, since the modifiers alone would give the wrong answer both
    // times.
    SendKey(w, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(guard.IsCtrlDown());
    QWheelEvent wheel(QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w, &wheel);
    EXPECT_EQ(w.presses, 0);
    EXPECT_EQ(w.keys, 0);
    EXPECT_EQ(w.wheels, 0);

    const int paintsBefore = w.paints;
    // repaint() paints before it returns, so the counter can be compared without running an event
    // loop.
    w.repaint();
    EXPECT_GT(w.paints, paintsBefore);

    // Clicks still queued at the effect's end go nowhere.
    QCoreApplication::postEvent(&w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)),
                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // postEvent only queued the press and no event loop has run since, so it is still pending when
    // this call is made.
    guard.DiscardPendingInput();
    EXPECT_EQ(w.presses, 0);

    guard.Stop();
    EXPECT_FALSE(guard.IsActive());
    SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
    SendKey(w, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // Exactly one press and one key: the events swallowed earlier are not delivered late once the
    // guard has stopped.
    EXPECT_EQ(w.presses, 1);
    EXPECT_EQ(w.keys, 1);
}

TEST(EffectInputGuardTest, HoldsOnlyTheTimersItIsTold)
{
    CountingWidget w;
    const int held = w.startTimer(5);
    const int free = w.startTimer(5);
    plat::CEffectInputGuard guard;
    // This timer is named before Start, while HoldTimersOf below is called with the guard already
    // running. Both orders have to work.
    guard.HoldTimer(held);
    guard.Start();
    // 60 ms is room for about twelve ticks of 5 ms. The free timer's ticks prove that timer events
    // were being delivered, which gives the held timer's 0 its meaning.
    QTest::qWait(60);
    EXPECT_EQ(w.ticks[held], 0);
    EXPECT_GT(w.ticks[free], 0);
    EXPECT_GT(guard.HeldTicks(), 0);

    // A whole object's timers.
    CountingWidget other;
    const int otherId = other.startTimer(5);
    guard.HoldTimersOf(&other);
    QTest::qWait(40);
    EXPECT_EQ(other.ticks[otherId], 0);

    guard.Stop();
    // The held timers were never killed, so they tick again under their old ids. The wait ends as
    // soon as both have ticked, and 2000 ms is only the limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ticks[held] > 0 && other.ticks[otherId] > 0; }, 2000));
    w.killTimer(held);
    w.killTimer(free);
    other.killTimer(otherId);
}

}  // namespace
