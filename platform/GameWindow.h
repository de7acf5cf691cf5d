// The engine's top-level window as the engine sees it, without any window system in sight.
// platform/qt/ implements IGameWindow with Qt; tests use a fake. The engine implements
// IWindowEvents and receives everything the player does through it.
//
// Coordinates are game coordinates: (0, 0) is the top-left pixel of the game surface of
// surfaceWidth x surfaceHeight, also in full screen, where the picture is scaled with its aspect
// kept and pointer positions are mapped back. Texts are CP932.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/DataSheet.h"
#include "platform/PropSheet.h"
#include "platform/WinCompat.h"

namespace plat {

enum class MouseButton { Left, Right, Middle };

// Modifier bits passed with wheel and key events.
enum : uint32_t {
    KEYMOD_SHIFT = 0x01,
    KEYMOD_CONTROL = 0x02,
    KEYMOD_ALT = 0x04,
};

class IWindowEvents {
public:
    virtual ~IWindowEvents() = default;
    virtual void OnMouseMove(int32_t x, int32_t y) = 0;
    virtual void OnMouseButton(MouseButton button, bool down, int32_t x, int32_t y) = 0;
    // delta in the usual units of 120 per notch, positive away from the player.
    virtual void OnMouseWheel(int32_t delta, int32_t x, int32_t y, uint32_t modifiers) = 0;
    // Windows virtual-key codes (0x11 Ctrl, 0x0D Return, 0x20 Space, 0x21 Page Up, 0x70+ F1...).
    // Held Ctrl repeats its key-down (repeat = true) even where the window system does not
    // repeat modifier keys. Keys that match an accelerator arrive as OnCommand instead.
    virtual void OnKey(uint8_t virtualKey, bool down, bool repeat) = 0;
    virtual void OnTimer(uint32_t id) = 0;
    // A menu command or an accelerator.
    virtual void OnCommand(uint32_t id) = 0;
    // A menu is about to open (from the mouse or the keyboard).
    virtual void OnMenuOpen() = 0;
    virtual void OnActivate(bool active) = 0;
    virtual void OnMinimize(bool minimized) = 0;
    // The player asks to close the window; false keeps it open.
    virtual bool OnCloseRequest() = 0;
    // The window is going away (after a granted close or at shutdown).
    virtual void OnDestroy() = 0;
};

// One entry of the menu bar: a command on the bar itself (command != 0, no items) or a menu of
// commands. Ids are the engine's command numbers.
struct MenuItem {
    std::string text;          // CP932, "&" marks the mnemonic
    uint32_t command = 0;
    bool grayed = false;
};

struct MenuEntry {
    std::string text;
    uint32_t command = 0;      // non-zero: a command on the bar
    bool grayed = false;
    std::vector<MenuItem> items;
};

// A key combination that becomes a command before the key reaches the game.
struct Accelerator {
    uint8_t virtualKey;
    uint32_t modifiers;        // KEYMOD_* bits that must be held, exactly
    uint32_t command;
};

// Results and kinds of message boxes, numbered as the original system numbered them.
enum : int {
    MB_OK_ONLY = 0x00,
    MB_OKCANCEL_BUTTONS = 0x01,
    MB_YESNO_BUTTONS = 0x04,
    MB_ICON_QUESTION = 0x20,
    MB_ICON_WARNING = 0x30,
    MB_ICON_INFO = 0x40,
    ID_OK = 1,
    ID_CANCEL = 2,
    ID_YES = 6,
    ID_NO = 7,
};

class IGameWindow {
public:
    virtual ~IGameWindow() = default;

    // Starts (or restarts) the timer with this id; OnTimer(id) follows every ms milliseconds until
    // KillTimer. False when it cannot be set.
    virtual bool SetTimer(uint32_t id, uint32_t ms) = 0;
    virtual void KillTimer(uint32_t id) = 0;

    // Copies the rectangle of the back buffer (32-bit pixels, top-down, pitch bytes per row) to
    // the surface and shows it at once, before returning, also while no events are dispatched
    // (transitions call it in loops). The rectangle is clipped to the surface.
    virtual void Present(const RECT& rect, const uint8_t* bits, int32_t width, int32_t height, int32_t pitch) = 0;

    // While a transition runs (between Begin and End), the game sees no input and no timer
    // ticks; painting goes on. PollEffectInput delivers what is pending (so the picture shows
    // and input is recorded, not handed on) and tells whether Ctrl and the left button are held.
    // EndEffectInput drops what arrived meanwhile, so the click that cut an effect short does not
    // reach the game.
    virtual void BeginEffectInput() = 0;
    virtual void PollEffectInput(bool& ctrlDown, bool& leftButtonDown) = 0;
    virtual void EndEffectInput() = 0;

    virtual void EnableCommand(uint32_t command, bool enabled) = 0;
    virtual void EnableMenuPosition(int position, bool enabled) = 0;
    // Gives every menu item of the command a new text (CP932, "&" marks the mnemonic); unknown
    // commands do nothing.
    virtual void SetCommandText(uint32_t command, const char* text) = 0;

    virtual void SetFullScreen(bool on) = 0;
    virtual bool IsFullScreen() const = 0;
    // In full screen the menu bar is hidden until shown here; in window mode nothing happens.
    virtual void ShowMenuBar(bool show) = 0;

    virtual void Show() = 0;
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
    // Brings the window to the front (a second start of the engine asks for this).
    virtual void Raise() = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool IsActive() const = 0;
    // Top-left of the client area on the desktop (inside the frame the desktop draws, if any),
    // and moving it there.
    virtual POINT GetPosition() const = 0;
    virtual void Move(int32_t x, int32_t y) = 0;
    // Screen size available to the window.
    virtual int32_t ScreenWidth() const = 0;
    virtual int32_t ScreenHeight() const = 0;

    // A modal message box captioned with the window title; returns ID_*.
    virtual int MessageBox(const char* text, int type) = 0;
    // Shows the save and load sheet modally over the window until the player closes it (or the
    // sheet asks to close); sheet.OnClosed is the last call it receives.
    virtual void RunDataSheet(IDataSheet& sheet) = 0;
    // Shows a property sheet modally over the window until the player closes it; true when OK
    // closed it. Every page that was shown received OnOK (true) or OnCancel (false), then
    // OnDestroy; pages never shown receive neither.
    virtual bool RunPropSheet(IPropSheet& sheet) = 0;
    // Asks for the window to close; OnCloseRequest decides.
    virtual void Close() = 0;
    // True once the window went through a granted close (OnDestroy was sent); it never shows
    // anything again.
    virtual bool IsDestroyed() const = 0;

    // What a movie plug-in takes as its parent window (an opaque pointer: the game surface's
    // widget); null where movies cannot be shown.
    virtual void* MovieParent() = 0;
};

}  // namespace plat
