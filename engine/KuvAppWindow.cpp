// The window side of the application: creating, showing and closing the main window, and
// handing repainted areas of the back buffer to it.
#include "engine/KuvApp.h"

#include "engine/Input.h"

namespace org {
extern CInput g_Input;
}

namespace kuv {

bool CKuvApp::CreateMainWindow()
{
    // Not yet: the main window (CMainWnd) that receives the window's events.
    return false;
}

void CKuvApp::ShowMainWindow()
{
    if (plat::IGameWindow* window = GetGameWindow()) window->Show();
}

void CKuvApp::DestroyMainWindow()
{
    org::g_Input.SetWindow(nullptr);
    m_window = AppWindowParts();
}

void CKuvApp::PresentToWindow(const RECT& rect)
{
    plat::IGameWindow* window = GetGameWindow();
    if (window == nullptr || m_backBuffer == nullptr) return;
    window->Present(rect, m_backBuffer->GetBits(), m_backBuffer->GetWidth(), m_backBuffer->GetHeight(),
                    m_backBuffer->GetPitch());
}

void CKuvApp::OnActivateRequest()
{
    if (plat::IGameWindow* window = GetGameWindow()) {
        if (window->IsMinimized()) window->Restore();
        window->Raise();
    }
}

bool CKuvApp::IsCtrlHeld() const
{
    return org::g_Input.IsKeyDown(VK_CONTROL);
}

}  // namespace kuv
