/*
 * Keeps a table of held keys that window events fill and polling code reads; Refresh only ever
 * clears entries.
 */
#include "engine/Input.h"

#include <bitset>

namespace org {

bool CInput::GetCursorPos(POINT& point) const
{
    if (m_window == nullptr) return false;
    POINT position{};
    if (!m_window->GetCursorClientPos(position)) return false;
    // Copied only on success, so a failed query leaves the caller's point unchanged.
    point = position;
    return true;
}

void CInput::SetKeyDown(uint8_t virtualKey, bool down)
{
    m_down[virtualKey].store(down);
}

bool CInput::IsKeyDown(uint8_t virtualKey) const
{
    return m_down[virtualKey].load();
}

bool CInput::ReleaseAllKeys()
{
    bool released = false;
    // The exchange stands before the ||; the other way round, the first held key would stop the
    // rest from being cleared.
    for (auto& key : m_down) released = key.exchange(false) || released;
    return released;
}

bool CInput::Refresh()
{
    if (m_held == nullptr) return false;
    std::bitset<256> held;
    m_held->GetHeld(held);
    bool released = false;
    for (size_t vk = 0; vk < m_down.size(); ++vk)
        if (!held[vk] && m_down[vk].exchange(false)) released = true;
    return released;
}

}  // namespace org
