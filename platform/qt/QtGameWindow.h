// The engine's top-level window on Qt: a QMainWindow with the menu bar from the engine's table
// and the game surface as its central widget. It implements plat::IGameWindow; the engine sees
// only that interface (and the surface's input-method and cursor interfaces).
//
// Keys: an application event filter sees key events for this window's widgets before they are
// delivered, looks up the accelerators there (so they win wherever the keyboard focus is inside
// the window) and hands the others to the game as virtual keys (CGameKeyboard).
//
// Activation: OnActivate follows the application's state (Qt::ApplicationActive), not this
// window's: a message box of the game in front of the window must not count as leaving the game
// (the engine leaves full screen and minimises when the player switches to another program).
//
// Full screen: showFullScreen() with no display-mode change; the surface scales the picture to
// fit. The menu bar is hidden there until ShowMenuBar(true); leaving full screen returns to the
// fixed-size window at the position it had before.
//
// Position: always the client area's top-left corner (the window itself, without the frame the
// desktop draws), for placing and for reading alike, so a position read at exit puts the window
// back at the same place on the next start whatever frame the desktop adds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPoint>

#include "platform/GameWindow.h"
#include "platform/qt/GameKeyboard.h"
#include "platform/qt/GameMenuBar.h"
#include "platform/qt/EffectInputGuard.h"
#include "platform/qt/GameSurface.h"
#include "platform/qt/HeldInput.h"

namespace plat {

class CQtGameWindow : public QMainWindow, public IGameWindow {
public:
    // title: CP932. width x height: the game surface. menu and accelerators: the engine's tables.
    // events receives everything and must outlive the window (OnDestroy may come from the
    // destructor). The window is not shown until Show().
    CQtGameWindow(const std::string& titleCp932, int32_t width, int32_t height, const std::vector<MenuEntry>& menu,
                  const std::vector<Accelerator>& accelerators, IWindowEvents* events, QWidget* parent = nullptr);
    ~CQtGameWindow() override;

    CGameSurface* Surface() { return m_surface; }
    IInputMethodWindow* InputMethodWindow() { return m_surface; }
    ICursorSource* CursorSource() { return m_surface; }
    // The keys and buttons held now, in this window or any other of the program.
    IHeldInputSource* HeldInput() { return m_held.get(); }
    // Delay and interval of the repeated Ctrl key-downs (500 ms and 33 ms unless set).
    void SetCtrlRepeat(int delayMs, int intervalMs) { m_keyboard.SetCtrlRepeat(delayMs, intervalMs); }
    bool IsCtrlRepeating() const { return m_keyboard.IsCtrlRepeating(); }
    // Between BeginEffectInput and EndEffectInput: a transition is running.
    bool IsInEffect() const { return m_effectGuard.IsActive(); }

    // IGameWindow. Timer intervals below 10 ms run at 10 ms, the shortest interval the original
    // timers had (a 0 would otherwise fire on every pass of the event loop).
    bool SetTimer(uint32_t id, uint32_t ms) override;
    void KillTimer(uint32_t id) override;
    void Present(const RECT& rect, const uint8_t* bits, int32_t width, int32_t height, int32_t pitch) override;
    void BeginEffectInput() override;
    void PollEffectInput(bool& ctrlDown, bool& leftButtonDown) override;
    void EndEffectInput() override;
    void EnableCommand(uint32_t command, bool enabled) override;
    void EnableMenuPosition(int position, bool enabled) override;
    void SetCommandText(uint32_t command, const char* text) override;
    void SetFullScreen(bool on) override;
    bool IsFullScreen() const override { return m_fullScreen; }
    void ShowMenuBar(bool show) override;
    void Show() override;
    void Minimize() override;
    void Restore() override;
    void Raise() override;
    bool IsMinimized() const override;
    bool IsActive() const override { return m_active; }
    // The client area's corner. In full screen: the window-mode position that
    // SetFullScreen(false) returns to.
    POINT GetPosition() const override;
    void Move(int32_t x, int32_t y) override;
    int32_t ScreenWidth() const override;
    int32_t ScreenHeight() const override;
    int MessageBox(const char* text, int type) override;
    void RunDataSheet(IDataSheet& sheet) override;
    bool RunPropSheet(IPropSheet& sheet) override;
    void Close() override;
    bool IsDestroyed() const override { return m_destroyed; }
    // The game surface's QWidget*.
    void* MovieParent() override;

    static constexpr uint32_t kMinTimerMs = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void SetActive(bool active);
    void NotifyDestroy();
    // Puts the client area's top-left corner (inside any frame the desktop draws) there.
    void PlaceClientArea(const QPoint& position);
    bool FilterKey(QWidget* target, QKeyEvent* event);

    IWindowEvents* m_events;
    CGameSurface* m_surface;
    CEffectInputGuard m_effectGuard;
    std::unique_ptr<CHeldInput> m_held;
    CGameKeyboard m_keyboard;
    CGameMenuBar m_menu;
    std::map<uint32_t, int> m_timers;   // engine id -> Qt timer id
    bool m_shown = false;
    bool m_fullScreen = false;
    bool m_active = false;
    bool m_minimized = false;
    bool m_destroyed = false;
    QPoint m_windowPos;                 // window-mode client position kept over a full-screen period
};

}  // namespace plat
