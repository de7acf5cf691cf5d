// CSelect: the choice screen. When the script offers a choice, it puts one image button per
// option over the current game picture, each with its caption, lets the player pick one with the
// mouse or the keyboard and reports the chosen option's index; the script control then jumps to
// the label that belongs to it.
//
// It is not on the application's screen list: the script control owns it and drives it from its
// tick with polled input (Update). While it is up it shows itself through a sprite controller of
// its own, pushed onto the application's stack, whose sprite 0 is the background the buttons are
// painted into.
//
// The button image (the "sheet") holds four cells "NML", "ONC", "CLK" and "NML2" (normal, hover,
// pressed, disabled), which lie on the rows y = 0, 56, 112 and 168: a button shows the row of its
// state, the full width of the sheet, 56 pixels high.
//
// Options are numbered 0-254 (a button number is a byte and 255 means none). It reaches the
// application only through its IGmHost. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/Graphic.h"
#include "engine/screens/GmBase.h"
#include "foundation/String.h"

namespace kuv {

class CSpriteCtrl;

// One option's button.
struct SEL_BTN {
    int32_t x = 0;   // screen position of the button
    int32_t y = 0;
    uint8_t enabled = 1;
    org::CString caption;
};

// The parameter block of CSelect::Initialize.
struct SEL_INFO {
    int32_t count = 0;   // options to lay out
};

class CSelect : public CGmBase {
public:
    // Options 0 .. kMaxOptions - 1.
    static constexpr int kMaxOptions = 255;
    // The records and labels grow in steps of this many entries.
    static constexpr int kGrowStep = 8;
    // Height of one state row of the button picture.
    static constexpr int32_t kStateHeight = 56;
    // The hit area leaves out this much on either side of the button.
    static constexpr int32_t kHitInset = 48;
    // The caption's top inside its cell.
    static constexpr int32_t kCaptionTop = 10;
    // Length of the cross-fades in and out, in ms.
    static constexpr int32_t kFadeMs = 250;
    // Button positions beyond this distance from the window are refused, so that no rectangle
    // computed from them can overflow.
    static constexpr int32_t kMaxCoordinate = 1 << 20;
    static constexpr const char* kDefaultSheet = "選択肢";

    // host: null for the program's host. Not owned; must outlive the screen.
    explicit CSelect(IGmHost* host = nullptr);
    // Release, then the records and labels go.
    ~CSelect() override;

    // The button image for the next Start. True.
    bool SetSelGrp(const char* fileName);
    const org::CString& GetSelGrp() const { return m_sheetName; }
    // Replaces option index's record by {x, y, enabled, caption} (null caption: empty). A lead
    // byte left without its trail byte at the end of the caption is dropped. False for an index
    // outside 0-254 or a coordinate beyond +-kMaxCoordinate.
    bool SetSelBtn(int index, int32_t x, int32_t y, const char* caption);
    // False for an index beyond the records or an empty record; otherwise sets its enabled byte.
    bool EnableSelBtn(int index, bool enable);
    // The label jumped to when option index is chosen. False for an index outside 0-254.
    bool SetSelText(int index, const char* label);

    // Length of the record array (set and empty entries).
    int GetSelBtnCount() const { return static_cast<int>(m_records.size()); }
    // Null for an index outside the array or an empty entry.
    const SEL_BTN* GetSelBtn(int index) const;
    int GetSelTextCount() const { return static_cast<int>(m_labels.size()); }
    // The label of option index; null outside the array or outside 0-254.
    const char* GetSelText(int index) const;

    // The choice is on screen and waiting for the player.
    bool IsSelectActive() const { return m_selActive != 0; }
    // The chosen option; 255 until one is chosen.
    uint8_t GetChosen() const { return m_chosen; }
    int32_t GetCount() const { return m_count; }
    IGraphic* GetBackground() const { return m_background; }
    CSpriteCtrl* GetPushedSpriteCtrl() const { return m_pushed; }

    // param: a SEL_INFO. False for null.
    bool Initialize(void* param) override;
    // Takes the choice off the screen: pops the sprite controller with the background, fades to
    // the screen without it, forgets every record and button (the labels stay), resets the base.
    void Release() override;
    // Puts the choice on the screen over the game picture; the player can choose at once. False
    // without a game picture or when the background cannot be made; a missing sheet leaves the
    // choice on screen without buttons.
    bool Start() override;
    // Builds the buttons again over picture (after something changed what lies under the
    // choice), keeping the sprite controller, the state and the hit areas' rule. False for null.
    bool Restart(IGraphic* picture);
    // One frame of polled input; when an option has been chosen the choice stops waiting and
    // GetChosen gives it.
    void Update();
    void ResetResult() { m_selActive = 0; }
    // Index 255 paints nothing; otherwise the base's painting, also reported to the pushed
    // sprite controller so that the window shows it.
    RECT* GetBtnRect(RECT* out, int index, int state) override;

    // Tests drive the screen with a host of their own.
    void SetHostForTesting(IGmHost* host) { m_host = host; }

private:
    // A background of the window's size with the part of picture inside the window; null when
    // it cannot be made.
    IGraphic* MakeBackground(IGraphic* picture);
    // Builds the buttons into the background (the common part of Start and Restart).
    // The number of enabled options made.
    int BuildButtons();
    // The button picture of one option: for each state, the background under the button, the
    // sheet's cell blended over it and the caption. A cell missing from the sheet or reaching
    // outside it is left blank. Null when the picture cannot be made.
    IGraphic* MakeButtonPicture(const SEL_BTN& record, IGraphic* sheet);
    void DrawCaption(IGraphic* picture, IGraphic* textLayer, const CELL_RECT& cell, const SEL_BTN& record,
                     bool disabled);
    // Gives back what the choice shows (the pushed controller or the background alone).
    void DropBackground();

    std::vector<std::unique_ptr<SEL_BTN>> m_records;
    std::vector<org::CString> m_labels;
    int32_t m_count = 0;
    uint8_t m_chosen = kNone;
    uint8_t m_selActive = 0;
    IGraphic* m_background = nullptr;   // owned by m_pushed once that exists
    IGraphic* m_screenCopy = nullptr;
    CSpriteCtrl* m_pushed = nullptr;
    org::CString m_sheetName;
};

}  // namespace kuv
