// CDrawTh: the context one transition holds for its duration (on its own stack). It takes the
// work image - a clone of the effect's source image, named "Fade out work" - from the image pool,
// shows pictures through the host's screen, reads the effect clock and runs the skip test; its
// end gives the work image back and drops the clicks made while the effect ran.
//
// Skip test (IsSkip, polled once per frame): true whenever Ctrl is down, and always once in
// state 2. State 0 becomes 1 unless Ctrl and the left button are both down; state 1 becomes 2
// when Ctrl or the left button is down. So holding Ctrl ends an effect at once, and a left click
// ends it one poll later (the poll that first sees the button returns false). Once the window is
// closing, every poll says yes.
#pragma once

#include <cstdint>

#include "engine/effect/EffectHost.h"
#include "engine/graphics/Graphic.h"

namespace kuv {

class CDrawTh {
public:
    explicit CDrawTh(const EFFECT_HOST& host);
    virtual ~CDrawTh();
    CDrawTh(const CDrawTh&) = delete;
    CDrawTh& operator=(const CDrawTh&) = delete;

    // False without a source or a screen; false with the log line "CDrawTh::Init(){ m_pWork ==
    // NULL }" when the pool gives no clone. Skip state 0.
    bool Init(IGraphic* source);
    bool IsSkip();
    // The window is going away: loops that wait or draw without the skip test end on it too.
    bool IsClosing() const;
    int GetSkipState() const { return m_skipState; }

    IGraphic* GetWork() const { return m_pWork; }
    // A time of the effect after the host's time rule.
    int32_t Scale(int32_t time) const;
    // The effect clock (org::g_GlobalTimer), milliseconds.
    uint32_t Now() const;
    void Sleep(uint32_t ms) const;

    // Shows the rectangles of the image, each clipped to the image first, at the offset.
    void Present(const IGraphic* image, const RECT* rects, int32_t count, int32_t dx = 0, int32_t dy = 0) const;
    // The whole image at the offset.
    void PresentWhole(const IGraphic* image, int32_t dx = 0, int32_t dy = 0) const;

private:
    EFFECT_HOST m_host;
    IGraphic* m_pWork = nullptr;
    int m_skipState = 0;
};

// progress x scale / time, at most scale, in 64 bits; scale for a time of 0 or less.
inline int64_t EffectProgress(int64_t elapsed, int64_t time, int64_t scale)
{
    if (time <= 0) return scale;
    const int64_t p = elapsed * scale / time;
    return p < scale ? p : scale;
}

// The frame loop of the timed effects. Each pass reads elapsed = now - start; at elapsed 0 nothing
// is drawn; otherwise frame(elapsed) draws and shows a frame and returns true, or returns false
// when its progress value has not changed since the frame it last drew. A pass that draws nothing
// sleeps 1 ms. After a drawn frame the skip test is polled (when the effect is skippable). The
// loop ends after the pass that reaches the total time or the frame the skip test fired on. A
// total of 0 or less draws no frame at all. A closing window ends the loop after any pass, also
// for an effect that cannot be skipped.
template <typename Frame>
void RunEffectFrames(CDrawTh& th, int64_t total, bool skippable, Frame frame)
{
    if (total <= 0) return;
    const uint32_t start = th.Now();
    for (;;) {
        const int64_t elapsed = static_cast<uint32_t>(th.Now() - start);
        if (elapsed != 0 && frame(elapsed)) {
            if (skippable && th.IsSkip()) return;
        } else {
            th.Sleep(1);
        }
        if (elapsed >= total || th.IsClosing()) return;
    }
}

}  // namespace kuv
