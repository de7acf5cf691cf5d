#include "platform/Clock.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

class FakeClock : public plat::IClock {
public:
    uint32_t NowMs() override { return now; }
    uint32_t now = 0;
};

TEST(ClockTest, TestClockReplacesTheRealOneUntilCleared)
{
    FakeClock fake;
    fake.now = 0xFFFFFFF0u;
    plat::SetClockForTesting(&fake);
    EXPECT_EQ(plat::NowMs(), 0xFFFFFFF0u);
    fake.now += 0x20;   // wraps like the real counter
    EXPECT_EQ(plat::NowMs(), 0x10u);
    plat::SetClockForTesting(nullptr);

    // Back on the real clock: it moves with time (compared by unsigned difference, as callers do).
    const uint32_t before = plat::NowMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint32_t elapsed = plat::NowMs() - before;
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 10000u);
}

}  // namespace
