/*
 * Pure arithmetic on the settings the caller passes in; the 64-bit product keeps long times from
 * overflowing before the division.
 */
#include "engine/effect/EffectTime.h"

#include <algorithm>

namespace kuv {

int32_t ScaleEffectTime(int32_t time, const EFFECT_TIME_RULE& rule)
{
    if (rule.skipping || time <= 0) return 0;
    if (!rule.scaling) return time;
    const int64_t speed = std::clamp<int32_t>(rule.effectSpeed, 0, 255);
    if (rule.noUseEffect || speed == 0) return 0;
    return static_cast<int32_t>(time * speed / 255);
}

}  // namespace kuv
