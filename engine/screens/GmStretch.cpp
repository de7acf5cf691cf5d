#include "engine/screens/GmStretch.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ErrLog.h"
#include "engine/effect/Effects.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/GmHost.h"

namespace org {

namespace {

constexpr RECT kWholeArea{0, 0, 0xffff, 0xffff};
constexpr char kDrawName[] = "CGmStretch m_pDrawGrp";

bool HasPixels(const kuv::IGraphic* image)
{
    return image != nullptr && image->GetWidth() > 0 && image->GetHeight() > 0;
}

int32_t Clamp64(int64_t value, int64_t low, int64_t high)
{
    return static_cast<int32_t>(std::min(std::max(value, low), high));
}

}  // namespace

CGmStretch::CGmStretch(kuv::IGmHost* host, kuv::CGrpCtrl* pool)
    : CGmBase(host), m_pool(pool != nullptr ? pool : &kuv::g_GrpCtrl)
{
}

CGmStretch::~CGmStretch()
{
    CGmStretch::Release();
}

bool CGmStretch::Initialize(void* param)
{
    auto* block = static_cast<GM_STRETCH_PARAM*>(param);
    if (block == nullptr) return false;
    // A second Initialize starts from nothing.
    ReturnSprites();
    DropDrawImage();
    DropResult();
    for (int level = 0; level < 2; ++level) {
        m_pool->Delete(m_source[level]);
        m_source[level] = block->source[level];
        block->source[level] = nullptr;
    }
    int32_t width = 0;
    int32_t height = 0;
    m_host->GetWindowSize(width, height);
    m_width = width > 0 ? width : 800;
    m_height = height > 0 ? height : 600;
    if (!CGmBase::Initialize(param)) return false;

    for (int level = 0; level < 2; ++level) {
        if (HasPixels(m_source[level])) continue;
        // The screen picture stands in, at the size its level is drawn at.
        m_pool->Delete(m_source[level]);
        m_source[level] = HasPixels(block->screen) ? m_pool->Clone(block->screen) : nullptr;
        if (m_source[level] == nullptr) continue;
        if (!m_source[level]->Resize(LevelWidth(level), LevelHeight(level))) {
            m_pool->Delete(m_source[level]);
            m_source[level] = nullptr;
            continue;
        }
        m_source[level]->FillAlpha(255);
        m_source[level]->SetName(level == 0 ? "m_pSrcGrp[0]" : "m_pSrcGrp[1]");
    }
    // The application's zoom flag is a byte of its settings: anything but 0 is the double size.
    m_zoom = block->zoom != 0 ? 1 : 0;
    m_draw = m_pool->Clone(m_source[m_zoom]);
    if (m_draw != nullptr) m_draw->SetName(kDrawName);
    m_start = POINT{block->x, block->y};
    m_hasPress = false;
    m_hasLast = false;
    return true;
}

void CGmStretch::Release()
{
    ReturnSprites();
    DropDrawImage();
    for (kuv::IGraphic*& source : m_source) {
        m_pool->Delete(source);
        source = nullptr;
    }
    DropResult();
    m_hasPress = false;
    m_hasLast = false;
    CGmBase::Release();
    Invalidate(&kWholeArea);
}

bool CGmStretch::Start()
{
    if (m_draw == nullptr || m_sprites != nullptr) return false;
    kuv::CSpriteCtrl* sprites = m_host->PushSpriteCtrl();
    if (sprites == nullptr) {
        WriteErrLog("CGmStretch::Start(){ PushSpriteCtrl() == NULL }\n");
        return false;
    }
    // The canvas only has to cover the window; the picture beyond it is never shown.
    if (!sprites->CreateCanvas(m_width, m_height) || !sprites->SetGraphic(0, m_draw)) {
        WriteErrLog("CGmStretch::Start(){ the sprite controller cannot show the picture }\n");
        m_host->PopSpriteCtrl();
        return false;
    }
    m_sprites = sprites;
    m_sprites->SetSize(0, -1, -1);
    m_sprites->Show(0, true);
    MoveDrawImage(m_start.x, m_start.y);
    m_active = 1;
    return true;
}

bool CGmStretch::End()
{
    DropResult();
    m_result.zoom = m_zoom;
    if (m_draw != nullptr) {
        m_result.image = m_pool->Clone(m_draw);
        if (m_result.image == nullptr) WriteErrLog("CGmStretch::End(){ the picture cannot be copied }\n");
    }
    CGmBase::End();
    ReturnSprites();
    return true;
}

POINT CGmStretch::ClampPointer(int32_t x, int32_t y) const
{
    return POINT{std::clamp<int32_t>(x, 0, m_width - 1), std::clamp<int32_t>(y, 0, m_height - 1)};
}

void CGmStretch::MoveDrawImage(int32_t x, int32_t y)
{
    if (m_draw == nullptr || m_sprites == nullptr) return;
    // Never past the top left corner, and never so far that the window shows beyond the picture.
    int64_t nx = std::min<int64_t>(x, 0);
    int64_t ny = std::min<int64_t>(y, 0);
    if (m_draw->GetWidth() + nx < m_width) nx = static_cast<int64_t>(m_width) - m_draw->GetWidth();
    if (m_draw->GetHeight() + ny < m_height) ny = static_cast<int64_t>(m_height) - m_draw->GetHeight();
    const int32_t px = Clamp64(nx, INT32_MIN, INT32_MAX);
    const int32_t py = Clamp64(ny, INT32_MIN, INT32_MAX);
    m_draw->SetPos(px, py);
    m_sprites->SetPos(0, px, py);
    m_sprites->AddUpdateRect(nullptr);
    Invalidate(&kWholeArea);
}

bool CGmStretch::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    const POINT p = ClampPointer(x, y);
    if ((flags & kuv::MK_LBUTTON) == 0 || !m_hasLast || m_draw == nullptr || m_sprites == nullptr) {
        m_last = p;
        m_hasLast = true;
        return false;
    }
    // Both coordinates must have changed; until then the movement keeps adding up.
    if (p.x == m_last.x || p.y == m_last.y) return false;
    MoveDrawImage(m_draw->GetX() + (p.x - m_last.x), m_draw->GetY() + (p.y - m_last.y));
    m_last = p;
    return true;
}

