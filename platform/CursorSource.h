// What the input object needs of the game window: where the pointer is, in client coordinates.
#pragma once

#include "platform/WinCompat.h"

namespace plat {

class ICursorSource {
public:
    virtual ~ICursorSource() = default;
    // False when the position cannot be had (no window on screen, the system refuses).
    virtual bool GetCursorClientPos(POINT& point) = 0;
};

}  // namespace plat
