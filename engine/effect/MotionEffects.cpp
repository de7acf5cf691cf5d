// The effects that move a picture: the cut-in, the shake and the zoom.
#include <algorithm>
#include <limits>

#include "engine/effect/DrawTh.h"
#include "engine/effect/EffectFrames.h"
#include "engine/effect/Effects.h"

namespace kuv {

namespace {

// Moves one picture over another, shakes a picture by presenting it at offsets, or zooms by
// stretching a changing source rectangle over the work image. Coordinates are worked out in 64
// bits and saturated to 32, so extreme positions do not wrap. The cut-in takes its timing from
// RunEffectFrames, while the shake and the zoom run their own clock loops. Once set up, each
// effect finishes by showing its end state, even when its frames were cut short.
int32_t ToInt32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// from + ((progress x (to - from)) >> 10), the shift rounding toward minus infinity.
int32_t CutinPosition(int32_t from, int32_t to, int64_t progress)
{
    const int64_t v = progress * (static_cast<int64_t>(to) - from);
    // Division truncates toward zero, so a negative product is rounded by hand: from 0 to -10 at
    // progress 100 gives v = -1000 and a step of -1, not 0.
    const int64_t shifted = v >= 0 ? v / 1024 : -((-v + 1023) / 1024);
    return ToInt32(from + shifted);
}

// from + (to - from) x u / time, the step truncated toward zero.
int32_t StretchEdge(int32_t from, int32_t to, int64_t u, int64_t time)
{
    // The time must not be 0. From 100 to 50 at u = 333 of 1000 the step is -16, giving 84.
    return ToInt32(from + (static_cast<int64_t>(to) - from) * u / time);
}

// An all-zero rectangle is not taken as empty here but would stretch the result to the origin, so
// place leaves previous out until it holds a real position.
RECT Bounds(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

}  // namespace

bool DrawCutin(const EFFECT_HOST& host, const CUTIN_PARAM& p)
{
    if (p.moving == nullptr) return false;
    CDrawTh th(host);
    if (!th.Init(p.base)) return false;
    IGraphic* work = th.GetWork();
    const int32_t time = th.Scale(p.time);
    const int32_t mw = p.moving->GetWidth();
    const int32_t mh = p.moving->GetHeight();
    bool placed = false;
    RECT previous{0, 0, 0, 0};
    // Puts the base back under the previous place, draws the moving image at the new one and shows
    // the area both cover.
    auto place = [&](int32_t x, int32_t y) {
        if (placed) {
            // The base must go back before the moving image is drawn, or it would erase the part
            // where the old and new places overlap. Source and destination coordinates are equal,
            // so clipping cuts both alike.
            work->Draw(p.base, previous.left, previous.top, mw, mh, previous.left, previous.top, DRAW_COPY);
        }
        work->Draw(p.moving, x, y, mw, mh, 0, 0, DRAW_BLEND);
        const RECT now{x, y, ToInt32(int64_t{x} + mw), ToInt32(int64_t{y} + mh)};
        // A picture 100 wide going from x = 10 to 14 shows columns 10 to 113, which also clears
        // its old left edge from the screen.
        const RECT shown = placed ? Bounds(previous, now) : now;
        th.Present(work, &shown, 1);
        previous = now;
        placed = true;
    };
    int64_t drawn = -1;
    RunEffectFrames(th, time, false, [&](int64_t elapsed) {
        const int64_t progress = EffectProgress(elapsed, time, 1024);
        if (progress == drawn) return false;
        drawn = progress;
        place(CutinPosition(p.x0, p.x1, progress), CutinPosition(p.y0, p.y1, progress));
        return true;
    });
    place(p.x1, p.y1);
    // The caller's base receives the picture only after the last place, which still needs the base
    // without it to restore the previous position.
    p.base->Draw(p.moving, p.x1, p.y1, mw, mh, 0, 0, DRAW_BLEND);
    return true;
}

bool DrawVibration(const EFFECT_HOST& host, const VIBRATION_PARAM& p)
{
    CDrawTh th(host);
    if (!th.Init(p.image)) return false;
    const int64_t time = th.Scale(p.time);
    // A count below 1 has no shaking frames (and 2 x count + 2 could be 0).
    if (p.count >= 1) {
        const int64_t frames = 2 * static_cast<int64_t>(p.count);
        // With a time of 1000 and a count of 4 there are 8 frames with an interval of 100, due at
        // 100, 200 and so on up to 800.
        const int64_t interval = time / (frames + 2);
        const uint32_t start = th.Now();
        for (int64_t k = 0; k < frames; ++k) {
            if (th.IsSkip()) break;
            // Due times count from the common start, so a late frame does not push back the ones
            // after it.
            const int64_t due = (k + 1) * interval;
            while (static_cast<uint32_t>(th.Now() - start) < due && !th.IsClosing()) th.Sleep(1);
            if (th.IsClosing()) break;
            const bool second = (k & 1) == 0;   // x2, y2 first
            th.PresentWhole(p.image, second ? p.x2 : p.x1, second ? p.y2 : p.y1);
        }
    }
    th.PresentWhole(p.image);
    return true;
}

bool DrawStretch(const EFFECT_HOST& host, const STRETCH_PARAM& p)
{
    CDrawTh th(host);
    if (!th.Init(p.image)) return false;
    IGraphic* work = th.GetWork();
    // Only the work image is resized; a width or height of 0 or less keeps its present size.
    if (p.width > 0 && p.height > 0 && (p.width != work->GetWidth() || p.height != work->GetHeight()) &&
        !work->Resize(p.width, p.height)) {
        return false;
    }
    const int64_t time = th.Scale(p.time);
    auto show = [&](const RECT& source) {
        StretchFrame(ViewOf(work), ViewOf(p.image), source);
        th.PresentWhole(work);
    };
    if (time > 0) {
        const uint32_t start = th.Now();
        // The first frame is drawn at once, and u stays below time: with a time of 500 it runs
        // from 1 to at most 499, leaving the exact end rectangle to the last show. Only closing
        // the window ends this loop early, as IsSkip is not asked.
        for (int64_t elapsed = 0; time - elapsed > 1 && !th.IsClosing();
             elapsed = static_cast<uint32_t>(th.Now() - start)) {
            const int64_t u = elapsed + 1;
            show(RECT{StretchEdge(p.start.left, p.end.left, u, time), StretchEdge(p.start.top, p.end.top, u, time),
                      StretchEdge(p.start.right, p.end.right, u, time),
                      StretchEdge(p.start.bottom, p.end.bottom, u, time)});
        }
    }
    show(p.end);
    return true;
}

}  // namespace kuv
