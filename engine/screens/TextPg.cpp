/*
 * The page edits copies: OnInitDialog loads the speeds, checks and colours from m_data, the
 * handlers change only the page's members, and OnOK writes them back, so m_data stays as it was
 * until then. State() rebuilds the whole display from those members, and no handler touches a
 * control directly. Colours are held per table entry in m_work, and a list row reaches its entry
 * through m_rowEntry. The timer started in OnInitDialog drives the preview bar through OnTimer
 * until OnDestroy stops it.
 */
#include "engine/screens/TextPg.h"

#include <algorithm>

#include "engine/screens/PageCtl.h"
#include "engine/screens/SpeedPreview.h"

namespace kuv {

namespace {

using plat::PageCtlKind;

// These ids stay local to the file because neither State() nor a handler refers to the group boxes
// and the colour letters.
constexpr int kGroupMessage = 9201;
constexpr int kGroupAuto = 9202;
constexpr int kGroupColour = 9203;
constexpr int kLabelRed = 9204;
constexpr int kLabelGreen = 9205;
constexpr int kLabelBlue = 9206;

// Slider positions run from slow (left) to fast (right): speed = 255 - position.
constexpr int kSpeedFromPos = 255;
// Positions 0 to 254 give speeds 255 down to 1, so the slider cannot produce speed 0.
constexpr int kMessageSliderMin = 0;
constexpr int kMessageSliderMax = 254;
// Starting at 1 also rules out speed 255: the auto slider gives 254 down to 1.
constexpr int kAutoSliderMin = 1;
constexpr int kAutoSliderMax = 254;
constexpr int kColourMax = 255;
constexpr int kSliderPage = 31;

// A message speed of 0 would be position 255, is clamped to 254 and comes back from OnOK as 1; an
// auto speed of 255 lands on position 1 and comes back as 254.
int SpeedSliderPos(uint8_t speed, int min, int max)
{
    return std::clamp(kSpeedFromPos - speed, min, max);
}

}  // namespace

// The page owns its copy, so the caller's struct never changes; the result is read through Data().
CTextPg::CTextPg(const TEXTPG_DATA& data) : m_data(data) {}

std::string CTextPg::Caption() const
{
    return "テキスト";
}

// Only the fixed layout is given here; ranges, positions, list rows and enabled flags come from
// State() under the same ids.
std::vector<plat::PageCtlDef> CTextPg::Controls() const
{
    return {
        PageCtl(kGroupMessage, PageCtlKind::Group, 8, 8, 404, 92, "表示速度"),
        PageCtl(kLabelMessageSlow, PageCtlKind::Label, 20, 32, 40, 20, "遅い"),
        PageCtl(kSliderMessageSpeed, PageCtlKind::Slider, 64, 28, 280, 28),
        PageCtl(kLabelMessageFast, PageCtlKind::Label, 352, 32, 40, 20, "速い"),
        PageCtl(kCheckMessageNoWait, PageCtlKind::Check, 20, 66, 120, 22, "ノーウェイト"),
        PageCtl(kProgressPreview, PageCtlKind::Progress, 148, 68, 252, 16),
        PageCtl(kGroupAuto, PageCtlKind::Group, 8, 106, 404, 84, "Auto速度"),
        PageCtl(kLabelAutoSlow, PageCtlKind::Label, 20, 130, 40, 20, "遅い"),
        PageCtl(kSliderAutoSpeed, PageCtlKind::Slider, 64, 126, 280, 28),
        PageCtl(kLabelAutoFast, PageCtlKind::Label, 352, 130, 40, 20, "速い"),
        PageCtl(kCheckAutoNoWait, PageCtlKind::Check, 20, 162, 120, 22, "ノーウェイト"),
        PageCtl(kGroupColour, PageCtlKind::Group, 8, 196, 404, 158, "文字色"),
        PageCtl(kListChara, PageCtlKind::List, 20, 216, 130, 104),
        PageCtl(kLabelRed, PageCtlKind::Label, 160, 220, 16, 20, "R"),
        PageCtl(kSliderColorRed, PageCtlKind::Slider, 178, 216, 150, 28, "R"),
        PageCtl(kLabelGreen, PageCtlKind::Label, 160, 250, 16, 20, "G"),
        PageCtl(kSliderColorGreen, PageCtlKind::Slider, 178, 246, 150, 28, "G"),
        PageCtl(kLabelBlue, PageCtlKind::Label, 160, 280, 16, 20, "B"),
        PageCtl(kSliderColorBlue, PageCtlKind::Slider, 178, 276, 150, 28, "B"),
        PageCtl(kSwatch, PageCtlKind::Swatch, 336, 216, 64, 56),
        PageCtl(kButtonDefault, PageCtlKind::Button, 336, 278, 64, 26, "初期値"),
        PageCtl(kCheckNoCharaColor, PageCtlKind::Check, 20, 326, 380, 22, "セリフごとの色変更を無効にする"),
    };
}

void CTextPg::OnInitDialog(plat::IPropPageHost& host)
{
    m_host = &host;
    // Entries without a name are copied too, because OnOK writes the whole array back and must
    // leave their colours as they were.
    for (int i = 0; i < kCharaArraySize; ++i) m_work[i] = m_data.chara[i].color;

    // Stored speeds outside what the sliders offer are shown at the nearest end, and so saved.
    m_messagePos = SpeedSliderPos(m_data.messageSpeed, kMessageSliderMin, kMessageSliderMax);
    m_barPos = 0;
    m_messageNoWait = m_data.messageNoWait;
    m_autoPos = SpeedSliderPos(m_data.autoSpeed, kAutoSliderMin, kAutoSliderMax);
    m_autoNoWait = m_data.autoNoWait;

    // Rows keep the entry they show: an entry without a name is not listed, and must not move
    // the later characters onto the wrong colours.
    m_rowEntry.clear();
    // With names at entries 0, 2 and 16 only, rows 0, 1 and 2 map to 0, 2 and 16.
    for (int i = 0; i < kCharaArraySize; ++i)
        if (m_data.chara[i].name.GetStrLength() > 0) m_rowEntry.push_back(i);
    m_selectedRow = m_rowEntry.empty() ? -1 : 0;
    m_noCharaColor = m_data.noCharaColor;

    // If the page is initialised again without OnDestroy, the old timer is stopped first, so that
    // m_timerRunning stands for a single timer.
    if (m_timerRunning) host.StopTimer(kPreviewTimerId);
    m_timerRunning = host.StartTimer(kPreviewTimerId, kPreviewIntervalMs);
    // Without the timer the page goes no further: no preview, the controls as the resource has
    // them and the colour sliders at 0.
    if (!m_timerRunning) return;

    // Going through the handler sets the enabled flag, preview speed and preview mode just as a
    // click would. It has to follow the loading of m_messagePos, from which the speed is computed.
    OnCheck(kCheckMessageNoWait, m_messageNoWait);
    OnCheck(kCheckAutoNoWait, m_autoNoWait);
    ShowSelectedColour();
}

std::vector<plat::PageCtlState> CTextPg::State() const
{
    std::vector<plat::PageCtlState> states = {
        RangeState(kSliderMessageSpeed, kMessageSliderMin, kMessageSliderMax, kSliderPage, m_messagePos,
                   m_messageEnabled),
        CtlState(kLabelMessageSlow, m_messageEnabled),
        CtlState(kLabelMessageFast, m_messageEnabled),
        RangeState(kProgressPreview, 0, kSpeedPreviewSteps, 0, m_barPos, m_messageEnabled),
        CheckState(kCheckMessageNoWait, m_messageNoWait),
        RangeState(kSliderAutoSpeed, kAutoSliderMin, kAutoSliderMax, kSliderPage, m_autoPos, m_autoEnabled),
        CtlState(kLabelAutoSlow, m_autoEnabled),
        CtlState(kLabelAutoFast, m_autoEnabled),
        CheckState(kCheckAutoNoWait, m_autoNoWait),
        RangeState(kSliderColorRed, 0, kColourMax, kSliderPage, m_red),
        RangeState(kSliderColorGreen, 0, kColourMax, kSliderPage, m_green),
        RangeState(kSliderColorBlue, 0, kColourMax, kSliderPage, m_blue),
        CheckState(kCheckNoCharaColor, m_noCharaColor),
    };
    plat::PageCtlState list = CtlState(kListChara);
    // Items are added in m_rowEntry order, so a row index from the list can be used directly as an
    // index into that vector.
    for (int entry : m_rowEntry) list.items.emplace_back(m_data.chara[entry].name.GetBuf());
    if (m_selectedRow >= 0) list.selected.push_back(m_selectedRow);
    states.push_back(list);

    plat::PageCtlState swatch = CtlState(kSwatch);
    // The swatch follows the slider values rather than m_work, so it also changes while no row is
    // selected.
    swatch.colour = Rgb(m_red, m_green, m_blue);
    states.push_back(swatch);
    return states;
}

int CTextPg::SelectedEntry() const
{
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_rowEntry.size())) return -1;
    return m_rowEntry[m_selectedRow];
}

