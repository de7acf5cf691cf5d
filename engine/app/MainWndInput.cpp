// The main window's pointer, wheel and key input: to the top screen while one is up, else to the
// message window and the application.
#include "engine/app/MainWnd.h"

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/screens/GmBase.h"
#include "engine/screens/MesWnd.h"

namespace kuv {

namespace {

constexpr uint8_t kVkPageUp = 0x21;

}  // namespace

uint32_t CMainWnd::MouseFlags(uint32_t modifiers) const
{
    uint32_t flags = m_heldButtons;
    if ((modifiers & plat::KEYMOD_SHIFT) != 0) flags |= MK_SHIFT;
    if ((modifiers & plat::KEYMOD_CONTROL) != 0) flags |= MK_CONTROL;
    return flags;
}

void CMainWnd::AfterScreenInput()
{
    // A screen that ended itself on this input goes at once, not a frame later.
    if (m_currentScreen != nullptr && !m_currentScreen->IsActive()) m_app->GamenEnd();
}

void CMainWnd::OpenBackLog()
{
    const CBackLog* backLog = m_app->GetBackLog();
    if (backLog == nullptr || backLog->GetCount() <= 0) return;
    m_app->Gamen(GM_LOG, nullptr);
}

void CMainWnd::OnMouseMove(int32_t x, int32_t y)
{
    RecordWindowPos();
    if (!m_app->IsActive()) return;
    ShowMenuBar(y <= 0);
    if (m_currentScreen != nullptr) {
        m_currentScreen->OnMouseMove(MouseFlags(0), x, y);
        AfterScreenInput();
    } else if (IsMesWndOpen()) {
        // The message window's buttons light up under the pointer.
        m_pMesWnd->OnMouseMove(MouseFlags(0), x, y);
    }
}

void CMainWnd::OnMouseButton(plat::MouseButton button, bool down, int32_t x, int32_t y)
{
    uint32_t bit = 0;
    switch (button) {
    case plat::MouseButton::Left: bit = MK_LBUTTON; break;
    case plat::MouseButton::Right: bit = MK_RBUTTON; break;
    case plat::MouseButton::Middle: bit = MK_MBUTTON; break;
    }
    if (down)
        m_heldButtons |= bit;
    else
        m_heldButtons &= ~bit;
    // Held state for the code that polls instead of waiting for events (skip, transitions).
    if (button == plat::MouseButton::Left) org::g_Input.SetKeyDown(VK_LBUTTON, down);
    if (button == plat::MouseButton::Right) org::g_Input.SetKeyDown(VK_RBUTTON, down);
    if (button == plat::MouseButton::Middle) return;

    if (m_currentScreen == nullptr) {
        MouseButtonWithoutScreen(button, down, x, y);
        return;
    }
    const uint32_t flags = MouseFlags(0);
    if (button == plat::MouseButton::Left) {
        if (down)
            m_currentScreen->OnLButtonDown(flags, x, y);
        else
            m_currentScreen->OnLButtonUp(flags, x, y);
    } else {
        if (down)
            m_currentScreen->OnRButtonDown(flags, x, y);
        else
            m_currentScreen->OnRButtonUp(flags, x, y);
    }
    AfterScreenInput();
}

void CMainWnd::MouseButtonWithoutScreen(plat::MouseButton button, bool down, int32_t x, int32_t y)
{
    const bool open = IsMesWndOpen();
    if (button == plat::MouseButton::Left) {
        const uint32_t flags = MouseFlags(0);
        if (down) {
            // Presses go to the message window's buttons; one elsewhere brings a window the
            // player hid back.
            if (open && !m_pMesWnd->OnLButtonDown(flags, x, y) && IsMesWndHiddenByPlayer()) {
                UpdateMesWnd(true, kDefaultFade);
            }
            return;
        }
        if (open && m_pMesWnd->OnLButtonUp(flags, x, y)) return;   // a button took it
        if (IsMesWndHiddenByPlayer()) {
            UpdateMesWnd(true, kDefaultFade);
            return;
        }
        // Otherwise the release moves the message on.
        m_app->OnClick();
        return;
    }
    if (down) return;
    if (IsMesWndHiddenByPlayer()) {
        UpdateMesWnd(true, kDefaultFade);
        return;
    }
    if (m_app->IsSkip() || m_app->GetMode(1) || m_app->GetMode(0)) {
        // Ends skip mode the way the skip button does, so the reveal speed and the button follow.
        m_app->SetMode(1, false);
        m_app->SetMode(0, false);
        return;
    }
    UpdateMesWnd(false, kDefaultFade);
}

void CMainWnd::OnMouseWheel(int32_t delta, int32_t x, int32_t y, uint32_t modifiers)
{
    if (m_currentScreen != nullptr) {
        m_currentScreen->OnMouseWheel(MouseFlags(modifiers), delta, x, y);
        AfterScreenInput();
        return;
    }
    WheelWithoutScreen(delta);
}

void CMainWnd::WheelWithoutScreen(int32_t delta)
{
    // The wheel reads the message: only with an open message window.
    if (!IsMesWndOpen()) return;
    if (delta > 0)
        OpenBackLog();
    else if (delta < 0)
        m_app->OnClick();
}

void CMainWnd::OnKey(uint8_t virtualKey, bool down, bool repeat)
{
    org::g_Input.SetKeyDown(virtualKey, down);
    if (virtualKey == VK_CONTROL || virtualKey == VK_SHIFT) {
        const uint32_t bit = virtualKey == VK_CONTROL ? MK_CONTROL : MK_SHIFT;
        if (down)
            m_heldButtons |= bit;
        else
            m_heldButtons &= ~bit;
    }
    if (m_currentScreen == nullptr) {
        KeyWithoutScreen(virtualKey, down);
        return;
    }
    if (down)
        m_currentScreen->OnKeyDown(virtualKey, 1, repeat ? uint32_t{KF_REPEAT} : uint32_t{0});
    else
        m_currentScreen->OnKeyUp(virtualKey, 1, KF_REPEAT | KF_UP);
    AfterScreenInput();
}

void CMainWnd::KeyWithoutScreen(uint8_t virtualKey, bool down)
{
    if (down) {
        // Held Ctrl reads on: every key-down, auto-repeats included, is a click.
        if (virtualKey == VK_CONTROL) m_app->OnClick();
        return;
    }
    if (virtualKey == VK_RETURN || virtualKey == VK_SPACE)
        m_app->OnClick();
    else if (virtualKey == kVkPageUp)
        OpenBackLog();
}

void CMainWnd::SyncHeldInput()
{
    if (org::g_Input.Refresh()) HeldInputLost();
}

void CMainWnd::HeldInputLost()
{
    const struct {
        uint8_t key;
        uint32_t bit;
    } flags[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_CONTROL, MK_CONTROL}, {VK_SHIFT, MK_SHIFT}};
    for (const auto& flag : flags)
        if (!org::g_Input.IsKeyDown(flag.key)) m_heldButtons &= ~flag.bit;
    if (m_currentScreen != nullptr) {
        m_currentScreen->OnHeldInputLost();
        AfterScreenInput();
    }
    if (IsMesWndOpen()) m_pMesWnd->OnHeldInputLost();
}

void CMainWnd::OnMenuOpen()
{
    ShowMenuBar(true);
}

}  // namespace kuv
