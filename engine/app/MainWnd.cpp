#include "engine/app/KuvAppGmHost.h"
#include "engine/app/MainWnd.h"
#include "engine/screens/MesWnd.h"

#include <string>

#include "engine/ErrLog.h"
#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainMenu.h"
#include "engine/screens/GmBase.h"
#include "foundation/PathUtil.h"

namespace kuv {

namespace {

constexpr uint8_t kVkPageUp = 0x21;

constexpr int kQuestion = plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION;

// Application commands of the menu and the accelerators.
constexpr int APP_CMD_RETURN_EXTRAS = 1;
constexpr int APP_CMD_CONFIG = 2;
constexpr int APP_CMD_SAVE = 3;
constexpr int APP_CMD_LOAD = 4;
constexpr int APP_CMD_QUICK_LOAD = 5;
constexpr int APP_CMD_QUICK_SAVE = 6;
constexpr int APP_CMD_RETURN_TITLE = 8;

bool IsTimerSlot(int slot)
{
    return slot >= 1 && slot < TIMER_SLOT_COUNT;
}

}  // namespace

CMainWnd::CMainWnd(CKuvApp* app) : m_app(app)
{
    for (int slot = 0; slot < TIMER_SLOT_COUNT; ++slot) m_timers[static_cast<size_t>(slot)].id = static_cast<uint32_t>(slot);
}

CMainWnd::~CMainWnd()
{
    delete m_pMesWnd;
}

bool CMainWnd::Create(plat::IGameWindow* window, plat::IInputMethodWindow* inputMethod, int32_t clientWidth,
                      int32_t clientHeight)
{
    if (m_app == nullptr || window == nullptr) {
        WriteErrLog("CMainWnd::Create(){ pWindow == NULL }\n");
        return false;
    }
    m_window = window;
    m_inputMethod = inputMethod;

    const bool canSwitch = CChgScreen::Initialize(window, clientWidth, clientHeight);
    if (!canSwitch) window->EnableMenuPosition(MENU_POS_SCREEN, false);
    m_app->SetCanSwitchScreen(canSwitch);

    // The menu and the accelerators came with the window; the message window is built by the
    // script (SetMesWnd).
    if (m_pMesWnd == nullptr) {
        m_gmHost = std::make_unique<CKuvAppGmHost>(*m_app);
        m_pMesWnd = new CMesWnd(m_gmHost.get());
    }

    if (!StartTimerSlot(TIMER_SLOT_FRAME, kFrameIntervalMs)) {
        m_app->ShowKeyMessage("ERR_UNKNOW", plat::MB_OK_ONLY);
        WriteErrLog("CMainWnd::OnCreate(){ pInf->nEvent = CWnd::SetTimer( pInf->ID, 10, NULL ) }\n");
        return false;
    }

    CIMEBar::Hide(m_inputMethod);
    ApplyScreenSizeRule();
    RecordWindowPos();
    return true;
}

// ---- timers ----

bool CMainWnd::StartTimerSlot(int slot, uint32_t ms)
{
    TimerSlot& timer = m_timers[static_cast<size_t>(slot)];
    timer.running = m_window != nullptr && m_window->SetTimer(timer.id, ms);
    return timer.running;
}

bool CMainWnd::StartWaitTimerSlot(int slot, uint32_t ms, const char* logLine)
{
    KillTimerSlot(slot);
    if (m_window == nullptr) {
        // The window is gone (or not made yet): there is nobody to tell, and no wait to run.
        WriteErrLog("%s", logLine);
        return false;
    }
    if (StartTimerSlot(slot, ms)) return true;
    m_app->ShowKeyMessage("ERR_UNKNOW", plat::MB_OK_ONLY);
    WriteErrLog("%s", logLine);
    return false;
}

bool CMainWnd::SetWaitTimer(uint32_t ms)
{
    return StartWaitTimerSlot(TIMER_SLOT_WAIT, ms,
                              "CMainWnd::SetWaitTimer(){ CWnd::SetTimer( pInf->ID, dwTime, NULL ) == FALSE }\n");
}

bool CMainWnd::SetWaitClick(uint32_t ms)
{
    return StartWaitTimerSlot(TIMER_SLOT_CLICK, ms,
                              "CMainWnd::SetWaitClick(){ CWnd::SetTimer( pInf->ID, dwTime, NULL ) == FALSE }\n");
}

void CMainWnd::KillWaitClick()
{
    KillTimerSlot(TIMER_SLOT_CLICK);
}

void CMainWnd::CancelWaitClick()
{
    KillTimerSlot(TIMER_SLOT_CLICK);
    m_app->SetWait(WAIT_CLICK, false);
}

bool CMainWnd::KillTimerSlot(int slot)
{
    if (!IsTimerSlot(slot)) return false;
    TimerSlot& timer = m_timers[static_cast<size_t>(slot)];
    if (!timer.running) return false;
    if (m_window != nullptr) m_window->KillTimer(timer.id);
    timer.running = false;
    return true;
}

bool CMainWnd::IsTimerRunning(int slot) const
{
    return slot >= 0 && slot < TIMER_SLOT_COUNT && m_timers[static_cast<size_t>(slot)].running;
}

void CMainWnd::OnTimer(uint32_t id)
{
    // A tick that was already queued when its timer was stopped is dropped.
    if (id >= TIMER_SLOT_COUNT || !m_timers[id].running) return;
    switch (static_cast<int>(id)) {
    case TIMER_SLOT_FRAME:
        if (m_currentScreen != nullptr) m_currentScreen->OnTimer();
        break;
    case TIMER_SLOT_WAIT:
        KillTimerSlot(TIMER_SLOT_WAIT);
        m_app->SetWait(WAIT_TIMER, false);
        break;
    case TIMER_SLOT_CLICK:
        KillTimerSlot(TIMER_SLOT_CLICK);
        m_app->SetWait(WAIT_CLICK, false);
        break;
    default:
        break;
    }
}

// ---- the message window ----

bool CMainWnd::SetMesWnd(int32_t x, int32_t y, const char* fileName, const char* buttonFileName)
{
    if (fileName == nullptr || buttonFileName == nullptr) {
        WriteErrLog("CMainWnd::SetMesWnd(){ pFileName == NULL || pFNameGrpBtn == NULL }\n");
        return false;
    }
    if (m_pMesWnd == nullptr || !m_pMesWnd->SetMesWnd(x, y, fileName, buttonFileName)) {
        WriteErrLog("CMainWnd::SetMesWnd(){ m_pMesWnd.SetMesWnd( x, y, pFileName ) == FALSE }\n");
        return false;
    }
    m_mesWndPos = POINT{x, y};
    return true;
}

bool CMainWnd::SetText(const char* text, int32_t revealSpeed)
{
    if (m_pMesWnd == nullptr || !m_pMesWnd->SetText(text, revealSpeed)) {
        WriteErrLog("CMainWnd::SetText(){ m_pMesWnd->SetText( pText ) == false }\n");
        return false;
    }
    if (!ShowMesWnd(kDefaultFade)) return false;
    UpdateMesWnd(true, kDefaultFade);
    return true;
}

bool CMainWnd::ShowMesWnd(int32_t fadeMs)
{
    return m_pMesWnd != nullptr && m_pMesWnd->Show(fadeMs == kDefaultFade ? GetDefaultFadeTime() : fadeMs);
}

bool CMainWnd::HideMesWnd(int32_t fadeMs)
{
    return m_pMesWnd != nullptr && m_pMesWnd->Hide(fadeMs == kDefaultFade ? GetDefaultFadeTime() : fadeMs);
}

void CMainWnd::UpdateMesWnd(bool show, int32_t fadeMs)
{
    if (m_pMesWnd == nullptr) return;
    if (m_pMesWnd->IsShown() != show) {
        m_pMesWnd->SlideWindow(show, fadeMs == kDefaultFade ? GetDefaultFadeTime() : fadeMs);
        // While the player keeps the window hidden the script waits.
        m_app->SetWait(WAIT_MESWND, !show);
    }
    RECT rect = m_pMesWnd->GetTextRect();
    m_app->AddUpdateRect(&rect);
}

bool CMainWnd::ClearMesWndText()
{
    return m_pMesWnd != nullptr && m_pMesWnd->ClearText();
}

bool CMainWnd::IsMesWndOpen() const
{
    return m_pMesWnd != nullptr && m_pMesWnd->IsOpen();
}

bool CMainWnd::IsMesWndHiddenByPlayer() const
{
    return m_pMesWnd != nullptr && m_pMesWnd->IsOpen() && !m_pMesWnd->IsShown();
}

void CMainWnd::SetMesWndButton(int button, bool enable)
{
    if (m_pMesWnd == nullptr) return;
    m_pMesWnd->EnableBtn(button, enable, true);
    POINT cursor{0, 0};
    if (m_gmHost && m_gmHost->GetCursorPos(cursor)) m_pMesWnd->OnMouseMove(MouseFlags(0), cursor.x, cursor.y);
}

void CMainWnd::DrawMesWndButton(int button, int state)
{
    RECT rect{0, 0, 0, 0};
    if (m_pMesWnd != nullptr) m_pMesWnd->GetBtnRect(&rect, button, state);
}

void CMainWnd::SetMesWndMode(int32_t revealSpeed)
{
    if (m_pMesWnd != nullptr) m_pMesWnd->SetSpeed(revealSpeed);
}

void CMainWnd::FinishReveal()
{
    if (m_pMesWnd != nullptr) m_pMesWnd->FinishReveal();
}

void CMainWnd::UpdateReveal()
{
    if (m_pMesWnd != nullptr) m_pMesWnd->UpdateReveal();
}

void CMainWnd::SetTextStyle(const TEXTSTYLE& style)
{
    if (m_pMesWnd != nullptr) m_pMesWnd->SetTextStyle(&style);
}

const TEXTSTYLE* CMainWnd::GetTextStyle() const
{
    return m_pMesWnd != nullptr ? &m_pMesWnd->GetTextStyle() : nullptr;
}

int32_t CMainWnd::GetDefaultFadeTime() const
{
    const KUV_CONFIG& config = m_app->GetConfig();
    int32_t time = config.noUseEffect != 0 ? 0 : config.effectSpeed;
    if (m_app->IsSkip()) return 0;
    if (m_app->GetMode(2)) {
        time = (config.noUseEffect != 0 || config.effectSpeed == 0) ? 0 : time * config.effectSpeed / 255;
    }
    return time;
}

// ---- screen modes ----

void CMainWnd::SetFullScreen(bool full)
{
    if (full)
        OnFullScreen();
    else
        OnWindowMode();
}

void CMainWnd::OnFullScreen()
{
    if (!m_app->CanSwitchScreen()) return;
    ChangeScreen(true);
    m_app->SetFullScreenFlag(!IsWindowMode());
}

void CMainWnd::OnWindowMode()
{
    if (!m_app->CanSwitchScreen()) return;
    ChangeScreen(false);
    m_app->SetFullScreenFlag(!IsWindowMode());
}

void CMainWnd::OnToggleScreen()
{
    if (IsWindowMode())
        OnFullScreen();
    else
        OnWindowMode();
}

void CMainWnd::ApplyScreenSizeRule()
{
    if (m_window == nullptr) return;
    const int32_t screenWidth = m_window->ScreenWidth();
    const int32_t screenHeight = m_window->ScreenHeight();
    // A screen the window system cannot tell the size of does not force full screen.
    const bool unknown = screenWidth <= 0 || screenHeight <= 0;
    const bool fits = unknown || GetClientWidth() < screenWidth || GetClientHeight() < screenHeight;
    if (fits) {
        m_window->EnableMenuPosition(MENU_POS_SCREEN, IsAvailable());
        m_app->SetCanSwitchScreen(IsAvailable());
        return;
    }
    ChangeScreen(true);
    m_app->SetFullScreenFlag(!IsWindowMode());
    m_window->EnableMenuPosition(MENU_POS_SCREEN, false);
    m_app->SetCanSwitchScreen(false);
}

void CMainWnd::ShowMenuBar(bool show)
{
    if (m_window != nullptr && !IsWindowMode()) m_window->ShowMenuBar(show);
}

void CMainWnd::RecordWindowPos()
{
    if (m_window == nullptr) return;
    // In full screen the window's place on the desktop is the screen's corner; the position worth
    // keeping is the one window mode returns to.
    m_windowPos = IsWindowMode() ? m_window->GetPosition() : GetSavedPosition();
    m_hasWindowPos = true;
}

// ---- input ----

uint32_t CMainWnd::MouseFlags(uint32_t modifiers) const
{
    uint32_t flags = m_heldButtons;
    if ((modifiers & plat::KEYMOD_SHIFT) != 0) flags |= MK_SHIFT;
    if ((modifiers & plat::KEYMOD_CONTROL) != 0) flags |= MK_CONTROL;
    return flags;
}

void CMainWnd::AfterScreenInput()
{
    // Not yet: a screen that ended itself (its active flag clear) is removed by the application's
    // screen stack (CKuvApp::GamenEnd), which arrives with the screens.
}

void CMainWnd::OpenBackLog()
{
    const CBackLog* backLog = m_app->GetBackLog();
    if (backLog == nullptr || backLog->GetCount() <= 0) return;
    // Not yet: the backlog screen (CKuvApp::Gamen(1)) arrives with the screen stack.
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

void CMainWnd::OnMenuOpen()
{
    ShowMenuBar(true);
}

// ---- commands ----

void CMainWnd::SendAppCommand(int command)
{
    m_app->OnCommand(command);
}

void CMainWnd::OnCommand(uint32_t id)
{
    switch (id) {
    case CMD_RETURN_TITLE: OnReturnTitle(); break;
    case CMD_GAME_END:
        if (m_window != nullptr) m_window->Close();
        break;
    case CMD_FULL_SCREEN: OnFullScreen(); break;
    case CMD_WINDOW_MODE: OnWindowMode(); break;
    case CMD_TOGGLE_SCREEN:
        if (m_app->CanSwitchScreen()) OnToggleScreen();
        break;
    case CMD_CONFIG: SendAppCommand(APP_CMD_CONFIG); break;
    case CMD_SAVE: SendAppCommand(APP_CMD_SAVE); break;
    case CMD_LOAD: SendAppCommand(APP_CMD_LOAD); break;
    case CMD_QUICK_SAVE: SendAppCommand(APP_CMD_QUICK_SAVE); break;
    case CMD_QUICK_LOAD: SendAppCommand(APP_CMD_QUICK_LOAD); break;
    case CMD_MANUAL: OnManual(); break;
    default: break;
    }
}

void CMainWnd::OnReturnTitle()
{
    if (m_app->IsReturnToExtras()) {
        // A scene replayed from the extras screen goes back there instead.
        if (m_confirmReturn && m_app->MessageBox("おまけ画面に戻りますか？", kQuestion) != plat::ID_YES) return;
        SendAppCommand(APP_CMD_RETURN_EXTRAS);
        return;
    }
    if (m_confirmReturn && m_app->ShowKeyMessage("RETURN_TITLE", kQuestion) != plat::ID_YES) return;
    // Not yet: while saving is allowed, the game in progress is kept in save slot 92 with the
    // comment "－タイトルに戻る前のデータ－\n" put before its own; that arrives with the save data.
    SendAppCommand(APP_CMD_RETURN_TITLE);
}

void CMainWnd::OnManual()
{
    const org::CString help = m_app->GetString(STR_HELP);
    if (help.IsNull() || help.GetStrLength() == 0) {
        WriteErrLog("CMainWnd::OnManual(){ GetString( STR_HELP ) == NULL }\n");
        return;
    }
    const org::CString folder = m_app->GetString(STR_EXEC_DIR);
    std::string path = org::ToStdString(folder);
    AddBackslash(path);
    path += help.GetBuf();
    // The desktop's program for the document shows it; asking again is left to that program
    // (most bring their open window forward).
    IAppPlatform* platform = m_app->GetPlatform();
    if (platform == nullptr || !platform->OpenDocument(path.c_str())) {
        WriteErrLog("CMainWnd::OnManual(){ OpenDocument( %s ) == false }\n", path.c_str());
    }
}

// ---- activation, minimising, closing ----

void CMainWnd::OnActivate(bool active)
{
    m_app->SetActive(active);
    // Whatever was held while the player was away is released without telling us.
    if (!active) {
        m_heldButtons = 0;
        org::g_Input.ReleaseAllKeys();
    }
    if (active)
        CIMEBar::Hide(m_inputMethod);
    else
        CIMEBar::Show(m_inputMethod);
    if (m_window == nullptr) return;
    ApplyScreenSizeRule();
    if (!m_app->IsFullScreen()) return;
    // There is no display mode to give back to the desktop here, so leaving the game in full
    // screen only minimises it; it stays full screen and comes back that way.
    if (active) {
        ChangeScreen(true);
        m_window->Restore();
    } else {
        m_window->Minimize();
    }
}

void CMainWnd::OnMinimize(bool minimized)
{
    m_app->SetMinimized(minimized);
    if (m_keepSoundWhenMinimized) return;
    // A window restored while another program has the focus stays quiet until it is activated
    // (activation then gives the sound back).
    m_app->ApplySoundFocus(!minimized && m_app->IsActive());
}

void CMainWnd::CloseAtOnce()
{
    if (m_window == nullptr) return;
    m_closingAtOnce = true;
    m_window->Close();
}

bool CMainWnd::OnCloseRequest()
{
    if (m_closingAtOnce) return true;
    if (m_confirmExit && m_app->ShowKeyMessage("GAME_END", kQuestion) == plat::ID_NO) return false;
    return true;
}

void CMainWnd::OnDestroy()
{
    if (m_window == nullptr) return;
    if (!m_window->IsMinimized() || !IsWindowMode()) RecordWindowPos();
    for (int slot = 1; slot < TIMER_SLOT_COUNT; ++slot) KillTimerSlot(slot);
    ChangeScreen(false);
    CIMEBar::Show(m_inputMethod);
    Lock();
    DetachScreenWindow();
    m_window = nullptr;
    m_inputMethod = nullptr;
}

}  // namespace kuv
