#include "engine/graphics/SpriteTimer.h"

#include "foundation/GlobalTimer.h"

namespace kuv {

namespace {

const org::CGlobalTimer* g_spriteClock = nullptr;

const org::CGlobalTimer& ModuleClock()
{
    static const org::CGlobalTimer clock;
    return clock;
}

}  // namespace

void SetSpriteClock(const org::CGlobalTimer* clock)
{
    g_spriteClock = clock;
}

uint32_t SpriteClockNow()
{
    return g_spriteClock != nullptr ? g_spriteClock->GetTime() : ModuleClock().GetTime();
}

CSpriteTimer::~CSpriteTimer() = default;

void CSpriteTimer::OnTimer(int32_t /*id*/) {}

void CSpriteTimer::SetTimer(int32_t id, uint32_t interval)
{
    m_timers.AddTail(TIMER{id, interval, SpriteClockNow() + interval});
}

void CSpriteTimer::KillTimer(int32_t id)
{
    m_killQueue.AddTail(id);
}

void CSpriteTimer::KillAllTimers()
{
    m_timers.RemoveAll();
    m_killQueue.RemoveAll();
    ++m_dropCount;
}

void CSpriteTimer::RemoveFirst(int32_t id)
{
    for (org::CListPos<TIMER> pos = m_timers.GetHeadPosition(); pos.IsValid(); pos.Next()) {
        if (pos.node->value.id == id) {
            m_timers.RemoveAt(pos);
            return;
        }
    }
}

void CSpriteTimer::Update(uint32_t now)
{
    // A nested pass would free nodes the outer pass still walks.
    if (m_inUpdate) return;
    m_inUpdate = true;

    for (org::CListPos<int32_t> pos = m_killQueue.GetHeadPosition(); pos.IsValid(); pos.Next()) {
        RemoveFirst(pos.node->value);
    }
    m_killQueue.RemoveAll();

    // Only the timers present now take part: OnTimer only appends (SetTimer) or queues
    // (KillTimer), so these nodes stay valid unless KillAllTimers empties the list.
    org::CListNode<TIMER>* const last = m_timers.GetTail();
    const uint32_t dropCount = m_dropCount;
    for (org::CListNode<TIMER>* node = m_timers.GetHead(); node != nullptr; node = node->next) {
        if (now >= node->value.due) {
            OnTimer(node->value.id);
            if (m_dropCount != dropCount) break;
            node->value.due = now + node->value.interval;
        }
        if (node == last) break;
    }
    m_inUpdate = false;
}

}  // namespace kuv
