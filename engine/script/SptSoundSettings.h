// What the script's sound channels read from the application at each load and play: the
// player's channel settings, whether sound goes on while the window is inactive, the window's
// state, and the effect-speed settings that scale fade times.
#pragma once

#include <cstdint>

namespace kuv {

struct SPT_SOUND_SETTINGS {
    int32_t volume[4] = {499, 499, 499, 499};   // channel 0 master, 1 music, 2 effects, 3 voices
    bool mute[4] = {false, false, false, false};
    bool playWhileInactive = false;
    bool windowActive = true;
    bool windowMinimized = false;
    bool effectScaling = false;   // fades follow effectSpeed / noUseEffect
    bool noUseEffect = false;
    uint8_t effectSpeed = 255;
};

}  // namespace kuv
