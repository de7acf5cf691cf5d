#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "tests/platform/qt/WindowTestSupport.h"

namespace {

using qttest::RecordingEvents;

TEST(GameWindowTimerTest, EachIdFiresAtItsOwnIntervalUntilKilled)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    ASSERT_TRUE(window->SetTimer(1, 10));
    ASSERT_TRUE(window->SetTimer(3, 60));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.Count("timer 3") >= 2; }, 3000));
    // The 10 ms timer fired more often than the 60 ms one.
    EXPECT_GT(events.Count("timer 1"), events.Count("timer 3"));

    window->KillTimer(1);
    window->KillTimer(3);
    window->KillTimer(99);   // never set: nothing happens
    events.lines.clear();
    QTest::qWait(100);
    EXPECT_TRUE(events.lines.empty());
}

TEST(GameWindowTimerTest, SettingARunningIdRestartsItAndATimerCanBeKilledFromItsOwnTick)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    // A 150 ms timer set again after 100 ms fires 150 ms after the second call, not after the
    // first, and only once per period (one timer per id, not two).
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(window->SetTimer(5, 150));
    QTest::qWait(100);
    const qint64 restartedAt = clock.elapsed();
    ASSERT_TRUE(window->SetTimer(5, 150));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.Count("timer 5") >= 1; }, 3000));
    EXPECT_GE(clock.elapsed() - restartedAt, 140);
    QTest::qWait(50);
    EXPECT_EQ(events.Count("timer 5"), 1);

    // A wait timer kills itself on expiry, as the engine's do.
    events.onLine = [&](const std::string& line) {
        if (line == "timer 7") window->KillTimer(7);
    };
    ASSERT_TRUE(window->SetTimer(7, 10));
    QTest::qWait(80);
    EXPECT_EQ(events.Count("timer 7"), 1);
}

TEST(GameWindowTimerTest, ZeroIntervalRunsAtTheShortestIntervalInsteadOfSpinning)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    ASSERT_TRUE(window->SetTimer(2, 0));
    QTest::qWait(100);
    window->KillTimer(2);
    // At 10 ms at most about 10 ticks fit in 100 ms (a spinning timer would give thousands).
    EXPECT_GE(events.Count("timer 2"), 1);
    EXPECT_LE(events.Count("timer 2"), 15);
}

}  // namespace
