/*
 * Works out one tick of the speed preview from its arguments alone, keeping nothing between calls.
 */
#include "engine/screens/SpeedPreview.h"

#include <algorithm>

namespace kuv {

SPEED_PREVIEW_STEP SpeedPreviewStep(int speed, uint32_t elapsedMs, int pos)
{
    // Speed 100 gives 26 ms a step: at 100 ms the bar stands at 3, at 702 ms it is full, and from
    // 1202 ms it restarts.
    const uint32_t stepMs = static_cast<uint32_t>(std::clamp(speed, 0, 255)) / 4 + 1;
    const uint32_t steps = elapsedMs / stepMs;
    SPEED_PREVIEW_STEP result;
    result.pos = pos;
    if (steps == static_cast<uint32_t>(std::max(pos, 0))) return result;
    if (pos < kSpeedPreviewSteps) {
        // A late tick fills the bar no further than its end.
        result.pos = static_cast<int>(std::min<uint32_t>(steps, kSpeedPreviewSteps));
    } else if (elapsedMs >= stepMs * kSpeedPreviewSteps + kSpeedPreviewHoldMs) {
        result.pos = 0;
        result.restart = true;
    }
    return result;
}

}  // namespace kuv
