// CChgScreen: switches the game window between window mode and full screen.
//
// Here full screen changes no display mode: the platform window covers the screen and scales the
// picture, so there is no mode to find, no taskbar to hide and no other window to put back. What
// stays is the bookkeeping the main window relies on: whether switching is possible at all, which
// mode the window is in, refusing a request for the present mode, and the window-mode position
// to return to.
#pragma once

#include <cstdint>

#include "platform/GameWindow.h"

namespace kuv {

class CChgScreen {
public:
    CChgScreen() = default;
    CChgScreen(const CChgScreen&) = delete;
    CChgScreen& operator=(const CChgScreen&) = delete;
    virtual ~CChgScreen() = default;

    // Takes the window and its client size, and the window's present position as the position
    // to return to (so a first switch made while minimised has one). False, and switching stays
    // unavailable, for no window or a client size without area.
    bool Initialize(plat::IGameWindow* window, int32_t clientWidth, int32_t clientHeight);

    // Full screen (true) or window mode (false). False when nothing was switched: switching is
    // unavailable, or the window is already in that mode. Going full screen remembers the
    // window-mode position unless the window is minimised; window mode returns there.
    bool ChangeScreen(bool full);

    bool IsAvailable() const { return m_available; }
    bool IsWindowMode() const { return m_windowMode; }
    int32_t GetClientWidth() const { return m_width; }
    int32_t GetClientHeight() const { return m_height; }
    POINT GetSavedPosition() const { return POINT{m_savedX, m_savedY}; }

protected:
    // The main window lets go of the platform window when it is destroyed; no switch follows.
    void DetachScreenWindow()
    {
        m_screenWindow = nullptr;
        m_available = false;
    }

private:
    plat::IGameWindow* m_screenWindow = nullptr;
    bool m_available = false;
    bool m_windowMode = true;
    int32_t m_savedX = 0;
    int32_t m_savedY = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

}  // namespace kuv
