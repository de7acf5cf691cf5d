// CWindowEffectScreen: the game window as a running transition sees it. It lives for one effect:
// construction holds input and timers back from the game, destruction gives them back with the
// input that arrived meanwhile dropped. Its waits pump the window in short slices, so a long
// effect neither freezes the window nor keeps a close request from being answered.
#pragma once

#include <vector>

#include "engine/effect/EffectScreen.h"
#include "platform/GameWindow.h"

namespace kuv {

class CWindowEffectScreen : public IEffectScreen {
public:
    explicit CWindowEffectScreen(plat::IGameWindow* window);
    ~CWindowEffectScreen() override;
    CWindowEffectScreen(const CWindowEffectScreen&) = delete;
    CWindowEffectScreen& operator=(const CWindowEffectScreen&) = delete;

    void Present(const uint8_t* bits, int32_t width, int32_t height, int32_t pitch, const RECT* rects, int32_t count,
                 int32_t dx, int32_t dy) override;
    bool IsCtrlDown() override;
    bool IsLeftButtonDown() override;
    void DiscardPendingClicks() override;
    void Sleep(uint32_t ms) override;
    bool IsClosing() override;

private:
    void Poll();

    plat::IGameWindow* m_window;
    bool m_ctrl = false;
    bool m_left = false;
    // A picture shown at an offset is shifted into this copy first: the window copies rectangles
    // in place.
    std::vector<uint8_t> m_shifted;
};

}  // namespace kuv
