// What the mixer and its buffers share: the one lock around all buffer state, and the list of
// buffers to mix. Held by shared pointer, so the mixer and its buffers may end in any order.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/YieldingMutex.h"

namespace plat {

class CAudioBuffer;

struct AudioMixerState {
    explicit AudioMixerState(uint32_t rate) : deviceRate(rate) {}

    // The output's thread mixes under it pass after pass, as fast as its device takes them; it
    // takes it after the others (CYieldingMutex), so a device that takes samples faster than
    // real time keeps no game or refill thread waiting for more than one pass.
    CYieldingMutex lock;
    std::vector<CAudioBuffer*> buffers;   // under lock
    // The output's wake-up, called outside the lock when a buffer that wakes it starts playing.
    std::function<void()> wake;           // under lock
    const uint32_t deviceRate;
};

}  // namespace plat
