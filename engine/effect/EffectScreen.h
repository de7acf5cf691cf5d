// IEffectScreen: what a running transition needs of the window and the player. Transitions draw
// frame after frame without dispatching window events, so they show their pictures, read the
// held keys and wait through this one interface. The application gives them its window's
// implementation; tests give them a recording fake. The effect clock is org::g_GlobalTimer.
#pragma once

#include <cstdint>

#include "platform/WinCompat.h"

namespace kuv {

class IEffectScreen {
public:
    virtual ~IEffectScreen() = default;

    // Shows the rectangles of a picture (32-bit pixels blue, green, red, unused; rows top-down,
    // pitch bytes apart; width x height pixels) on the window, the picture's pixel (x, y) at the
    // window's (x + dx, y + dy), and paints them before returning. The rectangles lie inside the
    // picture (the caller clips them); the window clips to itself. Window pixels outside them keep
    // what they show.
    virtual void Present(const uint8_t* bits, int32_t width, int32_t height, int32_t pitch, const RECT* rects,
                         int32_t count, int32_t dx, int32_t dy) = 0;
    // Held state at the moment of the call (the skip test polls them once per frame).
    virtual bool IsCtrlDown() = 0;
    virtual bool IsLeftButtonDown() = 0;
    // Drops the mouse-button presses and releases the player made while the effect ran, so the
    // click that cut it short does not reach the game afterwards.
    virtual void DiscardPendingClicks() = 0;
    // Waits about ms milliseconds (0: gives up the time slice). The window stays live meanwhile:
    // it paints and takes a close request, while the game still sees no input.
    virtual void Sleep(uint32_t ms) = 0;
    // True once the window is going away (the player's close was granted during the effect, or
    // there is no window): the running effect ends at once with its final picture, as when
    // skipped, so that control gets back to the frame loop and the program can end.
    virtual bool IsClosing() { return false; }
};

}  // namespace kuv
