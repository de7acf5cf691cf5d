/*
 * Keeps an indexed array of sprites, gathers the areas that their changes touch, and repaints
 * those areas on a canvas. The operations that put in a new sprite build it completely before
 * Replace swaps it in, so a failure leaves the old sprite in place. An image may be held by one
 * sprite only, because each sprite gives its image back when it is deleted; ForgetElsewhere keeps
 * this rule. Changes made through the controller reach its dirty rectangle at once, while those
 * made on a sprite directly wait there for CollectUpdates, which must therefore run before Render.
 */
#include "engine/graphics/SpriteCtrl.h"

#include <new>

#include "engine/graphics/GrpCtrl.h"

namespace kuv {

CSpriteCtrl::CSpriteCtrl(CGrpCtrl* pool) : m_pool(pool != nullptr ? pool : &g_GrpCtrl) {}

CSpriteCtrl::~CSpriteCtrl()
{
    Clear();
}

bool CSpriteCtrl::CreateCanvas(int32_t width, int32_t height)
{
    // Clearing comes before the size check, so a refused size still costs the old canvas and all
    // sprites.
    Clear();
    if (width < 0 || height < 0) return false;
    m_canvas = m_pool->New(width, height);
    return m_canvas != nullptr;
}

void CSpriteCtrl::Clear()
{
    DeleteAll();
    // Only a controller that holds a canvas talks to the pool here: the application's controller
    // may outlive the global pool when the program ends without having started.
    if (m_canvas != nullptr) m_pool->Delete(m_canvas);
    m_canvas = nullptr;
}

bool CSpriteCtrl::GrowTo(int32_t index)
{
    if (index < 0 || index > kMaxIndex) return false;
    if (index < m_sprites.GetCapacity()) return true;
    // Index 7 in a shorter array asks for length 8. The loops over the array rely on unused slots
    // being null. The array stays longer even if the caller then fails to make its sprite.
    return m_sprites.SetSize(index + 1, nullptr);
}

void CSpriteCtrl::InvalidateLeaving(org::CSprite* sprite)
{
    if (sprite == nullptr) return;
    // A change made on the sprite itself and not yet collected would otherwise be lost with it.
    if (sprite->IsUpdate()) {
        const RECT pending = sprite->GetUpdateRect().ToRECT();
        AddUpdateRect(&pending);
        sprite->ClearUpdate();
    }
    InvalidateSprite(sprite);
}

// Detaches instead of releasing: a release would make the pool delete the image that the keeper
// holds or is about to take. The sprite that loses its image stays in its slot with its position
// and size.
void CSpriteCtrl::ForgetElsewhere(const IGraphic* graphic, const org::CSprite* keeper)
{
    if (graphic == nullptr) return;
    for (int32_t i = 0; i < m_sprites.GetCapacity(); ++i) {
        org::CSprite* sprite = m_sprites[i];
        if (sprite == nullptr || sprite == keeper || sprite->GetGraphic() != graphic) continue;
        InvalidateSprite(sprite);
        sprite->DetachGraphic();
    }
}

// The index must already be valid, which the callers ensure with GrowTo. The new sprite is not in
// the array yet, so the search in ForgetElsewhere also covers the sprite being replaced.
void CSpriteCtrl::Replace(int32_t index, org::CSprite* sprite)
{
    org::CSprite* previous = m_sprites[index];
    // The new sprite's image may be one the old sprites held; it must not go back to the pool.
    ForgetElsewhere(sprite->GetGraphic(), sprite);
    // Must precede the delete, as it reads the old sprite's rectangle and pending area. The new
    // sprite is hidden and adds no area of its own.
    InvalidateLeaving(previous);
    delete previous;
    m_sprites[index] = sprite;
}

bool CSpriteCtrl::CreateSprite(int32_t index, int32_t width, int32_t height)
{
    if (!GrowTo(index)) return false;
    auto* sprite = new (std::nothrow) org::CSprite(m_pool);
    if (sprite == nullptr) return false;
    // On failure the new sprite is thrown away before the array is touched.
    if (!sprite->CreateGraphic(width, height)) {
        delete sprite;
        return false;
    }
    Replace(index, sprite);
    return true;
}

bool CSpriteCtrl::LoadSprite(int32_t index, const char* fileName)
{
    if (fileName == nullptr || !GrowTo(index)) return false;
    auto* sprite = new (std::nothrow) org::CSprite(m_pool);
    if (sprite == nullptr) return false;
    if (!sprite->Load(fileName)) {
        delete sprite;
        return false;
    }
    Replace(index, sprite);
    return true;
}

bool CSpriteCtrl::SetSprite(int32_t index, IGraphic* graphic)
{
    // On failure the image stays the caller's.
    if (!GrowTo(index)) return false;
    auto* sprite = new (std::nothrow) org::CSprite(m_pool);
    if (sprite == nullptr) return false;
    // The new sprite is hidden and holds nothing, so this only stores the pointer. From here on
    // nothing can fail, and the image belongs to the sprite.
    sprite->SetGraphic(graphic);
    Replace(index, sprite);
    return true;
}

bool CSpriteCtrl::SetGraphic(int32_t index, IGraphic* graphic)
{
    if (!GrowTo(index)) return false;
    org::CSprite* sprite = m_sprites[index];
    if (sprite == nullptr) {
        sprite = new (std::nothrow) org::CSprite(m_pool);
        if (sprite == nullptr) return false;
        // The new sprite needs no invalidation because it is hidden; only a visible sprite that
        // loses the image adds its area.
        ForgetElsewhere(graphic, sprite);
        sprite->SetGraphic(graphic);
        m_sprites[index] = sprite;
        return true;
    }
    ForgetElsewhere(graphic, sprite);
    sprite->SetGraphic(graphic);
    // The sprite has noted the change in its own dirty area, but Render does not look there; this
    // puts it into the controller's at once.
    InvalidateSprite(sprite);
    return true;
}

IGraphic* CSpriteCtrl::GetGraphic(int32_t index) const
{
    const org::CSprite* sprite = GetSprite(index);
    return sprite != nullptr ? sprite->GetGraphic() : nullptr;
}

org::CSprite* CSpriteCtrl::GetSprite(int32_t index) const
{
    return IsValidIndex(index) ? m_sprites[index] : nullptr;
}

void CSpriteCtrl::Delete(int32_t index)
{
    if (!IsValidIndex(index)) return;
    // An empty slot passes through harmlessly: InvalidateLeaving returns on null, and deleting
    // null does nothing.
    InvalidateLeaving(m_sprites[index]);
    delete m_sprites[index];
    m_sprites[index] = nullptr;
}

void CSpriteCtrl::DeleteAll()
{
    // Deleting one by one invalidates each visible sprite's area and gives its image back; the
    // array itself holds only pointers.
    for (int32_t i = 0; i < m_sprites.GetCapacity(); ++i) Delete(i);
    m_sprites.FreeBlock();
}

void CSpriteCtrl::SetPos(int32_t index, int32_t x, int32_t y)
{
    org::CSprite* sprite = GetSprite(index);
    if (sprite == nullptr) return;
    // The first call covers the place the sprite leaves, the second the place it takes. A 10 x 10
    // sprite moved from (0, 0) to (100, 0) adds {0, 0, 10, 10} and {100, 0, 110, 10}.
    InvalidateSprite(sprite);
    sprite->SetPos(x, y);
    InvalidateSprite(sprite);
}

void CSpriteCtrl::SetSize(int32_t index, int32_t width, int32_t height)
{
    org::CSprite* sprite = GetSprite(index);
    if (sprite == nullptr) return;
    InvalidateSprite(sprite);
    // The -1 is resolved once, so a later change of image does not alter the size. Without an
    // image it is stored as it stands.
    if (const IGraphic* graphic = sprite->GetGraphic()) {
        if (width == -1) width = graphic->GetWidth();
        if (height == -1) height = graphic->GetHeight();
    }
    sprite->SetSize(width, height);
    InvalidateSprite(sprite);
}

bool CSpriteCtrl::SetCell(int32_t index, const char* cellName)
{
    org::CSprite* sprite = GetSprite(index);
    if (sprite == nullptr || !sprite->SetCell(cellName)) return false;
    // Only the new area is added here. The old one is in the sprite's own dirty area and arrives
    // with CollectUpdates.
    InvalidateSprite(sprite);
    return true;
}

void CSpriteCtrl::Show(int32_t index, bool show)
{
    org::CSprite* sprite = GetSprite(index);
    if (sprite == nullptr || sprite->IsVisible() == show) return;
    sprite->SetVisible(show);
    // InvalidateSprite would not do here: it skips hidden sprites, and a sprite being hidden is
    // already marked so at this point.
    const RECT rect = sprite->GetRect().ToRECT();
    AddUpdateRect(&rect);
}

void CSpriteCtrl::ShowAll(bool show)
{
    for (int32_t i = 0; i < m_sprites.GetCapacity(); ++i) Show(i, show);
}

void CSpriteCtrl::SetBlend(int32_t index, bool blend)
{
    if (org::CSprite* sprite = GetSprite(index)) sprite->SetBlend(blend);
}

void CSpriteCtrl::InvalidateSprite(const org::CSprite* sprite)
{
    if (sprite == nullptr || !sprite->IsVisible()) return;
    const RECT rect = sprite->GetRect().ToRECT();
    AddUpdateRect(&rect);
}

void CSpriteCtrl::CollectUpdates()
{
    for (int32_t i = 0; i < m_sprites.GetCapacity(); ++i) {
        org::CSprite* sprite = m_sprites[i];
        // Hidden sprites are collected too, since one may have changed while it was still visible.
        if (sprite == nullptr || !sprite->IsUpdate()) continue;
        const RECT rect = sprite->GetUpdateRect().ToRECT();
        AddUpdateRect(&rect);
        sprite->ClearUpdate();
    }
}

IGraphic* CSpriteCtrl::Render()
{
    if (IsUpdate()) {
        const org::CRect dirty = GetUpdateRect();
        DrawAll(&dirty, m_canvas);
        // The area is cleared even without a canvas, when DrawAll returned without drawing.
        ClearUpdate();
    }
    return m_canvas;
}

void CSpriteCtrl::DrawAll(const org::CRect* clip, IGraphic* target)
{
    if (target == nullptr) return;
    // Declared outside the test because clip may point to it throughout the loop.
    const org::CRect whole(0, 0, target->GetWidth(), target->GetHeight());
    if (clip == nullptr) clip = &whole;
    for (int32_t i = 0; i < m_sprites.GetCapacity(); ++i) {
        // The result of Draw is ignored, so one sprite that fails does not stop those above it.
        if (org::CSprite* sprite = m_sprites[i]) sprite->Draw(target, clip);
    }
}

}  // namespace kuv
