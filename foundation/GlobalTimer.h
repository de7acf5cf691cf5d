// org::CGlobalTimer: the one millisecond clock by which transitions, sprite moves and timed
// screen effects measure their progress. It counts from its construction and wraps modulo 2^32
// (about 49.7 days) like the counter it reads; differences of its values stay right across the
// wrap as long as they are taken in unsigned 32-bit arithmetic.
#pragma once

#include <cstdint>

namespace org {

class CGlobalTimer {
public:
    // Starts counting at the current reading of the process clock (plat::NowMs).
    CGlobalTimer();
    virtual ~CGlobalTimer();

    // Milliseconds since construction, modulo 2^32. One clock read and one subtraction.
    uint32_t GetTime() const;

private:
    uint32_t m_start;
};

// The engine's clock (defined with the engine's other globals).
extern CGlobalTimer g_GlobalTimer;

}  // namespace org
