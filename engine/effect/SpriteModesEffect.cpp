// DrawSpriteModes: a controller's move mode played over a background (image scrolls, the
// message window's slide).
#include "engine/effect/DrawTh.h"
#include "engine/effect/Effects.h"
#include "engine/graphics/SpriteCtrl2.h"
#include "engine/graphics/SpriteTimer.h"

namespace kuv {

namespace {

// Redraws the controller's dirty area from the background and its entries, and shows it.
void ShowDirty(const CDrawTh& th, IGraphic* background, ver2::CSpriteCtrl* ctrl)
{
    IGraphic* work = th.GetWork();
    org::CRect area = ctrl->GetUpdateRect();
    const RECT r = area.ToRECT();
    work->Draw(background, r.left, r.top, r.right - r.left, r.bottom - r.top, r.left, r.top, DRAW_COPY);
    ctrl->Draw(&area, work);
    th.Present(work, &r, 1);
}

}  // namespace

bool DrawSpriteModes(const EFFECT_HOST& host, int32_t time, IGraphic* background, ver2::CSpriteCtrl* ctrl)
{
    if (background == nullptr || ctrl == nullptr) return false;
    CDrawTh th(host);
    if (!th.Init(background)) return false;
    ctrl->StartModes();
    const uint32_t start = th.Now();
    for (;;) {
        const int64_t elapsed = static_cast<uint32_t>(th.Now() - start);
        if (elapsed + 1 >= time) break;
        const bool skip = th.IsSkip();
        // While skipping every timer is due at once.
        ctrl->UpdateModes(skip ? 0xFFFFFFFFu : SpriteClockNow());
        if (ctrl->IsUpdate()) {
            ShowDirty(th, background, ctrl);
            ctrl->ClearUpdate();
        } else {
            th.Sleep(1);
        }
        if (skip) break;
    }
    ctrl->StopModes();
    // Stopping puts the entries at their end; show that here too, so a skipped or short move does
    // not end on the screen short of its end. The dirty area stays for the frame loop.
    if (ctrl->IsUpdate()) ShowDirty(th, background, ctrl);
    return true;
}

}  // namespace kuv
