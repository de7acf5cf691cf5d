// CSpriteTimer: a small list of numbered timers that fire when their owner is given a clock
// value (Update). No window timer: nothing happens between two Updates. Sprite modes derive from
// it and do their work in OnTimer.
//
// Timers are due at "sprite clock now + interval" milliseconds (SpriteClockNow) and compared
// with the value given to Update in unsigned 32-bit arithmetic, so 0xFFFFFFFF (what the effect
// loop passes while the player skips) makes every timer due.
#pragma once

#include <cstdint>

#include "foundation/List.h"

namespace org {
class CGlobalTimer;
}

namespace kuv {

// The global millisecond clock that sprite timers and modes read. The application points it at
// its global timer, so that its effect loops pass values of the same clock to Update; until then
// (and after SetSpriteClock(nullptr)) a clock of this module, started at its first use, is read.
// Tests install a timer made over a fake process clock.
void SetSpriteClock(const org::CGlobalTimer* clock);
uint32_t SpriteClockNow();

class CSpriteTimer {
public:
    CSpriteTimer() = default;
    virtual ~CSpriteTimer();
    CSpriteTimer(const CSpriteTimer&) = delete;
    CSpriteTimer& operator=(const CSpriteTimer&) = delete;

    // Called for each timer that fires; does nothing here.
    virtual void OnTimer(int32_t id);

    // Appends a timer due at now + interval. A timer with the same id stays: both fire.
    void SetTimer(int32_t id, uint32_t interval);
    // Queues the id; the first timer with it goes at the start of the next Update.
    void KillTimer(int32_t id);
    // Drops every timer and every queued kill at once (also from within OnTimer).
    void KillAllTimers();

    // Carries out the queued kills, then fires every due timer in the order they were set and
    // makes it due again at now + interval. One pass fires each timer at most once, and a timer
    // set from OnTimer first fires on the next Update: an interval of 0 therefore means "on every
    // Update", never a loop within one. An Update called from OnTimer does nothing.
    void Update(uint32_t now);

    int32_t GetTimerCount() const { return m_timers.GetCount(); }
    int32_t GetQueuedKillCount() const { return m_killQueue.GetCount(); }

private:
    struct TIMER {
        int32_t id;
        uint32_t interval;
        uint32_t due;
    };

    void RemoveFirst(int32_t id);

    org::CList<TIMER> m_timers;
    org::CList<int32_t> m_killQueue;
    bool m_inUpdate = false;
    // Counts KillAllTimers calls, so that Update notices its list was emptied under it.
    uint32_t m_dropCount = 0;
};

}  // namespace kuv
