// The colour fades and the cross-fade.
#include <algorithm>

#include "engine/ErrLog.h"
#include "engine/effect/DrawTh.h"
#include "engine/effect/EffectFrames.h"
#include "engine/effect/Effects.h"
#include "foundation/PixelRows.h"

namespace kuv {

// Each effect draws its frames into the work image of a CDrawTh and lets RunEffectFrames call a
// lambda that turns elapsed time into a step, draws and presents. The parity or first row flips
// after each drawn frame, so successive frames treat alternating halves of the picture. Once the
// frames end, the final picture is presented whole, so a run with few or no frames still ends on
// it. The fade-out and the cross-fade also change the caller's own image.
bool DrawFadeOut(const EFFECT_HOST& host, const FADE_PARAM& p)
{
    CDrawTh th(host);
    if (!th.Init(p.image)) return false;
    IGraphic* work = th.GetWork();
    const int32_t time = th.Scale(p.time);
    int parity = 0;
    RunEffectFrames(th, time, true, [&](int64_t elapsed) {
        const FADE_STEP step = FadeOutStep(static_cast<int32_t>(EffectProgress(elapsed, time, 255)), p.r, p.g, p.b);
        FadeCheckerFrame(ViewOf(work), ViewOf(p.image), step, parity);
        parity ^= 1;
        th.PresentWhole(work);
        return true;
    });
    // This overwrites the caller's picture with the fade colour but keeps its alpha, so it must
    // wait until the frames have stopped reading the image.
    p.image->FillColor(p.r, p.g, p.b);
    th.PresentWhole(p.image);
    return true;
}

bool DrawFadeIn(const EFFECT_HOST& host, const FADE_PARAM& p)
{
    CDrawTh th(host);
    if (!th.Init(p.image)) return false;
    IGraphic* work = th.GetWork();
    work->Fill(p.r, p.g, p.b, 0);
    const int32_t time = th.Scale(p.time);
    int parity = 0;
    int64_t drawn = -1;
    RunEffectFrames(th, time, true, [&](int64_t elapsed) {
        const int64_t u = EffectProgress(elapsed, time, 255);
        // An unchanged step draws nothing and leaves the parity alone, so the parity counts drawn
        // frames, not calls.
        if (u == drawn) return false;
        drawn = u;
        FadeCheckerFrame(ViewOf(work), ViewOf(p.image), FadeInStep(static_cast<int32_t>(u), p.r, p.g, p.b), parity);
        parity ^= 1;
        th.PresentWhole(work);
        return true;
    });
    th.PresentWhole(p.image);
    return true;
}

bool DrawCrossFade(const EFFECT_HOST& host, const CROSSFADE_PARAM& p)
{
    if (p.to == nullptr) {
        WriteErrLog("DrawCrossFade(){ pTo == NULL }\n");
        return false;
    }
    CDrawTh th(host);
    if (!th.Init(p.from)) return false;
    IGraphic* work = th.GetWork();
    const int32_t time = th.Scale(p.time);
    int32_t firstRow = 1;   // odd rows first
    int64_t drawn = -1;
    RunEffectFrames(th, time, true, [&](int64_t elapsed) {
        const int64_t u = EffectProgress(elapsed, time, 255);
        if (u == drawn) return false;
        drawn = u;
        CrossFadeRows(ViewOf(work), ViewOf(p.from), ViewOf(p.to), static_cast<int32_t>(u), firstRow);
        firstRow ^= 1;
        th.PresentWhole(work);
        return true;
    });
    const PIXEL_VIEW from = ViewOf(p.from);
    const PIXEL_VIEW to = ViewOf(p.to);
    // The frames read the from image, so it takes the new pixels only now. With 800x600 and
    // 640x480 images, 640x480 pixels are copied and the rest of the from image stays.
    CopyPixelRows(std::min(from.width, to.width), std::min(from.height, to.height), from.bits, from.pitch, to.bits,
                  to.pitch);
    th.PresentWhole(p.to);
    return true;
}

}  // namespace kuv
