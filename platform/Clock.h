// The process's millisecond clock. Wraps modulo 2^32 like the counter it replaces.
#pragma once

#include <cstdint>

namespace plat {

class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t NowMs() = 0;
};

// Milliseconds of the active clock: the real monotonic clock, or the test clock when one is set.
uint32_t NowMs();

// Tests install a clock of their own; null restores the real one. Not thread-safe against
// concurrent NowMs calls: set it before starting threads.
void SetClockForTesting(IClock* clock);

}  // namespace plat
