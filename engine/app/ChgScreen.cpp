/*
 * Moves the platform window between its two modes, with Initialize supplying the window and
 * m_windowMode deciding which requests ChangeScreen refuses.
 */
#include "engine/app/ChgScreen.h"

namespace kuv {

bool CChgScreen::Initialize(plat::IGameWindow* window, int32_t clientWidth, int32_t clientHeight)
{
    // Checked before any member is set, so a refused call leaves an earlier successful set-up in
    // force.
    if (window == nullptr || clientWidth <= 0 || clientHeight <= 0) return false;
    m_screenWindow = window;
    m_width = clientWidth;
    m_height = clientHeight;
    const POINT position = window->GetPosition();
    m_savedX = position.x;
    m_savedY = position.y;
    m_available = true;
    return true;
}

bool CChgScreen::ChangeScreen(bool full)
{
    if (!m_available || m_screenWindow == nullptr) return false;
    if (full) {
        if (!m_windowMode) return false;
        // A minimised window has no meaningful position; the one saved earlier stays.
        if (!m_screenWindow->IsMinimized()) {
            // Read before SetFullScreen, while the position is still the window-mode one.
            const POINT position = m_screenWindow->GetPosition();
            m_savedX = position.x;
            m_savedY = position.y;
        }
        m_screenWindow->SetFullScreen(true);
        m_windowMode = false;
    } else {
        if (m_windowMode) return false;
        m_screenWindow->SetFullScreen(false);
        // Follows SetFullScreen(false), so the move applies to the window-mode window.
        m_screenWindow->Move(m_savedX, m_savedY);
        m_windowMode = true;
    }
    return true;
}

}  // namespace kuv
