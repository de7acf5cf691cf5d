// CTextPg: the settings sheet's text page "テキスト": message speed and auto speed (with a bar that
// previews the message speed), and the text colour of every character and of the other speakers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Color3.h"
#include "foundation/String.h"
#include "platform/PropSheet.h"

namespace kuv {

// One row of the colour list: a character of the table, or the other speakers.
struct CHARA_COLOR_ENTRY {
    org::CString name;   // empty: no entry (not listed)
    COLOR3 color;        // current colour, written back on OK
    COLOR3 defaultColor; // what "初期値" restores (the colour as read from the character table)
};

// Room for the 16 characters the command copies plus the entry of the other speakers.
constexpr int kCharaArrayCharacters = 16;
constexpr int kCharaArraySize = kCharaArrayCharacters + 1;
using CHARA_ARRAY = std::array<CHARA_COLOR_ENTRY, kCharaArraySize>;

struct TEXTPG_DATA {
    uint8_t messageSpeed = 0;   // 0 fastest - 255 slowest
    bool messageNoWait = false;
    uint8_t autoSpeed = 1;      // 1-254 as the slider offers
    bool autoNoWait = false;
    CHARA_ARRAY chara;
    bool noCharaColor = false;
};

class CTextPg : public plat::IPropPage {
public:
    enum ControlId : int {
        kSliderColorRed = 1151,
        kSliderColorGreen = 1152,
        kSliderColorBlue = 1153,
        kButtonDefault = 1161,
        kListChara = 1199,
        kCheckNoCharaColor = 1200,
        kCheckMessageNoWait = 1202,
        kCheckAutoNoWait = 1203,
        kLabelMessageSlow = 1204,
        kLabelMessageFast = 1205,
        kLabelAutoSlow = 1206,
        kLabelAutoFast = 1207,
        kSwatch = 1208,
        kProgressPreview = 1210,
        kSliderMessageSpeed = 1010,
        kSliderAutoSpeed = 1020,
    };
    static constexpr int kPreviewTimerId = 1;
    static constexpr int kPreviewIntervalMs = 20;

    explicit CTextPg(const TEXTPG_DATA& data);

    TEXTPG_DATA& Data() { return m_data; }
    const TEXTPG_DATA& Data() const { return m_data; }

    std::string Caption() const override;
    std::vector<plat::PageCtlDef> Controls() const override;
    void OnInitDialog(plat::IPropPageHost& host) override;
    std::vector<plat::PageCtlState> State() const override;
    void OnSlider(int id, int pos) override;
    void OnCheck(int id, bool checked) override;
    void OnButton(int id) override;
    void OnSelect(int id, const std::vector<int>& selected) override;
    void OnTimer(int timerId) override;
    void OnOK() override;
    void OnDestroy() override;

private:
    enum PreviewMode { kPreviewNone = 0, kPreviewMessage = 1, kPreviewAuto = 2, kPreviewColor = 3 };

    int SelectedEntry() const;  // the table entry of the selected row, -1 when none
    void ShowSelectedColour();
    void RestartPreview();

    TEXTPG_DATA m_data;
    plat::IPropPageHost* m_host = nullptr;
    bool m_timerRunning = false;

    std::array<COLOR3, kCharaArraySize> m_work{};  // working colours, one per entry
    std::vector<int> m_rowEntry;                   // list row -> table entry
    int m_selectedRow = -1;

    int m_messagePos = 0, m_autoPos = 1;
    bool m_messageNoWait = false, m_autoNoWait = false, m_noCharaColor = false;
    bool m_messageEnabled = true, m_autoEnabled = true;
    int m_red = 0, m_green = 0, m_blue = 0;
    int m_barPos = 0;

    PreviewMode m_mode = kPreviewNone;
    uint32_t m_previewStart = 0;
    int m_previewSpeed = 0;
};

}  // namespace kuv
