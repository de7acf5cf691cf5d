#include "engine/Input.h"

namespace org {

bool CInput::GetCursorPos(POINT& point) const
{
    if (m_window == nullptr) return false;
    POINT position{};
    if (!m_window->GetCursorClientPos(position)) return false;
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

void CInput::ReleaseAllKeys()
{
    for (auto& key : m_down) key.store(false);
}

}  // namespace org
