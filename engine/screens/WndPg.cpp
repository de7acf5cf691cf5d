/*
 * The page holds the three colour channels, the transparency and the frame type as plain ints
 * while it is open. OnInitDialog unpacks them from m_data.color, the slider and radio handlers
 * change them, and OnOK packs them back into bytes. State() derives the whole display from them,
 * blending the swatch over the dialog's face colour, which it asks of the host.
 */
#include "engine/screens/WndPg.h"

#include <algorithm>

#include "engine/screens/PageCtl.h"

namespace kuv {

namespace {

using plat::PageCtlKind;

constexpr int kGroupBack = 9101;
constexpr int kGroupFrame = 9102;
constexpr int kLabelRed = 9103;
constexpr int kLabelGreen = 9104;
constexpr int kLabelBlue = 9105;
constexpr int kLabelTrans = 9106;

constexpr int kColourMax = 255;
constexpr int kSliderPage = 31;

// This relies on the radio ids being consecutive and in type order: type 0 is 1232 and type 3 is
// 1235, kRadioNone. OnCheck does the reverse.
int FrameRadio(int frameType)
{
    return CWndPg::kRadioTypeA + frameType;
}

// For a colour 0x00RRGGBB, shifts 16, 8 and 0 pick red, green and blue: 0x00D4D0C8 with shift 16
// gives 0xD4, or 212.
int Channel(uint32_t colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}

// Keeping positions within 0 to 255 is what lets State() and OnOK cast them to uint8_t without
// loss; 300 becomes 255 instead of wrapping to 44.
int ClampColour(int pos)
{
    return std::clamp(pos, 0, kColourMax);
}

}  // namespace

CWndPg::CWndPg(const WNDPG_DATA& data) : m_data(data) {}

std::string CWndPg::Caption() const
{
    return "ウィンドウ";
}

std::vector<plat::PageCtlDef> CWndPg::Controls() const
{
    return {
        PageCtl(kGroupBack, PageCtlKind::Group, 8, 8, 404, 200, "ウィンドウ背景"),
        PageCtl(kLabelRed, PageCtlKind::Label, 20, 34, 56, 20, "R"),
        PageCtl(kSliderRed, PageCtlKind::Slider, 80, 30, 236, 28, "R"),
        PageCtl(kLabelGreen, PageCtlKind::Label, 20, 70, 56, 20, "G"),
        PageCtl(kSliderGreen, PageCtlKind::Slider, 80, 66, 236, 28, "G"),
        PageCtl(kLabelBlue, PageCtlKind::Label, 20, 106, 56, 20, "B"),
        PageCtl(kSliderBlue, PageCtlKind::Slider, 80, 102, 236, 28, "B"),
        PageCtl(kLabelTrans, PageCtlKind::Label, 20, 142, 56, 20, "透明度"),
        PageCtl(kSliderTrans, PageCtlKind::Slider, 80, 138, 236, 28, "透明度"),
        PageCtl(kSwatch, PageCtlKind::Swatch, 328, 30, 72, 100),
        PageCtl(kButtonDefault, PageCtlKind::Button, 328, 172, 72, 26, "初期値"),
        PageCtl(kGroupFrame, PageCtlKind::Group, 8, 216, 404, 136, "ウィンドウ枠"),
        PageCtl(kRadioTypeA, PageCtlKind::Radio, 20, 240, 120, 22, "タイプＡ"),
        PageCtl(kRadioTypeB, PageCtlKind::Radio, 20, 266, 120, 22, "タイプＢ"),
        PageCtl(kRadioTypeC, PageCtlKind::Radio, 20, 292, 120, 22, "タイプＣ"),
        PageCtl(kRadioNone, PageCtlKind::Radio, 20, 318, 120, 22, "なし"),
        PageCtl(kFrameStatic, PageCtlKind::Label, 160, 240, 240, 100),
    };
}

// The frame type is left out on purpose of the four values: OnInitDialog limits it separately, and
// after OnButton the checked radio stays, so OnOK stores that type.
void CWndPg::LoadControls(const MESWND_COLOR& color)
{
    m_red = color.red;
    m_green = color.green;
    m_blue = color.blue;
    m_trans = color.trans;
}

void CWndPg::OnInitDialog(plat::IPropPageHost& host)
{
    m_host = &host;
    LoadControls(m_data.color);
    // A frame type the window does not have is shown, and so saved, as "なし".
    m_frameType = std::min<int>(m_data.color.no, kFrameTypeMax);
}

std::vector<plat::PageCtlState> CWndPg::State() const
{
    std::vector<plat::PageCtlState> states = {
        RangeState(kSliderRed, 0, kColourMax, kSliderPage, m_red),
        RangeState(kSliderGreen, 0, kColourMax, kSliderPage, m_green),
        RangeState(kSliderBlue, 0, kColourMax, kSliderPage, m_blue),
        RangeState(kSliderTrans, 0, kColourMax, kSliderPage, m_trans),
    };
    plat::PageCtlState swatch = CtlState(kSwatch);
    // Before OnInitDialog there is no host to ask, and the swatch is blended over black.
    const uint32_t face = m_host != nullptr ? m_host->FaceColour() : 0;
    swatch.colour = SwatchColour(face, static_cast<uint8_t>(m_red), static_cast<uint8_t>(m_green),
                                 static_cast<uint8_t>(m_blue), static_cast<uint8_t>(m_trans));
    states.push_back(swatch);

    // The frame controls exist for the frame types but are not offered.
    for (int id : {kGroupFrame, static_cast<int>(kFrameStatic)}) {
        plat::PageCtlState hidden = CtlState(id, false);
        hidden.visible = false;
        states.push_back(hidden);
    }
    for (int type = 0; type <= kFrameTypeMax; ++type) {
        // The radios carry their checked state even while hidden, so the state agrees with the
        // type OnOK will store; type 2 checks id 1234.
        plat::PageCtlState radio = CheckState(FrameRadio(type), type == m_frameType, false);
        radio.visible = false;
        states.push_back(radio);
    }
    return states;
}

void CWndPg::OnSlider(int id, int pos)
{
    switch (id) {
    case kSliderRed: m_red = ClampColour(pos); break;
    case kSliderGreen: m_green = ClampColour(pos); break;
    case kSliderBlue: m_blue = ClampColour(pos); break;
    case kSliderTrans: m_trans = ClampColour(pos); break;
    default: break;
    }
}

void CWndPg::OnCheck(int id, bool checked)
{
    // Unchecking is ignored, since the radio that gets checked instead names the new type: id 1234
    // gives 2.
    if (checked && id >= kRadioTypeA && id <= kRadioNone) m_frameType = id - kRadioTypeA;
}

void CWndPg::OnButton(int id)
{
    if (id != kButtonDefault) return;
    m_data.color = m_data.defaultColor;
    // Reloading the members makes the sliders and the swatch show the restored colour at the next
    // State().
    LoadControls(m_data.color);
}

void CWndPg::OnOK()
{
    m_data.color.red = static_cast<uint8_t>(m_red);
    m_data.color.green = static_cast<uint8_t>(m_green);
    m_data.color.blue = static_cast<uint8_t>(m_blue);
    m_data.color.trans = static_cast<uint8_t>(m_trans);
    m_data.color.no = static_cast<uint8_t>(m_frameType);
}

// The two weights add up to 256, so each channel stays between background and chosen value.
// Background 200 and chosen 100 at transparency 128 give (200 x 128 + 100 x 128) / 256 = 150. At
// 255 the background keeps a weight of 1: white over black gives 65025 / 256, rounded down to 254.
uint32_t CWndPg::SwatchColour(uint32_t background, uint8_t red, uint8_t green, uint8_t blue, uint8_t trans)
{
    // bg x (256 - trans) + chosen x trans is never negative, so the division rounds down.
    auto mix = [trans](int back, int chosen) { return (back * (256 - trans) + chosen * trans) / 256; };
    return Rgb(mix(Channel(background, 16), red), mix(Channel(background, 8), green),
               mix(Channel(background, 0), blue));
}

}  // namespace kuv