// Without a selected entry the sliders keep the colour they showed last.
void CTextPg::ShowSelectedColour()
{
    const int entry = SelectedEntry();
    if (entry < 0) return;
    m_red = m_work[entry].red;
    m_green = m_work[entry].green;
    m_blue = m_work[entry].blue;
}

// Bar and start time are reset together, since OnTimer passes both the bar position and the time
// elapsed since m_previewStart to SpeedPreviewStep.
void CTextPg::RestartPreview()
{
    m_barPos = 0;
    m_previewStart = m_host != nullptr ? m_host->NowMs() : 0;
}

void CTextPg::OnSlider(int id, int pos)
{
    switch (id) {
    case kSliderMessageSpeed:
        m_messagePos = std::clamp(pos, kMessageSliderMin, kMessageSliderMax);
        // Position 200 previews speed 55. The restart keeps progress made at the old speed from
        // carrying over.
        m_previewSpeed = kSpeedFromPos - m_messagePos;
        RestartPreview();
        m_mode = kPreviewMessage;
        break;
    case kSliderAutoSpeed:
        m_autoPos = std::clamp(pos, kAutoSliderMin, kAutoSliderMax);
        // This replaces the speed of the message preview, but the bar does not run on it: OnTimer
        // holds the bar at 0 in every mode except kPreviewMessage.
        m_previewSpeed = kSpeedFromPos - m_autoPos;
        m_mode = kPreviewAuto;
        break;
    case kSliderColorRed:
    case kSliderColorGreen:
    case kSliderColorBlue: {
        const int value = std::clamp(pos, 0, kColourMax);
        if (id == kSliderColorRed) m_red = value;
        if (id == kSliderColorGreen) m_green = value;
        if (id == kSliderColorBlue) m_blue = value;
        // The colour goes into m_work at once, so it survives a change of row; m_data gets it only
        // in OnOK. With no row selected just the sliders and the swatch move.
        const int entry = SelectedEntry();
        if (entry >= 0)
            m_work[entry].Set(static_cast<uint8_t>(m_red), static_cast<uint8_t>(m_green),
                              static_cast<uint8_t>(m_blue));
        m_mode = kPreviewColor;
        break;
    }
    default: break;
    }
}

