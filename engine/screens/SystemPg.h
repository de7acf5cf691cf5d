// CSystemPg: the settings sheet's system page "システム": effect speed, skip mode, the
// confirmation questions, movie playback and what the game does while its window is inactive.
// It edits a copy of the settings' system block and leaves the fields it has no control for as
// they came.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/BuildSettings.h"
#include "engine/data/Config.h"
#include "engine/screens/PageCtlTable.h"
#include "platform/PropSheet.h"

namespace kuv {

// The system block of the settings, effect_speed to set_window_pos, as KUV_CONFIG holds it.
struct SYSTEM_PG_RECORD {
    uint8_t effectSpeed = 255;
    uint8_t noUseEffect = 0;
    uint8_t effectScaling = 1;
    int32_t skipMode = 1;
    uint8_t dlgEnd = 1;
    uint8_t dlgReturnTitle = 1;
    uint8_t dlgSave = 1;
    uint8_t dlgLoad = 1;
    uint8_t dlgQuickSave = 0;
    uint8_t dlgQuickLoad = 0;
    int32_t movieQuality = 1;
    int32_t movieProc = 1;
    uint8_t movieNoPlay = 0;
    uint8_t nonactivePlayGame = 0;
    uint8_t nonactivePlaySound = 0;
    uint8_t fullscreen = 0;
    int32_t windowX = 0;
    int32_t windowY = 0;
    uint8_t setWindowPos = 0;
};

// The block copied out of the settings, and back into them (every field of the block).
SYSTEM_PG_RECORD SystemBlockOf(const KUV_CONFIG& config);
void StoreSystemBlock(const SYSTEM_PG_RECORD& block, KUV_CONFIG& config);

class CSystemPg : public plat::IPropPage {
public:
    enum : int {
        IDC_SPEED_LABEL = 1220, IDC_SPEED_SLIDER = 1013, IDC_SPEED_NORMAL = 1219, IDC_SPEED_FAST = 1218,
        IDC_NO_EFFECT = 1216,
        IDC_SKIP_GROUP = 1240, IDC_SKIP_ALL = 1011, IDC_SKIP_READ = 1012,
        IDC_DLG_GROUP = 1241, IDC_DLG_END = 1132, IDC_DLG_TITLE = 1133, IDC_DLG_SAVE = 1134,
        IDC_DLG_LOAD = 1136, IDC_DLG_QSAVE = 1137, IDC_DLG_QLOAD = 1138,
        IDC_MOVIE_GROUP = 1242, IDC_QUALITY_LABEL = 1221, IDC_METHOD_LABEL = 1222,
        IDC_QUALITY_LOW = 1140, IDC_QUALITY_NORMAL = 1141, IDC_QUALITY_HIGH = 1142,
        IDC_METHOD_0 = 1179, IDC_METHOD_1 = 1180, IDC_NO_MOVIE = 1182,
        IDC_INACTIVE_GAME = 1135, IDC_INACTIVE_SOUND = 1139,
    };

    // The page edits record (the caller's, alive as long as the page). videoEnabled: whether the
    // build plays movies; without, the movie group, check 1182 and radios 1140 and 1179 are
    // disabled.
    explicit CSystemPg(SYSTEM_PG_RECORD& record, bool videoEnabled = IsVideoEnabled());

    std::string Caption() const override;
    std::vector<plat::PageCtlDef> Controls() const override;
    void OnInitDialog(plat::IPropPageHost& host) override;
    std::vector<plat::PageCtlState> State() const override;
    void OnSlider(int id, int pos) override;
    void OnCheck(int id, bool checked) override;
    // Speed = 255 - slider, the checks into their flags, each radio group's checked index (the
    // stored index stays when none is checked).
    void OnOK() override;

private:
    void DeclareControls();
    void OnNoEffect();
    void OnNoMovie();

    SYSTEM_PG_RECORD& m_record;
    bool m_videoEnabled;
    bool m_shown = false;
    CPageCtlTable m_controls;
};

}  // namespace kuv
