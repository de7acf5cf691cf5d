// org::CSprite: one pooled image placed on a target. It draws the area {source, size} of its
// image at its position, and keeps its own dirty rectangle (the CUpdate base) for the changes
// made on it directly; a first-generation controller (SpriteCtrl.h) collects that rectangle.
#pragma once

#include <cstdint>

#include "engine/graphics/Graphic.h"
#include "foundation/Rect.h"
#include "foundation/Update.h"
#include "platform/WinCompat.h"

namespace kuv {
class CGrpCtrl;
}

namespace org {

// {x, y, x + width, y + height}, the sums saturated to the int32 range so that far-off
// positions never overflow.
CRect MakeSpriteRect(int32_t x, int32_t y, int32_t width, int32_t height);

class CSprite : public CUpdate {
public:
    // Images come from and go back to the pool; null means the engine's pool g_GrpCtrl. The pool
    // must outlive the sprite. A new sprite is hidden, 0 x 0, at (0, 0), blended, without image.
    explicit CSprite(kuv::CGrpCtrl* pool = nullptr);
    // Gives the image back to the pool.
    ~CSprite() override;
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Holds an image of the file from the pool (the pool reports a failure to the player); false
    // when the pool has none, and the held image stays.
    bool Load(const char* fileName);
    // Holds a new opaque black image of the size; false when the pool has none.
    bool CreateGraphic(int32_t width, int32_t height);
    // Gives the held image back to the pool and holds the new one (null holds none). Setting the
    // image already held keeps it. A visible sprite adds its rectangle to its own dirty area.
    // Position, size and source stay. Always true.
    bool SetGraphic(kuv::IGraphic* graphic);
    // Lets go of the image without giving it back; the caller owns it from then on.
    kuv::IGraphic* DetachGraphic();
    // Takes source, size and position from the image's cell (a width or height of -1 means the
    // image's). False without an image or when the image has no such cell. A visible sprite adds
    // its old and its new rectangle to its own dirty area.
    bool SetCell(const char* cellName);
    CRect GetRect() const;
    // Draws the part of the sprite inside the clip onto the target: blended (mode 3) or copied
    // (mode 0). False without target or clip, or when the target's draw fails; true for a
    // hidden sprite or one outside the clip (nothing drawn).
    bool Draw(kuv::IGraphic* target, const CRect* clip);
    // Gives the image back to the pool; the sprite holds none afterwards.
    void ReleaseGraphic();

    kuv::IGraphic* GetGraphic() const { return m_graphic; }
    kuv::CGrpCtrl* GetPool() const { return m_pool; }
    int32_t GetX() const { return m_pos.x; }
    int32_t GetY() const { return m_pos.y; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetSourceX() const { return m_source.x; }
    int32_t GetSourceY() const { return m_source.y; }
    bool IsVisible() const { return m_visible != 0; }
    bool IsBlend() const { return m_blend != 0; }

    // Plain setters: they report nothing; the controller invalidates around them.
    void SetPos(int32_t x, int32_t y) { m_pos = {x, y}; }
    void SetSize(int32_t width, int32_t height)
    {
        m_width = width;
        m_height = height;
    }
    void SetSource(int32_t x, int32_t y) { m_source = {x, y}; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }
    void SetBlend(bool blend) { m_blend = blend ? 1 : 0; }

private:
    void InvalidateSelf();

    kuv::CGrpCtrl* m_pool;
    kuv::IGraphic* m_graphic = nullptr;
    POINT m_pos{0, 0};
    int32_t m_width = 0;
    int32_t m_height = 0;
    POINT m_source{0, 0};
    uint8_t m_visible = 0;
    uint8_t m_blend = 1;
};

}  // namespace org
