// CGmLogB: the backlog screen. It lists the message history as boxes over a darkened picture of
// the game screen, oldest at the top: the speaker's name (letter-spaced, in the speaker's colour)
// and the message; a message that had a voice carries a voice button, and clicking its box plays
// the voice again. Buttons for top, one step up, one step down, end and close, a scroll bar with
// a draggable thumb, a keyboard cursor line and the wheel move through it; scrolling past the
// newest message closes it.
//
// It is a screen (CGmLog) and a second-generation sprite controller, which holds and draws it:
//   image 0  the darkened game screen with "ログ画面・背景.png" over it; entry 0
//   image 1  the cursor "ログ画面・行選択カーソル.png" (cells NML, CLK); entries 9 and 10
//   image 2  the buttons "ログ画面・ボタン類.PNG" (cells below); entries 2-8 and 11-19
//   image 3  the text layer; entry 1 shows its text area
// Button cells: "TOP_", "END_", "△_", "▽_", "×_", "SB_" with "NML", "ONC", "CLK"; the thumb
// "SP_NML" (its looks lie side by side at x 0, 28, 56 of row 168); "音声_NML" voice buttons.
//
// Content coordinates run from the top of the oldest box (0) down; the view shows 520 of them
// in the text area (8, 40)-(756, 560). It reaches the application only through its IGmHost.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/BuildSettings.h"
#include "engine/TextStyle.h"
#include "engine/graphics/SpriteCtrl2.h"
#include "engine/screens/GmHost.h"
#include "engine/screens/GmLog.h"

namespace kuv {

// One box of the list, in content pixels.
struct tag_LOG_LINE {
    int32_t left = 0;
    int32_t top = 0;
    int32_t reserved = 0;
    int32_t height = 0;
};

class CGmLogB : public CGmLog, public ver2::CSpriteCtrl {
public:
    // The text area on screen.
    static constexpr int32_t kAreaLeft = 8;
    static constexpr int32_t kAreaTop = 40;
    static constexpr int32_t kAreaRight = 756;
    static constexpr int32_t kAreaBottom = 560;
    static constexpr int32_t kViewHeight = kAreaBottom - kAreaTop;
    // A box: padding above and below the text, the name row, the x of the name.
    static constexpr int32_t kBoxPadding = 30;
    static constexpr int32_t kNameRow = 34;
    static constexpr int32_t kNameLeft = 32;
    // One step of the arrows and the wheel; one page.
    static constexpr int32_t kStep = 34;
    static constexpr int32_t kPage = kViewHeight;
    static constexpr int32_t kWheelNotch = 120;
    // The thumb's travel: its top runs from kThumbTop to kThumbTop + kThumbTravel; a pointer
    // maps to positions from kThumbGrip on.
    static constexpr int32_t kThumbTop = 96;
    static constexpr int32_t kThumbTravel = 372;
    static constexpr int32_t kThumbGrip = 120;
    static constexpr int32_t kThumbLookY = 168;
    static constexpr int32_t kThumbLookStep = 28;
    // Held arrows and track: the first repeat, then the next ones (ms).
    static constexpr uint32_t kRepeatFirstMs = 500;
    static constexpr uint32_t kRepeatNextMs = 100;
    static constexpr int32_t kFadeMs = 250;
    // Pointer positions are clamped to the game surface.
    static constexpr int32_t kSurfaceWidth = 800;
    static constexpr int32_t kSurfaceHeight = 600;

    // Hit buttons; a visible line k (counted from the first visible) is kFirstBox + k.
    enum : int { BTN_TOP = 0, BTN_UP = 1, BTN_DOWN = 2, BTN_END = 3, BTN_CLOSE = 4, BTN_TRACK = 5, kFirstBox = 8 };
    // What the left button holds.
    enum : int { PRESS_UP = 1, PRESS_DOWN = 2, PRESS_THUMB = 5, PRESS_TRACK_UP = 6, PRESS_TRACK_DOWN = 7, PRESS_NONE = 8 };
    // Input that is listened to.
    enum : uint8_t { INPUT_MOUSE = 1, INPUT_KEYS = 2 };
    // Voice buttons of visible lines take entries kFirstVoiceEntry .. kLastVoiceEntry.
    static constexpr int32_t kFirstVoiceEntry = 11;
    static constexpr int32_t kLastVoiceEntry = 19;

    static constexpr const char* kBackgroundFile = "ログ画面・背景.png";
    static constexpr const char* kCursorFile = "ログ画面・行選択カーソル.png";
    static constexpr const char* kButtonFile = "ログ画面・ボタン類.PNG";

    // host: null for the program's host. Not owned; must outlive the screen.
    explicit CGmLogB(IGmHost* host = nullptr);
    // Release, then every image goes back to the pool.
    ~CGmLogB() override;

