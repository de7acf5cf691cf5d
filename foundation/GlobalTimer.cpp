#include "foundation/GlobalTimer.h"

#include "platform/Clock.h"

namespace org {

CGlobalTimer::CGlobalTimer() : m_start(plat::NowMs()) {}

CGlobalTimer::~CGlobalTimer() = default;

uint32_t CGlobalTimer::GetTime() const
{
    // Unsigned subtraction is modulo 2^32, so a clock that wrapped since the start still gives
    // the elapsed time.
    return plat::NowMs() - m_start;
}

}  // namespace org