void CTextPg::OnCheck(int id, bool checked)
{
    switch (id) {
    case kCheckMessageNoWait:
        m_messageNoWait = checked;
        m_messageEnabled = !checked;
        RestartPreview();
        // No-wait leaves nothing to preview, and kPreviewNone makes OnTimer keep the bar empty. On
        // clearing the check the speed is computed anew, because the auto slider may have
        // overwritten m_previewSpeed.
        if (checked) {
            m_mode = kPreviewNone;
        } else {
            m_previewSpeed = kSpeedFromPos - m_messagePos;
            m_mode = kPreviewMessage;
        }
        break;
    case kCheckAutoNoWait:
        m_autoNoWait = checked;
        m_autoEnabled = !checked;
        break;
    case kCheckNoCharaColor: m_noCharaColor = checked; break;
    default: break;
    }
}

void CTextPg::OnButton(int id)
{
    if (id != kButtonDefault) return;
    const int entry = SelectedEntry();
    if (entry < 0) return;
    // Only the selected entry is reset, and only in the working colours.
    m_work[entry] = m_data.chara[entry].defaultColor;
    ShowSelectedColour();
}

void CTextPg::OnSelect(int id, const std::vector<int>& selected)
{
    if (id != kListChara) return;
    const int row = selected.empty() ? -1 : selected.front();
    // The first selected index counts; an empty selection or a row outside the list becomes -1,
    // which SelectedEntry() reports as no entry.
    m_selectedRow = row >= 0 && row < static_cast<int>(m_rowEntry.size()) ? row : -1;
    ShowSelectedColour();
}

void CTextPg::OnTimer(int timerId)
{
    if (timerId != kPreviewTimerId || m_host == nullptr) return;
    const int focus = m_host->FocusId();
    // The bar runs only while the focus is on the message slider or its check; anywhere else it
    // falls back to 0 on the next tick.
    const bool previewFocused = focus == kSliderMessageSpeed || focus == kCheckMessageNoWait;
    if (!previewFocused || m_mode != kPreviewMessage) {
        m_barPos = 0;
        return;
    }
    const uint32_t now = m_host->NowMs();
    // Both times are unsigned 32-bit values, so the difference stays right when the clock wraps:
    // start 0xFFFFFFF0 and now 0x10 give 32 ms.
    const SPEED_PREVIEW_STEP step = SpeedPreviewStep(m_previewSpeed, now - m_previewStart, m_barPos);
    m_barPos = step.pos;
    if (step.restart) m_previewStart = now;
}

// OnInitDialog must have run before, or the initial values of m_work would overwrite the stored
// colours. The clamped positions keep both speeds within 1 to 255, so the casts lose nothing.
void CTextPg::OnOK()
{
    m_data.messageSpeed = static_cast<uint8_t>(kSpeedFromPos - m_messagePos);
    m_data.autoSpeed = static_cast<uint8_t>(kSpeedFromPos - m_autoPos);
    m_data.messageNoWait = m_messageNoWait;
    m_data.autoNoWait = m_autoNoWait;
    for (int i = 0; i < kCharaArraySize; ++i) m_data.chara[i].color = m_work[i];
    m_data.noCharaColor = m_noCharaColor;
}

void CTextPg::OnDestroy()
{
    if (m_timerRunning && m_host != nullptr) m_host->StopTimer(kPreviewTimerId);
    // Clearing the flag keeps a second call from stopping the timer again.
    m_timerRunning = false;
}

}  // namespace kuv
