// CMainWnd: the engine's side of its one top-level window. It receives everything the player does
// through plat::IWindowEvents, runs the window timers (the 10 ms frame timer that ticks the top
// screen and wakes the frame loop while something moves, the script's timed wait and click wait),
// turns pointer, wheel and key input into actions of the top screen, the message window or the
// application, executes the menu commands that belong to the window and passes the others to the
// application, and switches between window and full screen through its CChgScreen part.
//
// Life: the application constructs it, has the platform make the window with this object as its
// events (and the tables of MainMenu.h), then calls Create. OnDestroy lets go of the window; the
// object must outlive the platform window, which may send OnDestroy from its destructor.
//
// The definition is split by concern: life, timers, screen modes and closing (MainWnd.cpp), the
// message window it owns (MainWndMesWnd.cpp), input (MainWndInput.cpp) and menu commands
// (MainWndCommand.cpp). Before the message window is made (SetMesWnd), every operation that
// would forward to it does nothing and reports false.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/TextStyle.h"
#include "engine/app/ChgScreen.h"
#include "foundation/IMEBar.h"
#include "foundation/Update.h"
#include "platform/GameWindow.h"
#include "platform/InputMethod.h"

namespace kuv {

class CGmBase;
class CKuvApp;
class CMesWnd;
class IGmHost;

// Timer slots; a slot's timer id is its number. Slots 0, 2 and 4 are unused.
enum : int {
    TIMER_SLOT_FRAME = 1,
    TIMER_SLOT_WAIT = 3,
    TIMER_SLOT_CLICK = 5,
    TIMER_SLOT_COUNT = 6,
};

// The question boxes of the window: Yes and No with the question icon.
constexpr int kYesNoQuestion = plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION;

class CMainWnd : public CChgScreen, public CUpdate, public org::CIMEBar, public plat::IWindowEvents {
public:
    static constexpr uint32_t kFrameIntervalMs = 10;
    // A fade time of -1: the default fade time from the settings.
    static constexpr int32_t kDefaultFade = -1;

    // app: the application this window belongs to; must outlive the window.
    explicit CMainWnd(CKuvApp* app);
    ~CMainWnd() override;
    CMainWnd(const CMainWnd&) = delete;
    CMainWnd& operator=(const CMainWnd&) = delete;

    // Takes the window the platform made (its menu and accelerators already in place) and its
    // input method (may be null), with the game surface's size: makes switching available,
    // starts the frame timer, hides the input-method status window, decides from the screen size
    // whether switching is allowed (a screen no larger than the game forces full screen) and
    // records the window position. False when there is no window or the frame timer cannot be
    // set: without screen ticks the game would stand still, so start-up must not go on.
    bool Create(plat::IGameWindow* window, plat::IInputMethodWindow* inputMethod, int32_t clientWidth,
                int32_t clientHeight);
    // Null before Create and after OnDestroy.
    plat::IGameWindow* GetWindow() const { return m_window; }

    // --- Timers ---

    // Starts the frame timer (run) or stops it; the frame loop stops it while nothing moves, so
    // that the process sleeps while the player reads. False only when it was to run and could not
    // be started (logged once until it runs again); true without a window.
    bool RunFrameTimer(bool run);

    // Starts (or restarts) the script's timed wait; when it runs out, WAIT_TIMER is cleared. False
    // (the player is told, a log line written) when it cannot be set.
    bool SetWaitTimer(uint32_t ms);
    // Starts (or restarts) the click wait's time-out; when it runs out, WAIT_CLICK is cleared.
    bool SetWaitClick(uint32_t ms);
    void KillWaitClick();
    // Stops the click wait's time-out and ends the click wait.
    void CancelWaitClick();
    // Stops the timer of slot 1-5; false for other slots and stopped ones.
    bool KillTimerSlot(int slot);
    bool IsTimerRunning(int slot) const;

    // --- The message window ---

    bool SetMesWnd(int32_t x, int32_t y, const char* fileName, const char* buttonFileName);
    bool SetText(const char* text, int32_t revealSpeed);
    bool ShowMesWnd(int32_t fadeMs);
    bool HideMesWnd(int32_t fadeMs);
    // The player's hide and show of the message window; while hidden the script waits.
    void UpdateMesWnd(bool show, int32_t fadeMs);
    bool ClearMesWndText();
    bool IsMesWndOpen() const;
    // Open and holding a message; a window set up again has no text until the next message.
    bool IsMesWndShowingMessage() const;
    void SetMesWndButton(int button, bool enable);
    void DrawMesWndButton(int button, int state);
    void SetMesWndMode(int32_t revealSpeed);
    void FinishReveal();
    void UpdateReveal();
    void SetTextStyle(const TEXTSTYLE& style);
    // Null without a message window.
    const TEXTSTYLE* GetTextStyle() const;
    CMesWnd* GetMesWnd() const { return m_pMesWnd; }
    // The fade time a time of -1 stands for: effect_speed ms, 0 with no_use_effect or while
    // skipping, scaled by effect_speed / 255 when effect scaling is on.
    int32_t GetDefaultFadeTime() const;

