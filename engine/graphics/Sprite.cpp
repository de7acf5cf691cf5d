/*
 * Holds one image borrowed from a pool and draws a clipped part of it onto a target. Load and
 * CreateGraphic both end in SetGraphic, the one place that swaps the held image and gives the old
 * one back. Position, size and source are kept apart from the image, so a new image is drawn with
 * the old geometry until SetCell or the setters change it. Changes made here on a visible sprite
 * go into its own dirty rectangle through InvalidateSelf.
 */
#include "engine/graphics/Sprite.h"

#include <limits>

#include "engine/graphics/GrpCtrl.h"

namespace org {

namespace {

// The sum is formed in 64 bits and then clamped: 2147483000 + 1000 gives 2147483647 instead of
// wrapping to a negative edge.
int32_t SaturatedSum(int32_t a, int32_t b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

bool FitsInt32(int64_t value)
{
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

}  // namespace

CRect MakeSpriteRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return CRect(x, y, SaturatedSum(x, width), SaturatedSum(y, height));
}

CSprite::CSprite(kuv::CGrpCtrl* pool) : m_pool(pool != nullptr ? pool : &kuv::g_GrpCtrl) {}

CSprite::~CSprite()
{
    ReleaseGraphic();
}

bool CSprite::Load(const char* fileName)
{
    if (fileName == nullptr) return false;
    kuv::IGraphic* graphic = m_pool->New(fileName, true);
    if (graphic == nullptr) return false;
    return SetGraphic(graphic);
}

bool CSprite::CreateGraphic(int32_t width, int32_t height)
{
    kuv::IGraphic* graphic = m_pool->New(width, height);
    if (graphic == nullptr) return false;
    return SetGraphic(graphic);
}

bool CSprite::SetGraphic(kuv::IGraphic* graphic)
{
    // Giving back the image that is set again would leave the sprite holding a deleted image.
    if (graphic != m_graphic) {
        m_pool->Delete(m_graphic);
        m_graphic = graphic;
    }
    if (m_visible) InvalidateSelf();
    return true;
}

// Adds nothing to the dirty area, so a caller that wants the place repainted must invalidate it.
kuv::IGraphic* CSprite::DetachGraphic()
{
    kuv::IGraphic* graphic = m_graphic;
    m_graphic = nullptr;
    return graphic;
}

bool CSprite::SetCell(const char* cellName)
{
    if (m_graphic == nullptr || cellName == nullptr) return false;
    kuv::CELL_RECT cell{};
    // The cell is read into a local first, so a failed lookup leaves the sprite unchanged.
    if (!m_graphic->GetCell(cellName, &cell)) return false;

    // Must come before the fields change, because InvalidateSelf works from the current position
    // and size.
    if (m_visible) InvalidateSelf();
    m_pos = {cell.dx, cell.dy};
    m_width = cell.width == -1 ? m_graphic->GetWidth() : cell.width;
    m_height = cell.height == -1 ? m_graphic->GetHeight() : cell.height;
    m_source = {cell.sx, cell.sy};
    if (m_visible) InvalidateSelf();
    return true;
}

CRect CSprite::GetRect() const
{
    return MakeSpriteRect(m_pos.x, m_pos.y, m_width, m_height);
}

bool CSprite::Draw(kuv::IGraphic* target, const CRect* clip)
{
    if (target == nullptr || clip == nullptr) return false;
    if (!m_visible) return true;

    CRect r = GetRect();
    r.Intersect(clip);
    // Computed in 64 bits, since the distance between two int32 edges can exceed the int32 range.
    const int64_t width = static_cast<int64_t>(r.right) - r.left;
    const int64_t height = static_cast<int64_t>(r.bottom) - r.top;
    if (width <= 0 || height <= 0) return true;

    // The source point moves by what the clip took from the sprite's left and top.
    const int64_t sourceX = static_cast<int64_t>(m_source.x) + r.left - m_pos.x;
    // A sprite at y = -10 with source y 0, clipped at top 0, starts at source row 0 + 0 + 10 = 10.
    const int64_t sourceY = static_cast<int64_t>(m_source.y) + r.top - m_pos.y;
    if (!FitsInt32(width) || !FitsInt32(height) || !FitsInt32(sourceX) || !FitsInt32(sourceY)) {
        return false;   // far outside any image: nothing could be drawn
    }
    return target->Draw(m_graphic, r.left, r.top, static_cast<int32_t>(width), static_cast<int32_t>(height),
                        static_cast<int32_t>(sourceX), static_cast<int32_t>(sourceY),
                        m_blend ? kuv::DRAW_BLEND : kuv::DRAW_COPY);
}

// Clearing the pointer keeps the destructor from giving the same image back twice.
void CSprite::ReleaseGraphic()
{
    m_pool->Delete(m_graphic);
    m_graphic = nullptr;
}

// Does not test visibility itself; the callers do so first.
void CSprite::InvalidateSelf()
{
    const RECT rect = GetRect().ToRECT();
    AddUpdateRect(&rect);
}

}  // namespace org
