// Polling for a condition that another thread or process brings about.
#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

// Polls the condition every `poll` for up to `limit`; whether it came true.
template <typename Condition>
bool WaitUntil(std::chrono::milliseconds limit, Condition condition,
               std::chrono::milliseconds poll = std::chrono::milliseconds(20))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(poll);
    }
}

}  // namespace testsupport
