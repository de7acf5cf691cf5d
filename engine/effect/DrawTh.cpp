/*
 * Lends a transition its work image, clock, skip test and clipped output, all through the host it
 * was given. Init must succeed before the skip test, sleeping or presenting, because they use the
 * host's screen without checking it. The destructor undoes Init, and does nothing when Init gave
 * no work image.
 */
#include "engine/effect/DrawTh.h"

#include <algorithm>
#include <vector>

#include "engine/ErrLog.h"
#include "engine/graphics/GrpCtrl.h"
#include "foundation/GlobalTimer.h"

namespace kuv {

namespace {

// Clone and Delete both choose the pool here, so the work image returns to the pool it came from.
CGrpCtrl& PoolOf(const EFFECT_HOST& host) { return host.pool != nullptr ? *host.pool : g_GrpCtrl; }

}  // namespace

CDrawTh::CDrawTh(const EFFECT_HOST& host) : m_host(host) {}

CDrawTh::~CDrawTh()
{
    // A work image implies a screen, since Init refuses a null one; the last line here depends on
    // that.
    if (m_pWork == nullptr) return;
    PoolOf(m_host).Delete(m_pWork);
    m_pWork = nullptr;
    m_host.screen->DiscardPendingClicks();
}

bool CDrawTh::Init(IGraphic* source)
{
    // A second Init is refused, as it would lose the first clone.
    if (source == nullptr || m_host.screen == nullptr || m_pWork != nullptr) return false;
    m_pWork = PoolOf(m_host).Clone(source);
    if (m_pWork == nullptr) {
        WriteErrLog("CDrawTh::Init(){ m_pWork == NULL }\n");
        return false;
    }
    m_pWork->SetName("Fade out work");
    m_skipState = 0;
    return true;
}

bool CDrawTh::IsSkip()
{
    const bool ctrl = m_host.screen->IsCtrlDown();
    const bool left = m_host.screen->IsLeftButtonDown();
    // The answer comes from the state before this poll: the poll that moves to state 2 on the
    // button alone still says no.
    const bool skip = ctrl || m_skipState == 2 || IsClosing();
    if (m_skipState == 0) {
        // Ctrl and button both held from before the effect keep state 0 until one is released.
        if (!(ctrl && left)) m_skipState = 1;
    } else if (m_skipState == 1) {
        if (ctrl || left) m_skipState = 2;
    }
    return skip;
}

bool CDrawTh::IsClosing() const { return m_host.screen->IsClosing(); }

int32_t CDrawTh::Scale(int32_t time) const { return ScaleEffectTime(time, m_host.timeRule); }

uint32_t CDrawTh::Now() const { return org::g_GlobalTimer.GetTime(); }

void CDrawTh::Sleep(uint32_t ms) const { m_host.screen->Sleep(ms); }

void CDrawTh::Present(const IGraphic* image, const RECT* rects, int32_t count, int32_t dx, int32_t dy) const
{
    if (image == nullptr || image->GetBits() == nullptr || count <= 0) return;
    const int32_t w = image->GetWidth();
    const int32_t h = image->GetHeight();
    std::vector<RECT> clipped;
    clipped.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // On a 32 x 32 image {-10, 0, 50, 40} becomes {0, 0, 32, 32}; a rectangle wholly outside
        // comes out empty or inverted and is dropped.
        const RECT r{std::max(rects[i].left, 0), std::max(rects[i].top, 0), std::min(rects[i].right, w),
                     std::min(rects[i].bottom, h)};
        if (r.right > r.left && r.bottom > r.top) clipped.push_back(r);
    }
    if (clipped.empty()) return;
    m_host.screen->Present(image->GetBits(), w, h, image->GetPitch(), clipped.data(),
                           static_cast<int32_t>(clipped.size()), dx, dy);
}

void CDrawTh::PresentWhole(const IGraphic* image, int32_t dx, int32_t dy) const
{
    if (image == nullptr) return;
    const RECT whole{0, 0, image->GetWidth(), image->GetHeight()};
    Present(image, &whole, 1, dx, dy);
}

}  // namespace kuv
