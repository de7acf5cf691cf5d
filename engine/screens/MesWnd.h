// CMesWnd: the message window. It shows the current message in a frame at the bottom of the game
// screen: an optional speaker name in the first row and the body below it, revealed left to
// right, row by row, at the player's speed; and nine image buttons (skip, auto, voice replay,
// settings, save, load, quick save, quick load, close). It slides in and out of view.
//
// It is a screen (CGmBase: hit map, button states, input handlers) and a second-generation
// sprite controller (ver2::CSpriteCtrl), which holds its images and draws it:
//   image 0  the frame "メッセウィンドウ.png" (cell "01"), entry 0
//   image 2  the text layer, the frame's size; entries 2-6, one per text row
//   images 3-11  the buttons, entries 7-15, each with the cells "NML", "ONC", "CLK", "DBL"
// The positions of all pieces come from the images' cell files. The buttons exist only in the
// hit map (mask "メッセマスク.bmp", values 0-8) and as sprites; no sound effects are loaded.
//
// The main window owns the one instance, builds it (SetMesWnd), gives it text, calls
// UpdateReveal every frame and routes mouse input to it; the application draws it (DrawTo).
// It reaches the application only through its IGmHost. Main thread only.
#pragma once

#include <cstdint>

#include "engine/TextStyle.h"
#include "engine/data/Config.h"
#include "engine/graphics/SpriteCtrl2.h"
#include "engine/screens/GmBase.h"
#include "foundation/String.h"

namespace kuv {

class CGrpCtrl;

// Message-window buttons (hit-map indices).
enum : int {
    MESBTN_SKIP = 0,
    MESBTN_AUTO = 1,
    MESBTN_VOICE = 2,
    MESBTN_CONFIG = 3,
    MESBTN_SAVE = 4,
    MESBTN_LOAD = 5,
    MESBTN_QSAVE = 6,
    MESBTN_QLOAD = 7,
    MESBTN_CLOSE = 8,
    MESBTN_COUNT = 9,
};

// Reveal states.
enum : uint8_t {
    REVEAL_NONE = 0,
    REVEAL_RUNNING = 1,
    REVEAL_DONE = 2,
};

class CMesWnd : public CGmBase, public ver2::CSpriteCtrl {
public:
    static constexpr int32_t kFrameImage = 0;
    static constexpr int32_t kTextImage = 2;
    static constexpr int32_t kFirstTextEntry = 2;
    static constexpr int32_t kLastTextEntry = 6;
    // Left and top margin of the text inside the frame.
    static constexpr int32_t kTextMargin = 16;
    // Text height of the speaker name.
    static constexpr int32_t kNameHeight = 28;

    // host: null for the program's host; pool: null for g_GrpCtrl. Both must outlive the window.
    explicit CMesWnd(IGmHost* host = nullptr, CGrpCtrl* pool = nullptr);
    ~CMesWnd() override;

    // Builds the window from the fixed images, cells and mask. The four arguments are accepted
    // and not used. False at the first missing image, cell, mask or layer.
    bool SetMesWnd(int32_t x, int32_t y, const char* windowFile, const char* buttonFile);

    // Clears the window and draws text (null: the stored text again) at the reveal speed (0:
    // all at once). A new text sets WAIT_TEXT while it is being revealed and clears it when it
    // is shown at once. False without a text layer.
    bool SetText(const char* text, int32_t speed);
    // One frame of the reveal.
    void UpdateReveal();
    // Shows the whole text at once.
    void FinishReveal();
    // Empties the text layer and forgets the stored text; false without a text layer.
    bool ClearText();
    // Opens the window and slides it into view over durationMs.
    bool Show(int32_t durationMs);
    // Slides it out, clears the text (ending a reveal and its WAIT_TEXT) and closes it.
    bool Hide(int32_t durationMs);
    // The slide itself, also the player's hide and show; only while open and when the shown
    // state changes. Runs synchronously.
    void SlideWindow(bool show, int32_t durationMs);
    // Recolours the frame: colour bytes from the record, the fourth byte the frame's opacity.
    void SetWindowColor(const MESWND_COLOR* color);
    // Draws the window into target within clip, while open and shown.
    void DrawTo(const RECT& clip, IGraphic* target);

    // The reveal speed the next SetText(null) uses (the main window's mode setter).
    void SetSpeed(int32_t speed) { m_speed = speed; }
    int32_t GetSpeed() const { return m_speed; }
    bool IsOpen() const { return m_open != 0; }
    bool IsShown() const { return m_shown != 0; }
    uint8_t GetRevealState() const { return m_revealState; }
    uint32_t GetRevealed() const { return m_revealed; }
    const TEXTSTYLE& GetTextStyle() const { return m_textStyle; }
    const org::CString& GetText() const { return m_text; }
    const RECT& GetTextRect() const { return m_textRect; }
    const RECT& GetTextExtent() const { return m_textExtent; }
    const MESWND_COLOR& GetWindowColor() const { return m_color; }

    // ---- CGmBase ----
    // The press is "taken" when it lies on a button of the mask, so it is no click on the text.
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    // Nothing while the window is out of view.
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override;
    void OnSelect(int index) override;
    // Sets the button's sprite from the state's cell; the skip button shows "CLK" while
    // skipping and the auto button while auto mode is on. The sprite controller reports the
    // area itself, so the rectangle is empty.
    RECT* GetBtnRect(RECT* out, int index, int state) override;
    // Repaints one button in a state (BTN_*) through GetBtnRect.
    void DrawBtn(int index, int state)
    {
        RECT area{0, 0, 0, 0};
        GetBtnRect(&area, index, state);
    }
    bool IsSelectable(int index) override;
    void SetTextStyle(const TEXTSTYLE* style) override;

private:
    bool DrawText(const char* text, int32_t speed);
    // Shows part of the text layer (layer coordinates) through the current row's entry.
    void ShowTextRect(const RECT& r);
    void ApplyWindowColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t opacity);
    void DeleteTextEntries();
    // Moves every entry 0-16 down by dy.
    void MoveEntries(int32_t dy);
    void EndReveal();
    int32_t RowHeight() const;

    RECT m_textRect{0, 0, 0, 0};
    TEXTSTYLE m_textStyle;
    org::CString m_text;
    int32_t m_speed = 0;
    uint8_t m_open = 0;
    uint8_t m_shown = 0;
    uint8_t m_revealState = REVEAL_NONE;
    uint8_t m_textRow = 0;
    int32_t m_revealX = 0;
    int32_t m_revealTop = 0;
    uint32_t m_revealStart = 0;
    uint32_t m_revealed = 0;
    RECT m_textExtent{0, 0, 0, 0};
    MESWND_COLOR m_color;
};

}  // namespace kuv
