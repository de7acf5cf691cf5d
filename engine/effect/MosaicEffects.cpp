// The mosaics: the picture in ever smaller blocks (in) or ever larger ones (out).
#include <algorithm>
#include <limits>

#include "engine/effect/DrawTh.h"
#include "engine/effect/EffectFrames.h"
#include "engine/effect/Effects.h"

namespace kuv {

namespace {

int32_t BlockSize(int32_t log2)
{
    return log2 >= 31 ? std::numeric_limits<int32_t>::max() : int32_t{1} << log2;
}

// Waits (giving up the time slice) until the clock is at least due ms past start, or the window
// is closing (the skip test that follows then ends the effect).
void WaitUntil(const CDrawTh& th, uint32_t start, int64_t due)
{
    while (static_cast<uint32_t>(th.Now() - start) < due && !th.IsClosing()) th.Sleep(0);
}

}  // namespace

int32_t MosaicFrameCount(int32_t width, int32_t height)
{
    int64_t v = static_cast<int64_t>(std::max(width, height)) - 1;
    int32_t k = 1;
    while (v > 1) {
        v /= 2;
        ++k;
    }
    return k;
}

bool DrawMosaicIn(const EFFECT_HOST& host, const MOSAIC_PARAM& p)
{
    CDrawTh th(host);
    if (!th.Init(p.image)) return false;
    IGraphic* work = th.GetWork();
    const int32_t k = MosaicFrameCount(p.image->GetWidth(), p.image->GetHeight());
    const int64_t step = th.Scale(p.time) / k;
    const uint32_t start = th.Now();
    for (int32_t j = 1; j <= k; ++j) {
        MosaicFrame(ViewOf(work), ViewOf(p.image), BlockSize(k - j + 1));
        th.PresentWhole(work);
        WaitUntil(th, start, j * step);
        if (th.IsSkip()) break;
    }
    th.PresentWhole(p.image);
    return true;
}

bool DrawMosaicOut(const EFFECT_HOST& host, const MOSAIC_PARAM& p)
{
    CDrawTh th(host);
    if (!th.Init(p.image)) return false;
    IGraphic* work = th.GetWork();
    const int32_t width = p.image->GetWidth();
    const int32_t height = p.image->GetHeight();
    const int64_t step = th.Scale(p.time) / MosaicFrameCount(width, height);
    const uint32_t start = th.Now();
    for (int32_t j = 1; j <= 31; ++j) {
        WaitUntil(th, start, j * step);
        const int32_t g = BlockSize(j);
        MosaicFrame(ViewOf(work), ViewOf(p.image), g);
        th.PresentWhole(work);
        if ((g >= width && g >= height) || th.IsSkip()) break;
    }
    th.PresentWhole(p.image);
    return true;
}

}  // namespace kuv
