// The blind: stripes of the to image open one after another.
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/effect/DrawTh.h"
#include "engine/effect/Effects.h"

namespace kuv {

namespace {

int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Each pass computes from the elapsed time how far every stripe is open and presents those bands
// straight from the to image.
bool DrawBraind(const EFFECT_HOST& host, const BLIND_PARAM& p)
{
    if (p.to == nullptr) return false;
    CDrawTh th(host);
    // Init also refuses a null from image, which the lines below rely on.
    if (!th.Init(p.from)) return false;
    const bool rows = (p.direction & 1) != 0;
    // Bit 0 picks rows or columns, bits 1 and 2 the mode: direction 5 gives rows in mode 2.
    const uint32_t mode = (static_cast<uint32_t>(p.direction) >> 1) & 3;
    const int64_t a = th.Scale(p.stripeTime);
    const int64_t c = th.Scale(p.stripeDelay);
    const int64_t b = p.stripeSize;
    const int64_t extent = rows ? p.from->GetHeight() : p.from->GetWidth();
    const int64_t toExtent = rows ? p.to->GetHeight() : p.to->GetWidth();
    const int32_t across = rows ? p.to->GetWidth() : p.to->GetHeight();
    // One stripe more than fits. With extent 800 and size 64 that is 14: in mode 1 stripe 0 opens
    // backwards from 0, outside the image, and stripe 13 opens from 832 to cover 768 to 800. A
    // size of 0 or less must not reach the division.
    const int64_t n = b <= 0 ? 2 : (extent + b - 1) / b + 1;

    std::vector<RECT> bands;
    int64_t first = 0;               // stripes before it have finished and been shown whole
    int64_t lastElapsed = -1;
    const uint32_t start = th.Now();
    for (;;) {
        const int64_t elapsed = static_cast<uint32_t>(th.Now() - start);
        if (elapsed == lastElapsed) {   // the same moment shows the same bands
            th.Sleep(1);
            continue;
        }
        lastElapsed = elapsed;
        bands.clear();
        bool allFinished = true;
        bool finishedSoFar = true;
        int64_t nextFirst = first;
        for (int64_t i = first; i < n; ++i) {
            const int64_t stripeStart = i * c;
            if (elapsed < stripeStart) {   // not started: nothing of it yet
                allFinished = finishedSoFar = false;
                continue;
            }
            // A stripe with no time (a scaled to 0 while skipping) is finished at its start.
            const bool finished = elapsed >= stripeStart + a;
            // Opens in whole percents: size 40 and time 300 at 100 ms give 33 percent, so 13
            // pixels. A time of 0 counts as finished and never divides.
            int64_t r = finished ? b : b * ((elapsed * 100 - stripeStart * 100) / a) / 100;
            // Takes effect after the loop, so a stripe is shown whole once before later passes
            // leave it out.
            if (finished && finishedSoFar) nextFirst = i + 1;
            if (!finished) allFinished = finishedSoFar = false;
            if (mode & 1) r = -r;
            const int64_t edge = mode < 2 ? i * b : toExtent - i * b;
            const int64_t end1 = rows || mode < 2 ? edge : edge - r;
            const int64_t end2 = rows || mode < 2 ? edge + r : edge;
            const int32_t lo = Clamp32(std::min(end1, end2));
            const int32_t hi = Clamp32(std::max(end1, end2));
            if (hi > lo) bands.push_back(rows ? RECT{0, lo, across, hi} : RECT{lo, 0, hi, across});
        }
        first = nextFirst;
        if (!bands.empty()) th.Present(p.to, bands.data(), static_cast<int32_t>(bands.size()));
        // IsSkip comes first so that its state advances on each pass that gets here.
        if (th.IsSkip() || allFinished) break;
    }
    // Reached after a skip and after a full run alike, so both end the same way.
    p.from->Draw(p.to, 0, 0, p.to->GetWidth(), p.to->GetHeight(), 0, 0, DRAW_COPY);
    return true;
}

}  // namespace kuv
