// The window side of the application: creating, showing and closing the main window, and
// handing repainted areas of the back buffer to it.
#include "engine/app/KuvApp.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ErrLog.h"
#include "engine/Input.h"
#include "engine/app/MainMenu.h"
#include "engine/app/MainWnd.h"
#include "engine/screens/MesWnd.h"

namespace kuv {

namespace {

// Where the window goes: the stored position kept on screen (at most 10 pixels from the right
// and bottom edges, and not further off to the left or top than the window is wide or high), or
// else the client area centred on the screen. Frames are drawn by the desktop here, so the
// position is that of the client area.
POINT WindowPosition(const KUV_CONFIG& config, int32_t width, int32_t height, int32_t screenWidth,
                     int32_t screenHeight)
{
    if (config.setWindowPos) {
        int32_t x = config.windowX;
        int32_t y = config.windowY;
        if (x < -width) x = 0;
        if (x > screenWidth - 10) x = screenWidth - 10;
        if (y < -height) y = 0;
        if (y > screenHeight - 10) y = screenHeight - 10;
        return {x, y};
    }
    return {std::max((screenWidth - width) / 2, 0), std::max((screenHeight - height) / 2, 0)};
}

}  // namespace

POINT CKuvApp::InitialWindowPosition(int32_t screenWidth, int32_t screenHeight)
{
    const POINT position =
        WindowPosition(m_config, m_size[SIZE_WINDOW_W], m_size[SIZE_WINDOW_H], screenWidth, screenHeight);
    if (!m_config.setWindowPos) {
        m_config.windowX = position.x;
        m_config.windowY = position.y;
    }
    return position;
}

bool CKuvApp::CreateMainWindow()
{
    auto* mainWnd = new CMainWnd(this);
    const int32_t width = m_size[SIZE_WINDOW_W];
    const int32_t height = m_size[SIZE_WINDOW_H];
    m_window = m_platform->CreateWindow(org::ToStdString(m_strings[STR_TITLE]), width, height, BuildMainMenu(),
                                        BuildMainAccelerators(), mainWnd);
    m_mainWnd = mainWnd;
    if (!m_window.window) {
        WriteErrLog("pWnd->CreateEx\n");
        MessageBox("ウィンドウの作成に失敗しました。", plat::MB_OK_ONLY);
        DestroyMainWindow();
        return false;
    }
    if (!mainWnd->Create(m_window.window.get(), m_window.inputMethod, width, height)) {
        WriteErrLog("pWnd->CreateEx\n");
        DestroyMainWindow();
        return false;
    }
    const POINT position =
        InitialWindowPosition(m_window.window->ScreenWidth(), m_window.window->ScreenHeight());
    m_window.window->Move(position.x, position.y);
    org::g_Input.SetWindow(m_window.cursor);
    org::g_Input.SetHeldSource(m_window.held);

    mainWnd->SetTextStyle(m_config.textStyle);
    mainWnd->SetMesWndMode(m_config.messageSpeed);
    mainWnd->SetConfirmExit(m_config.dlgEnd != 0);
    mainWnd->SetConfirmReturn(m_config.dlgReturnTitle != 0);
    mainWnd->SetKeepSoundWhenMinimized(m_config.nonactivePlaySound != 0);
    if (CMesWnd* mesWnd = mainWnd->GetMesWnd()) mesWnd->SetWindowColor(&m_config.mesWnd);
    return true;
}

void CKuvApp::ShowMainWindow()
{
    plat::IGameWindow* window = GetGameWindow();
    if (window == nullptr) return;
    if (m_config.fullscreen) m_mainWnd->SetFullScreen(true);
    window->Show();
}

void CKuvApp::ResendPointer()
{
    POINT pointer{0, 0};
    if (m_mainWnd != nullptr && org::g_Input.GetCursorPos(pointer)) m_mainWnd->OnMouseMove(pointer.x, pointer.y);
}

void CKuvApp::DestroyMainWindow()
{
    // Keys and buttons held when the window goes are let go: no window will report their
    // release, and a later start in the same process must not find Ctrl still down.
    org::g_Input.ReleaseAllKeys();
    org::g_Input.SetWindow(nullptr);
    org::g_Input.SetHeldSource(nullptr);
    if (m_mainWnd != nullptr && m_window.window) {
        m_config.fullscreen = IsFullScreen() ? 1 : 0;
    }
    // The platform window first: it may still report its destruction to the main window.
    m_window = AppWindowParts();
    if (m_mainWnd != nullptr) {
        const POINT position = m_mainWnd->GetWindowPos();
        if (m_mainWnd->HasWindowPos()) {
            m_config.windowX = position.x;
            m_config.windowY = position.y;
            m_config.setWindowPos = 1;
        }
    }
    delete m_mainWnd;
    m_mainWnd = nullptr;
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