    // --- Screen modes and the menu bar ---

    // Full screen or window mode, when switching is allowed (as the screen menu does).
    void SetFullScreen(bool full);
    // In full screen: brings the menu bar into view or hides it again. Nothing in window mode.
    void ShowMenuBar(bool show);

    // --- State the application sets ---

    // The top screen while one is shown; not owned.
    void SetCurrentScreen(CGmBase* screen) { m_currentScreen = screen; }
    CGmBase* GetCurrentScreen() const { return m_currentScreen; }
    // While a movie plays the window shows nothing of the back buffer.
    void SetMoviePlaying(bool playing) { m_moviePlaying = playing; }
    bool IsMoviePlaying() const { return m_moviePlaying; }
    // Copies of the settings dlg_end, dlg_return_title and nonacrive_play_sound.
    void SetConfirmExit(bool on) { m_confirmExit = on; }
    // Closes the window without the exit question (the script's End with a code other than 1).
    void CloseAtOnce();
    void SetConfirmReturn(bool on) { m_confirmReturn = on; }
    void SetKeepSoundWhenMinimized(bool on) { m_keepSoundWhenMinimized = on; }
    bool IsConfirmExit() const { return m_confirmExit; }
    bool IsConfirmReturn() const { return m_confirmReturn; }
    bool IsKeepSoundWhenMinimized() const { return m_keepSoundWhenMinimized; }
    // The last window-mode position of the window (stored as window_x, window_y at exit).
    POINT GetWindowPos() const { return m_windowPos; }
    bool HasWindowPos() const { return m_hasWindowPos; }
    // Where SetMesWnd placed the message window.
    POINT GetMesWndPos() const { return m_mesWndPos; }

    // Lets go of the keys and buttons that went up where the game window did not look (a box,
    // a sheet, a menu, another program had the input); the frame loop calls it on every pass.
    void SyncHeldInput();

    // --- Commands of the window itself ---

    void OnReturnTitle();
    void OnManual();

    // --- plat::IWindowEvents ---

    void OnMouseMove(int32_t x, int32_t y) override;
    void OnMouseButton(plat::MouseButton button, bool down, int32_t x, int32_t y) override;
    void OnMouseWheel(int32_t delta, int32_t x, int32_t y, uint32_t modifiers) override;
    void OnKey(uint8_t virtualKey, bool down, bool repeat) override;
    void OnTimer(uint32_t id) override;
    void OnCommand(uint32_t id) override;
    void OnMenuOpen() override;
    void OnActivate(bool active) override;
    void OnMinimize(bool minimized) override;
    bool OnCloseRequest() override;
    void OnDestroy() override;

protected:
    // Hands a command to the application (CKuvApp::OnCommand). Tests see the commands here.
    virtual void SendAppCommand(int command);

private:
    struct TimerSlot {
        uint32_t id = 0;
        bool running = false;
    };

    bool StartTimerSlot(int slot, uint32_t ms);
    bool StartWaitTimerSlot(int slot, uint32_t ms, const char* logLine);
    void RecordWindowPos();
    // Allows switching when the game surface is smaller than the screen in either direction;
    // otherwise forces full screen and greys the screen menu.
    void ApplyScreenSizeRule();
    void OnFullScreen();
    void OnWindowMode();
    void OnToggleScreen();
    // Mouse flags (MK_*) for the pointer handlers of screens.
    uint32_t MouseFlags(uint32_t modifiers) const;
    // After input went to the top screen: one that ended itself is removed.
    void AfterScreenInput();
    void OpenBackLog();
    bool IsMesWndHiddenByPlayer() const;

    void MouseButtonWithoutScreen(plat::MouseButton button, bool down, int32_t x, int32_t y);
    void WheelWithoutScreen(int32_t delta);
    void KeyWithoutScreen(uint8_t virtualKey, bool down);
    // Keys or buttons were let go without an event here: the held flags follow the input
    // object, and the screens drop their pressed looks and held keys without acting on them.
    void HeldInputLost();

    CKuvApp* m_app;
    plat::IGameWindow* m_window = nullptr;
    plat::IInputMethodWindow* m_inputMethod = nullptr;
    CMesWnd* m_pMesWnd = nullptr;           // owned; made with the window
    std::unique_ptr<IGmHost> m_gmHost;      // the message window's way to the application
    CGmBase* m_currentScreen = nullptr;
    std::array<TimerSlot, TIMER_SLOT_COUNT> m_timers;
    POINT m_windowPos{0, 0};
    bool m_hasWindowPos = false;
    POINT m_mesWndPos{0, 0};
    uint32_t m_heldButtons = 0;             // MK_* bits of the buttons and modifier keys held
    bool m_moviePlaying = false;
    bool m_frameTimerFailed = false;        // the last RunFrameTimer(true) could not start it
    bool m_confirmExit = false;
    bool m_closingAtOnce = false;
    bool m_confirmReturn = false;
    bool m_keepSoundWhenMinimized = false;
};

}  // namespace kuv
