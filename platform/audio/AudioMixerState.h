// What the mixer and its buffers share: the one lock around all buffer state, and the list of
// buffers to mix. Held by shared pointer, so the mixer and its buffers may end in any order.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace plat {

class CAudioBuffer;

struct AudioMixerState {
    explicit AudioMixerState(uint32_t rate) : deviceRate(rate) {}

    std::mutex lock;
    std::vector<CAudioBuffer*> buffers;   // under lock
    // The output's wake-up, called outside the lock when a buffer that wakes it starts playing.
    std::function<void()> wake;           // under lock
    const uint32_t deviceRate;
};

}  // namespace plat
