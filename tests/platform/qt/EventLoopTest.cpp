#include "platform/qt/EventLoop.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "platform/qt/GameApplication.h"

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Ends a loop that went wrong instead of hanging the test program.
struct Watchdog {
    Watchdog()
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] { plat::QuitEventLoop(-1); });
        timer.start(5000);
    }
    QTimer timer;
};

struct IdleCall {
    int count;
    qint64 atMs;
};

TEST(EventLoopTest, IdleStopsWhenItReturnsZeroAndAnEventResumesItFromCountZero)
{
    Watchdog watchdog;
    QElapsedTimer clock;
    clock.start();
    std::vector<IdleCall> calls;
    QObject target;
    double cpuWhileBlocked = -1;
    double cpuAtStop = 0;

    const int result = plat::RunEventLoop([&](int count) -> int {
        calls.push_back({count, clock.elapsed()});
        if (calls.size() == 3) {
            // Waiting for the player: nothing to do until the event posted 200 ms from now.
            cpuAtStop = CpuSeconds();
            QTimer::singleShot(200, [&] {
                cpuWhileBlocked = CpuSeconds() - cpuAtStop;
                QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
            });
            return 0;
        }
        if (calls.size() == 6) {
            plat::QuitEventLoop(7);
            return 0;
        }
        return 1;
    });

    EXPECT_EQ(result, 7);
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[0].count, 0);
    EXPECT_EQ(calls[1].count, 1);
    EXPECT_EQ(calls[2].count, 2);
    // Nothing between the stop and the timer 200 ms later; then counting starts again at 0.
    EXPECT_GE(calls[3].atMs - calls[2].atMs, 190);
    EXPECT_EQ(calls[3].count, 0);
    // The timer's event and the posted event each woke the loop; the rest count on.
    EXPECT_LE(calls[4].count, 1);
    // Blocked means blocked: a spinning loop would burn ~0.2 s of CPU in that time.
    EXPECT_GE(cpuWhileBlocked, 0.0);
    EXPECT_LT(cpuWhileBlocked, 0.05);
}

TEST(EventLoopTest, NestedLoopsInsideHandlersDoNotRunIdle)
{
    Watchdog watchdog;
    int idleCalls = 0;
    int idleCallsInNested = 0;
    bool inNested = false;
    bool nestedDone = false;

    // A handler (here a timer's) that runs a modal loop for 80 ms, as a message box would.
    QTimer::singleShot(5, [&] {
        QEventLoop nested;
        QTimer::singleShot(80, &nested, &QEventLoop::quit);
        inNested = true;
        nested.exec();
        inNested = false;
        nestedDone = true;
    });

    plat::RunEventLoop([&](int) -> int {
        ++idleCalls;
        if (inNested) ++idleCallsInNested;
        if (nestedDone) {
            plat::QuitEventLoop(0);
            return 0;
        }
        return 1;   // keeps asking to be called
    });
    EXPECT_EQ(idleCallsInNested, 0);
    EXPECT_TRUE(nestedDone);
    EXPECT_GT(idleCalls, 1);
}

TEST(EventLoopTest, HandlersThatPumpEventsDoNotRunIdleEither)
{
    ASSERT_TRUE(plat::CGameApplication::IsTracking());
    Watchdog watchdog;
    int idleCallsInPump = 0;
    bool pumping = false;
    bool pumped = false;

    QTimer::singleShot(5, [&] {
        // A transition that draws frames and lets the window system's events through.
        pumping = true;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 50) QCoreApplication::processEvents();
        pumping = false;
        pumped = true;
    });

    plat::RunEventLoop([&](int) -> int {
        if (pumping) ++idleCallsInPump;
        if (pumped) {
            plat::QuitEventLoop(0);
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(idleCallsInPump, 0);
    EXPECT_TRUE(pumped);
}

TEST(EventLoopTest, IdleResumesAfterANestedLoopEvenWithoutAnotherEvent)
{
    // Idle stopped (returned 0); a timer's event wakes it, but its handler runs a nested loop
    // first. The idle call that was due must come once the main loop is back, with no further
    // event to wake it.
    Watchdog watchdog;
    std::vector<int> counts;
    bool nestedDone = false;

    const int result = plat::RunEventLoop([&](int count) -> int {
        counts.push_back(count);
        if (counts.size() == 1) {
            QTimer::singleShot(5, [&] {
                QEventLoop nested;
                QTimer::singleShot(60, &nested, &QEventLoop::quit);
                nested.exec();
                nestedDone = true;
            });
            return 0;
        }
        if (nestedDone) plat::QuitEventLoop(0);
        return 0;
    });
    EXPECT_EQ(result, 0) << "the watchdog ended the loop";
    EXPECT_TRUE(nestedDone);
    EXPECT_EQ(counts.size(), 2u);
}

}  // namespace
