// The grey-scale rule effects: wipe, fade and delayed fade.
#include <algorithm>
#include <limits>

#include "engine/ErrLog.h"
#include "engine/effect/DrawTh.h"
#include "engine/effect/EffectFrames.h"
#include "engine/effect/Effects.h"
#include "foundation/PixelRows.h"

namespace kuv {

namespace {

// A rule is used only when it covers exactly the area the images have in common; otherwise the
// effect is logged and becomes a cross-fade.
bool RuleFits(const char* effect, const EFFECT_RULE& rule, const IGraphic* from, const IGraphic* to)
{
    if (rule.bytes == nullptr) {
        WriteErrLog("%s(){ rule == NULL }\n", effect);
        return false;
    }
    // Both images are dereferenced here, so callers must rule out null first. Images of 800x600
    // and 640x480 need a rule of exactly 640x480.
    const int32_t width = std::min(from->GetWidth(), to->GetWidth());
    const int32_t height = std::min(from->GetHeight(), to->GetHeight());
    if (rule.width != width || rule.height != height) {
        WriteErrLog("%s(){ rule %dx%d != image %dx%d }\n", effect, rule.width, rule.height, width, height);
        return false;
    }
    return true;
}

// After every rule effect: the from image takes the to image's pixels and the to image is shown.
void Finish(const CDrawTh& th, IGraphic* from, IGraphic* to)
{
    const PIXEL_VIEW f = ViewOf(from);
    const PIXEL_VIEW t = ViewOf(to);
    // This must follow the last frame, since the frames still read the old from pixels. Any part
    // of the from image beyond the common area keeps its content.
    CopyPixelRows(std::min(f.width, t.width), std::min(f.height, t.height), f.bits, f.pitch, t.bits, t.pitch);
    th.PresentWhole(to);
}

}  // namespace

bool DrawGrayScaleWipe(const EFFECT_HOST& host, const RULE_PARAM& p)
{
    if (p.from == nullptr || p.to == nullptr) return false;
    // The time is passed on unscaled because DrawCrossFade scales it itself. Falling back before
    // the CDrawTh is made leaves the whole setup to that call.
    if (!RuleFits("DrawGrayScaleWipe", p.rule, p.from, p.to)) return DrawCrossFade(host, {p.time, p.from, p.to});
    CDrawTh th(host);
    if (!th.Init(p.from)) return false;
    IGraphic* work = th.GetWork();
    const int32_t time = th.Scale(p.time);
    int64_t drawn = -1;
    RunEffectFrames(th, time, true, [&](int64_t elapsed) {
        // A range of 256 gives each level from 0 to 255 an equal share of the time, and the cap
        // keeps a progress of 256 within the byte range.
        const int64_t u = std::min<int64_t>(255, EffectProgress(elapsed, time, 256));
        if (u == drawn) return false;
        drawn = u;
        RuleWipeFrame(ViewOf(work), ViewOf(p.from), ViewOf(p.to), p.rule, p.reverse != 0, static_cast<int32_t>(u));
        th.PresentWhole(work);
        return true;
    });
    Finish(th, p.from, p.to);
    return true;
}

bool DrawGrayScaleFade(const EFFECT_HOST& host, const RULE_PARAM& p)
{
    if (p.from == nullptr || p.to == nullptr) return false;
    if (!RuleFits("DrawGrayScaleFade", p.rule, p.from, p.to)) return DrawCrossFade(host, {p.time, p.from, p.to});
    CDrawTh th(host);
    if (!th.Init(p.from)) return false;
    IGraphic* work = th.GetWork();
    const int32_t time = th.Scale(p.time);
    // A reverse value of 256 counts as off here because its low byte is 0, while the wipe and the
    // delayed fade take any nonzero value as on.
    const bool reverse = (p.reverse & 0xFF) != 0;   // a byte flag
    // The step itself can be negative, so -1 would be a real step and could suppress a frame; the
    // smallest 64-bit value cannot match one.
    int64_t drawn = std::numeric_limits<int64_t>::min();
    RunEffectFrames(th, time, true, [&](int64_t elapsed) {
        // Progress 0 becomes -256, 256 becomes 0 and 512 is capped from 256 to 255, so the step
        // crosses zero halfway through.
        const int64_t s = std::min<int64_t>(255, EffectProgress(elapsed, time, 512) - 256);
        if (s == drawn) return false;
        drawn = s;
        RuleFadeFrame(ViewOf(work), ViewOf(p.from), ViewOf(p.to), p.rule, reverse, static_cast<int32_t>(s));
        th.PresentWhole(work);
        return true;
    });
    Finish(th, p.from, p.to);
    return true;
}

bool DrawGrayScaleDelayFade(const EFFECT_HOST& host, const DELAYFADE_PARAM& p)
{
    if (p.from == nullptr || p.to == nullptr) return false;
    if (!RuleFits("DrawGrayScaleDelayFade", p.rule, p.from, p.to)) {
        // Negative times count as 0. With 10 per level and a fade of 500 the cross-fade lasts 255
        // x 10 + 500 = 3050; the sum is 64-bit and is capped before it is narrowed.
        const int64_t whole = 255 * static_cast<int64_t>(std::max(p.timePerLevel, 0)) + std::max(p.fadeTime, 0);
        return DrawCrossFade(host, {static_cast<int32_t>(std::min<int64_t>(whole, std::numeric_limits<int32_t>::max())),
                                    p.from, p.to});
    }
    CDrawTh th(host);
    if (!th.Init(p.from)) return false;
    IGraphic* work = th.GetWork();
    const int64_t perLevel = th.Scale(p.timePerLevel);
    const int64_t fade = th.Scale(p.fadeTime);
    // There are 255 delays between the first and last of 256 levels, and the last one still needs
    // its full fade. The product can exceed 32 bits.
    const int64_t total = 255 * perLevel + fade;
    int64_t drawn = -1;
    RunEffectFrames(th, total, true, [&](int64_t elapsed) {
        // The step only limits how often a frame is drawn; the frame itself is worked out from
        // elapsed. A total of 3050 gives a new step about every 12 ms.
        const int64_t step = std::min<int64_t>(255, EffectProgress(elapsed, total, 256));
        if (step == drawn) return false;
        drawn = step;
        RuleDelayFadeFrame(ViewOf(work), ViewOf(p.from), ViewOf(p.to), p.rule, p.reverse != 0, elapsed, perLevel,
                           fade);
        th.PresentWhole(work);
        return true;
    });
    Finish(th, p.from, p.to);
    return true;
}

}  // namespace kuv
