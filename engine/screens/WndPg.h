// CWndPg: the settings sheet's window page "ウィンドウ": the message window's background colour
// and transparency, with a swatch that shows the colour over the dialog background as the
// window would. The frame-type radios exist but stay hidden and disabled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/Config.h"
#include "platform/PropSheet.h"

namespace kuv {

struct WNDPG_DATA {
    MESWND_COLOR color;         // the current message-window colour, written back on OK
    MESWND_COLOR defaultColor;  // what "初期値" restores
};

class CWndPg : public plat::IPropPage {
public:
    enum ControlId : int {
        kSliderTrans = 1231,
        kRadioTypeA = 1232,
        kRadioTypeB = 1233,
        kRadioTypeC = 1234,
        kRadioNone = 1235,
        kSliderRed = 1236,
        kSliderGreen = 1237,
        kSliderBlue = 1238,
        kSwatch = 1239,
        kButtonDefault = 1240,
        kFrameStatic = 1241,
    };
    static constexpr int kFrameTypeMax = 3;  // "なし"

    explicit CWndPg(const WNDPG_DATA& data);

    WNDPG_DATA& Data() { return m_data; }
    const WNDPG_DATA& Data() const { return m_data; }

    std::string Caption() const override;
    std::vector<plat::PageCtlDef> Controls() const override;
    void OnInitDialog(plat::IPropPageHost& host) override;
    std::vector<plat::PageCtlState> State() const override;
    void OnSlider(int id, int pos) override;
    void OnCheck(int id, bool checked) override;
    void OnButton(int id) override;
    void OnOK() override;

    // The swatch colour (0x00RRGGBB): each channel background + trans x (chosen - background) / 256,
    // rounded down, so transparency 0 shows the background and 255 almost the chosen colour.
    static uint32_t SwatchColour(uint32_t background, uint8_t red, uint8_t green, uint8_t blue,
                                 uint8_t trans);

private:
    void LoadControls(const MESWND_COLOR& color);

    WNDPG_DATA m_data;
    plat::IPropPageHost* m_host = nullptr;
    int m_red = 0, m_green = 0, m_blue = 0, m_trans = 0;
    int m_frameType = 0;  // 0-3, the checked radio
};

}  // namespace kuv
