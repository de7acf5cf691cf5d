// The text page's speed preview as a function of time: a bar of kSpeedPreviewSteps steps fills
// one step every speed / 4 + 1 ms and, once full, holds for kSpeedPreviewHoldMs before it starts
// again from empty.
#pragma once

#include <cstdint>

namespace kuv {

constexpr int kSpeedPreviewSteps = 27;
constexpr uint32_t kSpeedPreviewHoldMs = 500;

struct SPEED_PREVIEW_STEP {
    int pos = 0;           // the bar's new position
    bool restart = false;  // the bar went back to empty: the preview's start time becomes now
};

// One tick of the preview: speed 0-255, elapsedMs since the preview started, pos the bar's
// position now (0 to kSpeedPreviewSteps).
SPEED_PREVIEW_STEP SpeedPreviewStep(int speed, uint32_t elapsedMs, int pos);

}  // namespace kuv