bool CGmStretch::OnLButtonDown(uint32_t /*flags*/, int32_t x, int32_t y)
{
    m_press = ClampPointer(x, y);
    m_hasPress = true;
    m_last = m_press;
    m_hasLast = true;
    return true;
}

bool CGmStretch::OnLButtonUp(uint32_t /*flags*/, int32_t x, int32_t y)
{
    const POINT p = ClampPointer(x, y);
    // A release whose press came before the view opened is no click on it.
    const bool click = m_hasPress && p.x == m_press.x && p.y == m_press.y;
    m_hasPress = false;
    return click ? ToggleZoom(p) : true;
}

bool CGmStretch::OnRButtonUp(uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/)
{
    if (IsActive()) End();
    return true;
}

bool CGmStretch::ToggleZoom(POINT click)
{
    if (m_draw == nullptr || m_sprites == nullptr) return false;
    const int next = 1 - m_zoom;
    // Read before the controller lets go of the old picture.
    const int64_t x0 = std::llabs(static_cast<int64_t>(m_draw->GetX()));
    const int64_t y0 = std::llabs(static_cast<int64_t>(m_draw->GetY()));
    // The picture changes first: when it cannot, the view stays at its level.
    kuv::IGraphic* picture = m_pool->Clone(m_source[next]);
    if (picture == nullptr || !m_sprites->SetGraphic(0, picture)) {
        WriteErrLog("CGmStretch::ToggleZoom(){ the picture of zoom level %d cannot be had }\n", next);
        m_pool->Delete(picture);
        return false;
    }
    const int64_t w = m_width;
    const int64_t h = m_height;
    RECT from{0, 0, 0, 0};
    RECT to{0, 0, 0, 0};
    if (next == 0) {
        // The part of the normal picture the window showed, out to the whole of it.
        from = RECT{Clamp64(x0 / 2, 0, INT32_MAX), Clamp64(y0 / 2, 0, INT32_MAX), Clamp64(x0 / 2 + w / 2, 0, INT32_MAX),
                    Clamp64(y0 / 2 + h / 2, 0, INT32_MAX)};
        to = RECT{0, 0, m_width, m_height};
    } else {
        // The clicked point comes to the middle of the window where the picture allows.
        const int32_t ax = Clamp64(2 * (x0 + click.x) - w / 2, 0, w);
        const int32_t ay = Clamp64(2 * (y0 + click.y) - h / 2, 0, h);
        from = RECT{Clamp64(2 * x0, 0, INT32_MAX), Clamp64(2 * y0, 0, INT32_MAX), Clamp64(2 * x0 + 2 * w, 0, INT32_MAX),
                    Clamp64(2 * y0 + 2 * h, 0, INT32_MAX)};
        to = RECT{ax, ay, ax + m_width, ay + m_height};
    }
    m_draw = picture;
    m_draw->SetName(kDrawName);
    m_sprites->SetSize(0, -1, -1);
    m_zoom = next;

    kuv::EFFECT_RECORD record;
    record.stretch = kuv::STRETCH_PARAM{kZoomMs, from, to, m_draw, m_width, m_height};
    // Without a window to animate on the view still changes level.
    m_host->RunEffect(
        [&record](const kuv::EFFECT_HOST& host) { return kuv::DrawEffectEx(host, kuv::EFFECT_STRETCH, record); });
    MoveDrawImage(-to.left, -to.top);
    return true;
}

bool CGmStretch::Draw(const RECT& clip, kuv::IGraphic* target)
{
    if (target == nullptr || m_sprites == nullptr) return false;
    kuv::IGraphic* canvas = m_sprites->Render();
    if (canvas == nullptr) return false;
    const int32_t left = std::max<int32_t>(clip.left, 0);
    const int32_t top = std::max<int32_t>(clip.top, 0);
    const int32_t right = std::min<int32_t>(clip.right, canvas->GetWidth());
    const int32_t bottom = std::min<int32_t>(clip.bottom, canvas->GetHeight());
    if (right <= left || bottom <= top) return true;
    const int mode = canvas->HasAlpha() != 0 ? kuv::DRAW_BLEND : kuv::DRAW_COPY;
    return target->Draw(canvas, left, top, right - left, bottom - top, left, top, mode);
}

void* CGmStretch::GetResultData()
{
    return &m_result;
}

void CGmStretch::ReturnSprites()
{
    if (m_sprites == nullptr) return;
    // The controller goes with every image it holds, the draw image among them.
    m_host->PopSpriteCtrl();
    m_sprites = nullptr;
    m_draw = nullptr;
}

void CGmStretch::DropDrawImage()
{
    if (m_sprites == nullptr) m_pool->Delete(m_draw);
    m_draw = nullptr;
}

void CGmStretch::DropResult()
{
    m_pool->Delete(m_result.image);
    m_result = GM_STRETCH_RESULT{};
}

}  // namespace org
