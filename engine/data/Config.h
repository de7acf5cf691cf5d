// The player's settings (the settings block of the application) and their file "config.inf".
#pragma once

#include <cstdint>

#include "engine/TextStyle.h"
#include "foundation/Color3.h"

namespace kuv {

// The message window's colour record: colour, opacity and frame number.
struct MESWND_COLOR {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t trans = 25;
    uint8_t no = 3;
};

// One sound channel: switched on (forced to whether sound works), muted, volume 0-499.
struct SOUND_CHANNEL_SETTING {
    uint8_t use = 0;
    uint8_t mute = 0;
    int32_t volume = 249;
};

enum SoundChannelIndex { SND_CH_ALL = 0, SND_CH_BGM = 1, SND_CH_SE = 2, SND_CH_VOICE = 3, SND_CH_COUNT = 4 };

// Ranges a loaded file is clamped to. Volumes are what the sound page offers; text sizes and
// spacings are bounded so a hand-edited file cannot ask for absurd glyph sizes.
constexpr int32_t kVolumeMax = 499;
constexpr int32_t kTextSizeMax = 256;
constexpr int32_t kSpacingLimit = 256;
constexpr int32_t kWeightMax = 1000;

struct KUV_CONFIG {
    MESWND_COLOR mesWnd;
    MESWND_COLOR mesWndDefault;   // the construction values, offered by the window page
    uint8_t messageSpeed = 63;
    uint8_t messageNoWait = 0;
    uint8_t autoSpeed = 63;
    COLOR3 otherCharaColor{182, 182, 182};
    uint8_t autoNoWait = 0;
    uint8_t noCharaColor = 0;
    TEXTSTYLE textStyle = GetDefaultFont();
    SOUND_CHANNEL_SETTING sound[SND_CH_COUNT];
    uint8_t playSeQsave = 1;
    uint8_t clickStopVoice = 1;
    uint8_t voiceCloseMessageWindow = 0;
    uint8_t skipPlayVoice = 1;
    uint8_t variant[10] = {0, 1, 1, 1, 1, 1, 1, 1, 0, 0};   // kept in the system save, not here
    uint8_t effectSpeed = 255;
    uint8_t noUseEffect = 0;
    uint8_t effectScaling = 1;
    int32_t skipMode = 1;          // 0 skips all text, 1 only text already read
    uint8_t dlgEnd = 1;
    uint8_t dlgReturnTitle = 1;
    uint8_t dlgSave = 1;
    uint8_t dlgLoad = 1;
    uint8_t dlgQuickSave = 0;
    uint8_t dlgQuickLoad = 0;
    int32_t movieQuality = 1;      // 0 low, 1 medium, 2 high
    int32_t movieProc = 1;         // 0 the built-in movie library, 1 the alternative one
    uint8_t movieNoPlay = 0;
    uint8_t nonactivePlayGame = 0;
    uint8_t nonactivePlaySound = 0;
    uint8_t fullscreen = 0;
    int32_t windowX = 0;
    int32_t windowY = 0;
    uint8_t setWindowPos = 0;
};

// Reads the settings; a missing key leaves its field as it was. False only when the file cannot
// be opened (the block then keeps what it had).
bool LoadConfig(KUV_CONFIG& config, const char* name = "config.inf");

// Writes every key in the fixed order to a new file that replaces the old one at once; false when
// it could not be written (the old file is then left as it was).
bool SaveConfig(const KUV_CONFIG& config, const char* name = "config.inf");

}  // namespace kuv
