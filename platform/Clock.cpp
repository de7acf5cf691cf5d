#include "platform/Clock.h"

#include <atomic>
#include <chrono>

namespace plat {

namespace {

std::atomic<IClock*> g_testClock{nullptr};

}  // namespace

uint32_t NowMs()
{
    if (IClock* clock = g_testClock.load(std::memory_order_acquire)) return clock->NowMs();
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // Keep the low 32 bits: callers compare times by unsigned subtraction, which survives the wrap.
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void SetClockForTesting(IClock* clock)
{
    g_testClock.store(clock, std::memory_order_release);
}

}  // namespace plat
