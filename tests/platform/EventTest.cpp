/*
 * Checks plat::CEvent, which stays set until it is reset, and plat::WaitForAny over several such
 * events, using real threads and the steady clock. DelayedSet sets an event from a second thread
 * while the test thread waits, and MsSince measures how long that took. Lower time bounds are
 * exactly the time asked for, while upper ones are wide so that a slow machine still passes. The
 * last test reads the kernel's switch counts for one thread to see whether setting an unrelated
 * event wakes it.
 */
#include "platform/Event.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Steady = std::chrono::steady_clock;

// The cast cuts off fractions, so 59.9 ms counts as 59 and fails a check for at least 60.
long long MsSince(Steady::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count();
}

// Sets an event from another thread after a pause, so the waiter is really asleep first.
class DelayedSet {
public:
    // The thread keeps a reference to the event, so the event must be declared before this object
    // and outlive it.
    DelayedSet(plat::CEvent& event, int delayMs)
        : m_thread([&event, delayMs] {
              std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
              event.Set();
          })
    {
    }
    // Joining here means that Set has returned once the enclosing block ends, so the checks after
    // the block see its effect.
    ~DelayedSet() { m_thread.join(); }

private:
    std::thread m_thread;
};

TEST(EventTest, ManualResetKeepsStateUntilReset)
{
    plat::CEvent initiallySet(true);
    EXPECT_TRUE(initiallySet.IsSet());
    EXPECT_TRUE(initiallySet.Wait(0));

    plat::CEvent event;
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0)) << "a wait does not consume the event";
    EXPECT_TRUE(event.Wait());
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(0));
}

TEST(EventTest, WaitTimesOutNoEarlierThanAsked)
{
    plat::CEvent event;
    const auto start = Steady::now();
    EXPECT_FALSE(event.Wait(60));
    EXPECT_GE(MsSince(start), 60);
}

TEST(EventTest, SetFromAnotherThreadWakesEveryWaiter)
{
    plat::CEvent event;
    // Ints rather than bools: each thread writes its own element, and std::vector<bool> would pack
    // them into shared bytes, which is a data race.
    std::vector<int> woke(3, 0);
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        // A waiter that misses the set gives up after 10 s and leaves 0, so the test fails instead
        // of hanging in the join.
        waiters.emplace_back([&event, &woke, i] { woke[i] = event.Wait(10000) ? 1 : 0; });
    }
    const auto start = Steady::now();
    {
        DelayedSet setter(event, 30);
        EXPECT_TRUE(event.Wait(plat::kWaitInfinite));
    }
    for (std::thread& waiter : waiters) waiter.join();
    EXPECT_EQ(woke, std::vector<int>(3, 1));
    EXPECT_LT(MsSince(start), 5000);
}

TEST(EventTest, WaitForAnyReturnsTheLowestSetIndex)
{
    plat::CEvent a;
    plat::CEvent b(true);
    plat::CEvent c(true);
    EXPECT_EQ(plat::WaitForAny({&a, &b, &c}, 0), 1);
    // The position in the list decides, not the event: c stands at 1 and b at 2, so the answer is
    // 1 although b came first in the call above.
    EXPECT_EQ(plat::WaitForAny({nullptr, &c, &b}, 0), 1) << "null entries keep their index";
    b.Reset();
    c.Reset();
    EXPECT_EQ(plat::WaitForAny({&a, &b, &c}, 0), -1);
}

TEST(EventTest, WaitForAnyWakesOnASetFromAnotherThread)
{
    plat::CEvent a;
    plat::CEvent b;
    plat::CEvent c;
    const auto start = Steady::now();
    {
        DelayedSet setter(c, 30);
        EXPECT_EQ(plat::WaitForAny({&a, nullptr, &b, &c}), 3);
    }
    EXPECT_GE(MsSince(start), 30);
    EXPECT_FALSE(a.IsSet());
    EXPECT_TRUE(c.IsSet()) << "the wait leaves the event set";

    // Left set, c would end the next wait at once with index 2, before b is set.
    c.Reset();
    {
        DelayedSet setter(b, 20);
        EXPECT_EQ(plat::WaitForAny({&a, &b, &c}, 10000), 1);
    }
}

TEST(EventTest, WaitForAnyTimesOut)
{
    plat::CEvent a;
    plat::CEvent b;
    const auto start = Steady::now();
    EXPECT_EQ(plat::WaitForAny({&a, &b}, 50), -1);
    EXPECT_GE(MsSince(start), 50);
}

TEST(EventTest, WaitForAnyWithoutEventsReturnsAtOnce)
{
    // Even an endless wait: nothing could ever end it.
    const auto start = Steady::now();
    EXPECT_EQ(plat::WaitForAny({}), -1);
    EXPECT_EQ(plat::WaitForAny({nullptr, nullptr}), -1);
    EXPECT_LT(MsSince(start), 1000);
}

// How often a thread of this process went to sleep of its own accord so far.
long VoluntarySwitches(long tid)
{
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The prefix is 24 characters long, so substr(24) starts at the blank space before the
        // number, which stol skips. Matching at position 0 keeps out the
        // "nonvoluntary_ctxt_switches:" line.
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    }
    return -1;
}

TEST(EventTest, ASetWakesOnlyTheThreadsWaitingOnThatEvent)
{
    plat::CEvent other;
    plat::CEvent mine;
    plat::CEvent done;
    std::atomic<long> tid{0};
    std::thread waiter([&] {
        tid = static_cast<long>(syscall(SYS_gettid));
        EXPECT_EQ(plat::WaitForAny({&mine, &done}), 1);
    });
    while (tid == 0) std::this_thread::yield();
    // Asleep in its wait: its count no longer moves.
    long before = VoluntarySwitches(tid);
    // Ends when two readings 20 ms apart agree: counts of 3, 5, 5 take two rounds. The start value
    // -2 is neither a count nor the -1 of a failed read, so at least one round runs.
    for (long now = -2; now != before;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        now = before;
        before = VoluntarySwitches(tid);
    }
    for (int i = 0; i < 100; ++i) {
        other.Set();
        other.Reset();
        // The pause gives a wrongly woken waiter time to run and fall asleep again, so that each
        // such wake-up adds to its count.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Read before done is set, because the thread's entry in /proc goes away when it ends.
    const long after = VoluntarySwitches(tid);
    done.Set();
    waiter.join();
    // Checked only after the join: a failed ASSERT_ returns from the test, and destroying a
    // std::thread that is still joinable ends the process.
    ASSERT_GE(before, 0);
    // A hundred sets of another event would each have woken it; a stray wake-up is allowed.
    EXPECT_LE(after - before, 5);
}

}  // namespace
