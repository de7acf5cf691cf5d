// CGmBase: the base of every interactive screen (message window, choice screen, backlog, extras,
// title, ...). The application and the main window talk to a screen only through these virtual
// operations, in this order; the application removes a screen whose active flag is clear.
//
// The behaviours that need the screen's draw layer and its buttons (Initialize, Release, the
// mouse and key handlers, MoveCursorByKey, Draw, GetBtnRect, SwapDrawBuffer) arrive with the
// screens; until then they are the safe "nothing done" answers below, so a screen that does not
// override them never claims to have handled anything.
#pragma once

#include <cstdint>

#include "engine/TextStyle.h"
#include "platform/WinCompat.h"

namespace kuv {

class IGraphic;

// Mouse flags passed to the pointer handlers: the buttons and modifier keys held.
enum : uint32_t {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

// Key flags passed to the key handlers: the key was already down (an auto-repeat, or any key-up),
// and the key is going up.
enum : uint32_t {
    KF_REPEAT = 0x4000,
    KF_UP = 0x8000,
};

class CGmBase {
public:
    // The "nothing selected" value of the hover, pressed and result bytes.
    static constexpr uint8_t kNone = 255;

    CGmBase() = default;
    CGmBase(const CGmBase&) = delete;
    CGmBase& operator=(const CGmBase&) = delete;
    virtual ~CGmBase() = default;

    // Builds the draw layer from what is on screen now; param is the screen's own block.
    virtual bool Initialize(void* /*param*/) { return false; }
    // Gives the draw layer and sounds back; the screen is no longer active afterwards.
    virtual void Release() { m_active = 0; }
    virtual bool Start()
    {
        m_active = 1;
        return true;
    }
    // Exchanges the pixels of image and the draw layer.
    virtual bool SwapDrawBuffer(IGraphic* /*image*/) { return false; }
    // The screen ends itself; the application removes it on its next look.
    virtual bool End()
    {
        m_active = 0;
        return true;
    }
    virtual void Pause(bool paused) { m_paused = paused ? 1 : 0; }

    // Pointer positions are game (client) coordinates. A true result: the screen took the input.
    virtual bool OnMouseMove(uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/) { return false; }
    virtual bool OnKeyDown(uint32_t /*virtualKey*/, uint32_t /*repeatCount*/, uint32_t /*keyFlags*/) { return false; }
    virtual bool OnKeyUp(uint32_t /*virtualKey*/, uint32_t /*repeatCount*/, uint32_t /*keyFlags*/) { return false; }
    virtual bool OnLButtonDown(uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/) { return false; }
    virtual bool OnLButtonUp(uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/) { return false; }
    virtual bool OnRButtonDown(uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/) { return false; }
    virtual bool OnRButtonUp(uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/) { return false; }
    virtual void MoveCursorByKey(uint32_t /*virtualKey*/) {}
    // Copies the clip rectangle of the draw layer into target.
    virtual bool Draw(const RECT& /*clip*/, IGraphic* /*target*/) { return false; }
    // Called by the main window's frame timer every 10 ms while the screen is on top.
    virtual void OnTimer() {}
    // delta: 120 per notch, positive away from the player.
    virtual bool OnMouseWheel(uint32_t /*flags*/, int32_t /*delta*/, int32_t /*x*/, int32_t /*y*/) { return true; }
    virtual void OnSelect(int index) { m_result = static_cast<uint8_t>(index); }
    virtual uint8_t GetResult() { return m_result; }
    virtual void* GetResultData() { return nullptr; }
    // Paints a button in a state (0 normal, 1 hover, 2 pressed, 3 disabled) and gives the area
    // to repaint; an empty rectangle when there is nothing to paint.
    virtual RECT* GetBtnRect(RECT* out, int /*index*/, int /*state*/)
    {
        if (out != nullptr) *out = RECT{0, 0, 0, 0};
        return out;
    }
    virtual bool IsSelectable(int index) { return index != -1; }
    virtual void SetTextStyle(const TEXTSTYLE* /*style*/) {}
    // Whether the screen has something new to show since the last ClearUpdate.
    virtual bool IsUpdate() { return false; }
    // The area to repaint; an empty rectangle means the whole screen.
    virtual RECT* GetUpdateRect(RECT* out)
    {
        if (out != nullptr) *out = RECT{0, 0, 0, 0};
        return out;
    }
    virtual void ClearUpdate() {}

    bool IsActive() const { return m_active != 0; }
    bool IsPaused() const { return m_paused != 0; }

protected:
    uint8_t m_result = kNone;
    uint8_t m_active = 0;
    uint8_t m_paused = 0;
};

}  // namespace kuv
