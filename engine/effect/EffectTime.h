// The effect time rule: how long a transition asked for t milliseconds really runs. Every effect
// applies it to each of its own times, once; callers pass times unscaled.
#pragma once

#include <cstdint>

namespace kuv {

// The application's state that the rule reads, taken when the effect is called.
struct EFFECT_TIME_RULE {
    bool skipping = false;       // the application is skipping: no time at all
    bool scaling = true;         // the effect-scaling switch; off: times are used as given
    bool noUseEffect = false;    // setting no_use_effect (only with scaling on)
    int32_t effectSpeed = 255;   // setting effect_speed, 0-255 (only with scaling on)
};

// 0 while skipping; t with scaling off; with scaling on 0 when effects are off or the speed is 0,
// else t x speed / 255 (integer division). A negative t counts as 0; a speed outside 0-255 is
// held to that range.
int32_t ScaleEffectTime(int32_t time, const EFFECT_TIME_RULE& rule);

}  // namespace kuv
