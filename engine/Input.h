// org::CInput: the engine-wide input object. The window tells it where the pointer is and feeds
// the held keys and buttons, so code that runs without dispatching window events (transitions)
// can poll them, as the original polled the keyboard. Once per frame the window system is asked
// what is still held, so a release the game window never saw counts too.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/CursorSource.h"
#include "platform/HeldInputSource.h"
#include "platform/WinCompat.h"

// Virtual-key codes used by the engine's polling.
enum : uint8_t {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
};

// A joypad stand-in: no device is ever opened.
class CJoypad {
public:
    int32_t GetValue() const { return m_value; }

private:
    int32_t m_value = 0;
};

namespace org {

class CInput {
public:
    CInput() = default;
    CInput(const CInput&) = delete;
    CInput& operator=(const CInput&) = delete;
    virtual ~CInput() = default;

    // The window whose client coordinates are used; null after shutdown.
    void SetWindow(plat::ICursorSource* window) { m_window = window; }
    plat::ICursorSource* GetWindow() const { return m_window; }

    // The pointer in client coordinates; false without a window or when it cannot be had.
    bool GetCursorPos(POINT& point) const;

    // Where the keys and buttons held now can be asked; null: nowhere (only events count).
    void SetHeldSource(plat::IHeldInputSource* source) { m_held = source; }

    // Held state of a key or button, by virtual-key code. Fed by the window's events.
    void SetKeyDown(uint8_t virtualKey, bool down);
    bool IsKeyDown(uint8_t virtualKey) const;
    // Both let go of keys and buttons without an event of the game window (they went up where
    // it did not look) and tell whether one was held. Refresh lets go of what the held source
    // no longer reports held; a key pressed elsewhere is not taken up.
    bool ReleaseAllKeys();
    bool Refresh();

    const CJoypad& GetJoypad() const { return m_joypad; }

private:
    plat::ICursorSource* m_window = nullptr;
    plat::IHeldInputSource* m_held = nullptr;
    std::array<std::atomic<bool>, 256> m_down{};
    CJoypad m_joypad;
};

// The one input object of the program (engine/Globals.cpp).
extern CInput g_Input;

}  // namespace org
