// CSpriteCtrl: the first-generation sprite controller. An array of sprites drawn in index order
// (0 at the bottom) onto a canvas image it owns. Every operation that changes what would be drawn
// adds the area to the controller's dirty rectangle (the CUpdate base); Render repaints that area
// of the canvas. The application keeps its composed game image in one; the extras screen, the
// zoom view and the choice screen push one of their own while they are shown.
//
// Images come from and go back to an image pool (g_GrpCtrl unless another is given); the
// controller owns its sprites and gives every image, the canvas included, back when it lets it
// go. Main thread only.
#pragma once

#include <cstdint>

#include "engine/graphics/Graphic.h"
#include "engine/graphics/Sprite.h"
#include "foundation/Array.h"
#include "foundation/ErrCode.h"
#include "foundation/Rect.h"
#include "foundation/Update.h"

namespace kuv {

class CGrpCtrl;

class CSpriteCtrl : public org::CErrCode, public CUpdate {
public:
    // Sprite indices from 0 to kMaxIndex; larger ones are refused like negative ones, so that a
    // stray number cannot make the array take gigabytes.
    static constexpr int32_t kMaxIndex = 0xffff;

    // Null pool means g_GrpCtrl. The pool must outlive the controller.
    explicit CSpriteCtrl(CGrpCtrl* pool = nullptr);
    // Clear.
    ~CSpriteCtrl() override;
    CSpriteCtrl(const CSpriteCtrl&) = delete;
    CSpriteCtrl& operator=(const CSpriteCtrl&) = delete;

    // Clear, then a new opaque black canvas of the size. False for a negative size or when the
    // pool has no image (there is then no canvas).
    bool CreateCanvas(int32_t width, int32_t height);
    // DeleteAll, then gives the canvas back.
    void Clear();

    // Replace the sprite at index by a new hidden 0 x 0 sprite holding an image: a new empty one
    // of the size, one loaded from the file, or the one given (which the sprite then owns). When
    // the new sprite gets no image (or cannot be had) the old sprite stays and the result is
    // false; so does a refused index or a null file name (SetSprite's image then stays the
    // caller's). An image that another sprite of the controller holds moves to the new sprite.
    // A caller that wants the sprite seen calls SetSize (-1, -1 for the image size) and Show.
    bool CreateSprite(int32_t index, int32_t width, int32_t height);
    bool LoadSprite(int32_t index, const char* fileName);
    bool SetSprite(int32_t index, IGraphic* graphic);

    // The sprite at index takes the image (an empty slot gets a new hidden sprite); the image it
    // held goes back to the pool unless it is the same one. False only for a refused index or
    // when a sprite cannot be had.
    bool SetGraphic(int32_t index, IGraphic* graphic);
    IGraphic* GetGraphic(int32_t index) const;
    org::CSprite* GetSprite(int32_t index) const;
    // Current length of the sprite array (indices at or beyond it hold nothing).
    int32_t GetCount() const { return m_sprites.GetCapacity(); }
    IGraphic* GetCanvas() const { return m_canvas; }

    // Deletes the sprite at index after invalidating its area.
    void Delete(int32_t index);
    // Deletes every sprite and frees the array.
    void DeleteAll();

    // Position and size changes invalidate the old and the new area of a visible sprite. A size
    // of -1 takes the image's width or height when the sprite holds an image.
    void SetPos(int32_t index, int32_t x, int32_t y);
    void SetSize(int32_t index, int32_t width, int32_t height);
    // The sprite's SetCell, then its area. False for a refused index, an empty slot or a failed
    // SetCell.
    bool SetCell(int32_t index, const char* cellName);
    // A change of visibility adds the sprite's area (showing and hiding alike); the same
    // visibility again adds nothing.
    void Show(int32_t index, bool show);
    void ShowAll(bool show);
    // Blended or copied; what is on the canvas is not redrawn for this.
    void SetBlend(int32_t index, bool blend);

    // A present, visible sprite adds its rectangle to the dirty area.
    void InvalidateSprite(const org::CSprite* sprite);
    // Moves every sprite's own dirty area (from changes made on the sprite itself) into the
    // controller's and clears the sprite's. The frame loop calls it before it reads the area.
    void CollectUpdates();
    // Repaints the dirty area of the canvas (when there is one) and clears it; returns the canvas
    // either way. The canvas is not cleared first: the sprites must cover what changed.
    IGraphic* Render();
    // Draws every sprite in index order onto the target, inside the clip (null: the whole target).
    void DrawAll(const org::CRect* clip, IGraphic* target);

private:
    bool IsValidIndex(int32_t index) const { return index >= 0 && index < m_sprites.GetCapacity(); }
    // Makes index a valid slot; false for a refused index or when the array cannot grow.
    bool GrowTo(int32_t index);
    // Puts a built sprite in place of the one at index (invalidating and deleting the old one).
    void Replace(int32_t index, org::CSprite* sprite);
    // Invalidates a sprite that is about to go, including what it had pending on its own.
    void InvalidateLeaving(org::CSprite* sprite);
    // The image must be held once: when another sprite holds it, that sprite lets go of it.
    void ForgetElsewhere(const IGraphic* graphic, const org::CSprite* keeper);

    CGrpCtrl* m_pool;
    org::CArray<org::CSprite*> m_sprites;
    IGraphic* m_canvas = nullptr;
};

}  // namespace kuv
