// CGmBase: the base of every interactive screen (message window, choice screen, backlog, extras,
// title, ...). The application and the main window talk to a screen only through these virtual
// operations, in this order; the application removes a screen whose active flag is clear.
//
// The base gives a screen: a draw layer (a copy of what was on screen when it opened) that
// Draw copies to the window; a row of image buttons (CBtn) with four visual states; a hit map
// (CSelIdx); keyboard navigation through the neighbour table of CGmKeyCtrl; two interface sound
// effects (slot 1 on hover and cursor moves, slot 2 on a selection); and the dirty-area report.
//
// Repainting is incremental: handlers repaint only the buttons whose state changed (through
// GetBtnRect, which screens may override) and report the union of their areas; a button that
// paints nothing adds nothing to that union.
//
// A screen reaches the application only through its IGmHost (GmHost.h). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/TextStyle.h"
#include "engine/screens/Btn.h"
#include "engine/screens/GmKeyCtrl.h"
#include "engine/screens/SelIdx.h"
#include "foundation/Update.h"
#include "platform/WinCompat.h"

namespace kuv {

class IGmHost;
class IGraphic;
class ISound;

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

// Arrow keys, as the window reports them.
enum : uint8_t {
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
};

// Button states.
enum : int {
    BTN_NORMAL = 0,
    BTN_HOVER = 1,
    BTN_PRESSED = 2,
    BTN_DISABLED = 3,
};

class CGmBase : public CGmKeyCtrl {
public:
    // The "nothing selected" value of the hover, pressed and result bytes.
    static constexpr uint8_t kNone = 255;
    static constexpr int kSeSlots = 4;
    // Sound-effect slots the base plays.
    static constexpr int kSeHover = 1;
    static constexpr int kSeSelect = 2;
    // The only transition StartTransition knows: the cross-fade.
    static constexpr int kTransitionOverlap = 2;

    // host: how the screen reaches the application; null means the program's host over the
    // application object (GetDefaultGmHost, GmHost.h). Not owned; must outlive the screen.
    explicit CGmBase(IGmHost* host = nullptr);
    CGmBase(const CGmBase&) = delete;
    CGmBase& operator=(const CGmBase&) = delete;
    // Release, then the hit map and the buttons go.
    ~CGmBase() override;

    // Makes the draw layer a copy of what is on screen now (named "CGmBase pGrpDraw") and the
    // current layer; hover, pressed and result none. False when the copy cannot be had.
    virtual bool Initialize(void* param);
    // Gives the draw layer and the sound effects back; hover, pressed, result and key cursor
    // none, start index 0, neighbour table zeroed, no current layer, not active.
    virtual void Release();
    virtual bool Start();
    // Exchanges the pixels of image and the draw layer (when both exist); the draw layer is the
    // current layer again. True.
    virtual bool SwapDrawBuffer(IGraphic* image);
    // The screen ends itself; the application removes it on its next look.
    virtual bool End();
    virtual void Pause(bool paused);

