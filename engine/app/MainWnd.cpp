#include "engine/app/MainWnd.h"

#include "engine/ErrLog.h"
#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/KuvAppGmHost.h"
#include "engine/app/MainMenu.h"
#include "engine/screens/GmBase.h"
#include "engine/screens/MesWnd.h"

namespace kuv {

namespace {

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

bool CMainWnd::RunFrameTimer(bool run)
{
    if (m_window == nullptr || IsTimerRunning(TIMER_SLOT_FRAME) == run) return true;
    if (!run) {
        KillTimerSlot(TIMER_SLOT_FRAME);
        return true;
    }
    if (StartTimerSlot(TIMER_SLOT_FRAME, kFrameIntervalMs)) {
        m_frameTimerFailed = false;
        return true;
    }
    if (!m_frameTimerFailed) WriteErrLog("CMainWnd::RunFrameTimer(){ SetTimer( pInf->ID, 10, NULL ) == FALSE }\n");
    m_frameTimerFailed = true;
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
        SyncHeldInput();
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

// ---- activation, minimising, closing ----

void CMainWnd::OnActivate(bool active)
{
    m_app->SetActive(active);
    // Whatever was held while the player was away is released without telling us.
    if (!active) {
        const bool released = org::g_Input.ReleaseAllKeys() || m_heldButtons != 0;
        m_heldButtons = 0;
        if (released) HeldInputLost();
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
    if (m_confirmExit && m_app->ShowKeyMessage("GAME_END", kYesNoQuestion) == plat::ID_NO) return false;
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