    // ---- CGmBase ----
    // Builds the screen over what the window shows now. False (the screen cannot open) without a
    // history or with an empty one, or when a picture or the text layer cannot be had; the pool
    // tells the player about a picture that did not load. A look (cell) a picture lacks is no
    // reason to stay shut: it is drawn as nothing and written to the log.
    bool Initialize(void* param) override;
    // The history's current entry back to the newest; the lines, images and base state go.
    void Release() override;
    // Cross-fades from the game to the screen; the screen is up. False when the picture for the
    // fade cannot be made.
    bool Start() override;
    bool SwapDrawBuffer(IGraphic* image) override;
    // Cross-fades back to the game and ends; a fade that fails is logged and the screen ends
    // all the same.
    bool End() override;
    bool OnMouseMove(uint32_t flags, int32_t x, int32_t y) override;
    bool OnKeyDown(uint32_t virtualKey, uint32_t repeatCount, uint32_t keyFlags) override;
    bool OnKeyUp(uint32_t virtualKey, uint32_t repeatCount, uint32_t keyFlags) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override;
    bool OnRButtonUp(uint32_t flags, int32_t x, int32_t y) override;
    void OnHeldInputLost() override;
    void MoveCursorByKey(uint32_t virtualKey) override;
    bool Draw(const RECT& clip, IGraphic* target) override;
    void OnTimer() override;
    // While an arrow or the track is held: it repeats on the ticks.
    bool WantsTicks() const override;
    // One step per kWheelNotch of delta (a fast turn may bring several at once; parts of a notch
    // add up); towards the player past the newest line closes the screen.
    bool OnMouseWheel(uint32_t flags, int32_t delta, int32_t x, int32_t y) override;
    void OnSelect(int index) override;
    // Shows a control or a box in a state through the sprites; always an empty rectangle, as the
    // controller reports the area itself.
    RECT* GetBtnRect(RECT* out, int index, int state) override;
    void SetTextStyle(const TEXTSTYLE* style) override;
    bool IsUpdate() override;
    RECT* GetUpdateRect(RECT* out) override;
    void ClearUpdate() override;

    // ---- the list ----
    void DrawLines(int32_t position);
    // False when nothing moved.
    bool ScrollUp(int32_t pixels);
    bool ScrollDown(int32_t pixels);
    // Scrolls to a position (clamped to the content) and redraws.
    void ScrollTo(int32_t position);
    void UpdateScrollBar(int32_t position, int state);
    void CursorUp(int32_t lines);
    void CursorDown(int32_t lines);
    void SetCursor(int32_t line, int state);
    // The position the thumb gives for a pointer at y.
    int32_t ThumbPosition(int32_t y) const;

    int32_t GetLineCount() const { return static_cast<int32_t>(m_lines.size()); }
    const tag_LOG_LINE* GetLine(int32_t line) const;
    int32_t GetFirstVisible() const { return m_first; }
    int32_t GetLastVisible() const { return m_last; }
    int32_t GetCursor() const { return m_cursor; }
    int32_t GetPosition() const { return m_position; }
    int32_t GetContentHeight() const { return m_contentHeight; }
    // The largest position; 0 or less when everything fits into the view.
    int32_t GetMaxPosition() const { return m_contentHeight - kViewHeight; }
    int GetPressedControl() const { return m_pressedControl; }
    uint8_t GetInputFlags() const { return m_inputFlags; }
    const TEXTSTYLE& GetTextStyle() const { return m_textStyle; }
    // The colour a line's text is drawn in.
    COLOR3 ColourOf(const std::string& speaker) const;

private:
    bool BuildBackground();
    // Writes each look the pictures lack to the log; they are drawn as nothing.
    void LogMissingCells() const;
    void BuildLines();
    void FindVisible(int32_t position);
    void DrawLine(int32_t line, int32_t position, bool visible);
    // Places a cell of an image as entry index at (x, y); a missing cell removes the entry.
    bool PlaceCell(int32_t index, int32_t image, const char* cell, int32_t x, int32_t y, bool visible);
    // Redraws lines, scroll bar and cursor at the present position.
    void Refresh(int scrollBarState);
    // Hands what changed to the application and repaints.
    void Repaint();
    void Close();
    bool OverTrack(int32_t x, int32_t y) const;
    // The thumb's top and bottom on screen; false while it is hidden.
    bool ThumbSpan(int32_t& top, int32_t& bottom) const;
    bool KeyFree(uint32_t key) const { return m_heldKey == 0 || m_heldKey == key; }
    void PlayVoice(int32_t line);

    std::vector<LOG_SPEAKER_COLOR> m_colours;
    TEXTSTYLE m_textStyle;
    std::vector<tag_LOG_LINE> m_lines;
    int32_t m_first = 0;
    int32_t m_last = -1;
    int32_t m_cursor = 0;
    int32_t m_position = 0;
    int32_t m_contentHeight = 0;
    int m_pressedControl = PRESS_NONE;
    uint32_t m_repeatDue = 0;
    uint32_t m_heldKey = 0;
    uint8_t m_inputFlags = INPUT_MOUSE | INPUT_KEYS;
    int32_t m_wheelRest = 0;
    POINT m_pointer{0, 0};
};

}  // namespace kuv