    // Pointer positions are game (client) coordinates. A true result: the screen repainted
    // something (or, for some handlers, took the input). All do nothing and report false while
    // there is no current layer.
    virtual bool OnMouseMove(uint32_t flags, int32_t x, int32_t y);
    virtual bool OnKeyDown(uint32_t virtualKey, uint32_t repeatCount, uint32_t keyFlags);
    virtual bool OnKeyUp(uint32_t virtualKey, uint32_t repeatCount, uint32_t keyFlags);
    virtual bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y);
    virtual bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y);
    virtual bool OnRButtonDown(uint32_t flags, int32_t x, int32_t y);
    virtual bool OnRButtonUp(uint32_t flags, int32_t x, int32_t y);
    // Keys or buttons went up where the screen could not see it (a box, a sheet, a menu or
    // another program had the input). A press whose button is up now ends without choosing
    // anything, and keys that are up no longer count as held.
    virtual void OnHeldInputLost();
    // Moves the keyboard cursor along the neighbour table (VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT).
    // It never stops on a button that is not both selectable and enabled in the hit map.
    virtual void MoveCursorByKey(uint32_t virtualKey);
    // Copies the part of the current layer inside clip into target at the same coordinates
    // (blended when the layer has alpha). False without target or layer; true for an empty part.
    virtual bool Draw(const RECT& clip, IGraphic* target);
    // Called by the main window's frame timer every 10 ms while the screen is on top and asks
    // for it (WantsTicks).
    virtual void OnTimer();
    // Whether the screen has timed work of its own now (an animation, a held button that
    // repeats). Input reaches a screen without ticks, so a screen that only answers input asks
    // for none, and the process sleeps while the player looks at it. False here.
    virtual bool WantsTicks() const;
    // delta: 120 per notch, positive away from the player.
    virtual bool OnMouseWheel(uint32_t flags, int32_t delta, int32_t x, int32_t y);
    virtual void OnSelect(int index);
    virtual uint8_t GetResult();
    virtual void* GetResultData();
    // Paints a button in a state (0 normal, 1 hover, 2 pressed, 3 disabled) into the current
    // layer and gives the area to repaint; an empty rectangle when there is nothing to paint.
    virtual RECT* GetBtnRect(RECT* out, int index, int state);
    virtual bool IsSelectable(int index);
    virtual void SetTextStyle(const TEXTSTYLE* style);
    // Whether the screen has something new to show since the last ClearUpdate.
    virtual bool IsUpdate();
    // The area to repaint; an empty rectangle means nothing of the screen's own.
    virtual RECT* GetUpdateRect(RECT* out);
    virtual void ClearUpdate();

    // ---- for the screens ----

    // Mask "grp1\" + file, else file itself; false when neither loads (the rectangles still work).
    bool LoadSelMask(const char* fileName);
    // Hit rectangle {x, y, x + width, y + height} of the button, enabled. False for an index
    // outside 0-254.
    bool SetSelRect(int index, int32_t x, int32_t y, int32_t width, int32_t height);
    // Resizes the button array (new buttons empty, surplus ones destroyed). False for a count
    // above 255 (a button number is a byte).
    bool SetBtnCount(int count);
    int GetBtnCount() const { return static_cast<int>(m_buttons.size()); }
    // Button index gets its own clone of image (or, for null, draws from the shared button
    // image) and the 24 cell ints (four states of dx, dy, sx, sy, width, height). False for an
    // index outside the array or a failed clone.
    bool SetBtn(int index, IGraphic* image, const int32_t cells[CBtn::kStateCount * CBtn::kCellInts]);
    void SetSharedBtnGrp(IGraphic* image) { m_sharedBtnGrp = image; }
    // Replaces the sound of a slot 0-3 (the old one goes back to the sound manager). Returns the
    // new sound, null when it did not load or the slot does not exist.
    ISound* LoadSE(int slot, const char* fileName);
    // Plays the slot's sound once at the effect volume, when sound may be played.
    void PlaySE(int slot);
    // Enables or disables a button in the hit map; with redraw it is painted normal or disabled.
    // A disabled button stops being the hover, pressed or cursor button.
    void EnableBtn(int index, bool enable, bool redraw);
    bool IsBtnEnabled(int index) const { return m_selIdx.IsEnable(index); }
    // One frame of polled input, for screens not fed by window events (the choice screen).
    bool PollInput();
    // Cross-fade from what is on screen to image over duration ms; false when there is no back
    // buffer or the effect is not the cross-fade.
    bool StartTransition(int effect, IGraphic* image, int32_t duration);
    // Adds the rectangle to the application's dirty area; null marks the whole area.
    void Invalidate(const RECT* rect);

    bool IsActive() const { return m_active != 0; }
    bool IsPaused() const { return m_paused != 0; }
    bool IsKeyMode() const { return m_keyMode; }
    uint8_t GetHoverIndex() const { return m_hover; }
    uint8_t GetPressedIndex() const { return m_pressed; }
    IGraphic* GetDrawLayer() const { return m_pGrpDraw; }
    IGraphic* GetCurrentLayer() const { return m_pGrpCur; }
    CSelIdx& GetSelIdx() { return m_selIdx; }
    const CSelIdx& GetSelIdx() const { return m_selIdx; }
    ISound* GetSE(int slot) const;
    IGmHost* GetHost() const { return m_host; }

protected:
    // Paints button index in a state through GetBtnRect and adds its area to painted; nothing
    // for kNone.
    void PaintBtn(CUpdate& painted, int index, int state);
    // The pointer left every button: the hover and pressed buttons are painted normal and
    // forgotten.
    void ResetHoverAndPressed(CUpdate& painted);
    // Reports what was painted; true when it was not empty.
    bool Report(const CUpdate& painted);
    // Paints the key cursor's button back (disabled look for a shown but unselectable one) and
    // clears the cursor.
    void ReleaseKeyCursor(CUpdate& painted);
    // A button that shows but may not be chosen: in the hit map, enabled, not selectable.
    bool IsShownUnselectable(int index);
    // Selectable and enabled in the hit map: the only buttons the keyboard may stop on.
    bool IsChoosable(int index);

    IGmHost* m_host;
    IGraphic* m_pGrpDraw = nullptr;
    IGraphic* m_pGrpCur = nullptr;
    IGraphic* m_sharedBtnGrp = nullptr;
    ISound* m_se[kSeSlots] = {};
    std::vector<std::unique_ptr<CBtn>> m_buttons;
    CSelIdx m_selIdx;
    bool m_keyMode = false;
    POINT m_lastPos{0, 0};
    // Keys PollInput saw held: up, left, right, down, Enter.
    bool m_heldUp = false, m_heldLeft = false, m_heldRight = false, m_heldDown = false, m_heldEnter = false;
    uint8_t m_hover = kNone;
    uint8_t m_pressed = kNone;
    uint8_t m_result = kNone;
    uint8_t m_active = 0;
    uint8_t m_paused = 0;
};

}  // namespace kuv
