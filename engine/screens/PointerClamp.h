// A drag that leaves the window still reports the pointer, at positions outside the window's
// surface (negative, or past its width and height). The screens take such a position at the
// window's nearest edge before they hit-test it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/screens/GmHost.h"
#include "platform/WinCompat.h"

namespace kuv {

inline POINT ClampToWindow(IGmHost& host, int32_t x, int32_t y)
{
    int32_t width = 0;
    int32_t height = 0;
    host.GetWindowSize(width, height);
    return POINT{std::clamp(x, 0, std::max(width - 1, 0)), std::clamp(y, 0, std::max(height - 1, 0))};
}

}  // namespace kuv
