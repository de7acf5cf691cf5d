// A drag that leaves the window still reports the pointer, at positions outside the window's
// surface (negative, or past its width and height). The screens take such a position at the
// window's nearest edge before they hit-test it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/screens/GmBase.h"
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

// A screen whose pointer positions are taken at the window's nearest edge before the screen
// base hit-tests them.
class CGmClampedPointer : public CGmBase {
public:
    using CGmBase::CGmBase;

    bool OnMouseMove(uint32_t flags, int32_t x, int32_t y) override
    {
        const POINT p = ClampToWindow(*m_host, x, y);
        return CGmBase::OnMouseMove(flags, p.x, p.y);
    }
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override
    {
        const POINT p = ClampToWindow(*m_host, x, y);
        return CGmBase::OnLButtonDown(flags, p.x, p.y);
    }
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override
    {
        const POINT p = ClampToWindow(*m_host, x, y);
        return CGmBase::OnLButtonUp(flags, p.x, p.y);
    }
};

}  // namespace kuv
