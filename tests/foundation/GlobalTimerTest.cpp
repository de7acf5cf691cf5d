/*
 * Checks that a timer reports the milliseconds that have passed since its own construction. The
 * fixture installs a hand-set clock before each of its tests, so a test sets the clock, builds a
 * timer, moves the clock on and compares. The last test stays outside the fixture and sleeps for
 * real.
 */
#include "foundation/GlobalTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/Clock.h"

namespace {

class FakeClock : public plat::IClock {
public:
    uint32_t NowMs() override { return now; }
    uint32_t now = 0;
};

class GlobalTimerTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetClockForTesting(&m_clock); }
    // The fake is a member of the fixture and dies with it, so it must not stay installed after
    // the test.
    void TearDown() override { plat::SetClockForTesting(nullptr); }

    FakeClock m_clock;
};

TEST_F(GlobalTimerTest, CountsFromConstruction)
{
    m_clock.now = 5000;
    org::CGlobalTimer timer;
    EXPECT_EQ(timer.GetTime(), 0u);
    m_clock.now = 5001;
    EXPECT_EQ(timer.GetTime(), 1u);
    m_clock.now = 5000 + 16;
    EXPECT_EQ(timer.GetTime(), 16u);
    m_clock.now = 5000 + 3600000;
    EXPECT_EQ(timer.GetTime(), 3600000u);
}

TEST_F(GlobalTimerTest, ElapsedTimeSurvivesCounterWrap)
{
    struct Case {
        uint32_t start;
        uint32_t later;
        uint32_t elapsed;
    };
    // Elapsed time is the unsigned difference modulo 2^32: 0x00000010 - 0xFFFFFFF0 gives 0x20, so
    // a wrap needs no special handling.
    const std::vector<Case> cases = {
        {0xFFFFFFF0u, 0x00000010u, 0x20u},        // wrapped between start and now
        {0xFFFFFFFFu, 0x00000000u, 1u},           // the first tick after the wrap
        {0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFFu},  // the longest span the counter can show
        {0u, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0x12345678u, 0x12345678u, 0u},
    };
    for (const Case& c : cases) {
        // Has to come before the timer is built, because construction fixes the zero point.
        m_clock.now = c.start;
        org::CGlobalTimer timer;
        m_clock.now = c.later;
        EXPECT_EQ(timer.GetTime(), c.elapsed) << "start " << c.start << ", now " << c.later;
    }
}

TEST_F(GlobalTimerTest, TimersStartedAtDifferentTimesShareTheClock)
{
    m_clock.now = 100;
    org::CGlobalTimer early;
    m_clock.now = 400;
    org::CGlobalTimer late;
    m_clock.now = 1000;
    EXPECT_EQ(early.GetTime(), 900u);
    EXPECT_EQ(late.GetTime(), 600u);
}

TEST(GlobalTimerRealClockTest, CountsMilliseconds)
{
    org::CGlobalTimer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint32_t elapsed = timer.GetTime();
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 10000u);   // milliseconds, not microseconds or a wrapped value
}

}  // namespace
