// ver2::CSpriteCtrl: the second-generation sprite controller. A table of images by number and a
// table of entries, each entry drawing a source rectangle of one image at a destination with its
// own opacity; entries are drawn by index, 0 at the bottom. Every change to what would be drawn
// adds the area to the controller's dirty rectangle (the CUpdate base). It also drives timed
// modes (SpriteMode.h). The message window and the backlog screen derive from it.
//
// Images come from and go back to an image pool (g_GrpCtrl unless another is given); DetachGraphic
// is the one way an image leaves without going back. Main thread only.
#pragma once

#include <cstdint>

#include "engine/graphics/Graphic.h"
#include "foundation/Array.h"
#include "foundation/ErrCode.h"
#include "foundation/List.h"
#include "foundation/Rect.h"
#include "foundation/Update.h"

namespace kuv {

class CGrpCtrl;
class CSpriteModeBase;

// One entry of the second-generation controller, copied by value into its table.
struct SPRITE_ENTRY {
    int32_t sx;        // source rectangle inside the image
    int32_t sy;
    int32_t width;
    int32_t height;
    int32_t dx;        // destination on the target
    int32_t dy;
    int32_t graphic;   // image number
    uint8_t visible;   // drawn when non-zero
    uint8_t alpha;     // 0-255, combined with the image's opacity
};

}  // namespace kuv

namespace ver2 {

class CSpriteCtrl : public org::CErrCode, public CUpdate {
public:
    // Image numbers and entry indices from 0 to kMaxIndex; larger ones are refused like negative
    // ones, so that a stray number cannot make a table take gigabytes.
    static constexpr int32_t kMaxIndex = 0xffff;

    // Null pool means g_GrpCtrl. The pool must outlive the controller.
    explicit CSpriteCtrl(kuv::CGrpCtrl* pool = nullptr);
    // Clear; modes whose owner this is are told it is gone (their owner becomes null).
    ~CSpriteCtrl() override;
    CSpriteCtrl(const CSpriteCtrl&) = delete;
    CSpriteCtrl& operator=(const CSpriteCtrl&) = delete;

    // Images. A new image is stored through SetGraphic; false when the pool has none (the pool
    // reports a failed load to the player).
    bool LoadGraphic(int32_t number, const char* fileName);
    bool CreateGraphic(int32_t number, int32_t width, int32_t height);
    // Stores the image under the number (null empties the slot); the image held there before goes
    // back to the pool. The entries that use the number are invalidated before and after. The
    // image already held under the number is kept; one held under another number moves here
    // (the controller holds each image once). A refused number does nothing: the image stays
    // the caller's.
    void SetGraphic(int32_t number, kuv::IGraphic* graphic);
    // Takes the image out of its slot without giving it back; the caller owns it from then on.
    kuv::IGraphic* DetachGraphic(int32_t number);
    // Gives the image back to the pool and empties the slot.
    void ReleaseGraphic(int32_t number);
    void ReleaseAllGraphics();
    kuv::IGraphic* GetGraphic(int32_t number) const;
    int32_t GetGraphicTableSize() const { return m_graphics.GetCapacity(); }

    // Entries. SetEntry stores a copy of the record (a refused index does nothing); with redraw,
    // the old and the new entry's areas are invalidated.
    void SetEntry(int32_t index, const kuv::SPRITE_ENTRY& entry, bool redraw);
    // An entry from the named cell of image number (its six values), with the visible and alpha
    // bytes; false when the number holds no image, the image lacks the cell, or the index is
    // refused.
    bool SetEntryCell(int32_t index, int32_t number, uint8_t visible, uint8_t alpha, const char* cellName,
                      bool redraw);
    // False for a bad index or an empty entry.
    bool SetEntryVisible(int32_t index, bool visible);
    void DeleteEntry(int32_t index);
    void DeleteAllEntries();
    // The entry at index (null for a bad index or an empty entry). Changes made through it are
    // the caller's to invalidate (InvalidateEntry before and after).
    kuv::SPRITE_ENTRY* GetEntry(int32_t index) const;
    int32_t GetEntryTableSize() const { return m_entries.GetCapacity(); }

    // Adds the entry's rectangle to the dirty area; nothing for null.
    void InvalidateEntry(const kuv::SPRITE_ENTRY* entry);
    // InvalidateEntry for every entry that uses the number.
    void InvalidateGraphic(int32_t number);

    // Draws the visible entries in index order inside the clip (null: the whole target). An
    // image's opacity is combined with the entry's alpha for the draw and restored after it.
    // False only without a target.
    bool Draw(const org::CRect* clip, kuv::IGraphic* target);

    // Modes are not owned. Only the first mode of the list is started, stopped and updated.
    // A mode that is destroyed removes itself from every controller that holds it.
    void AddMode(kuv::CSpriteModeBase* mode);
    // Unlinks the first node that holds the mode.
    void RemoveMode(kuv::CSpriteModeBase* mode);
    void StartModes();
    void StopModes();
    void UpdateModes(uint32_t now);
    int32_t GetModeCount() const { return m_modes.GetCount(); }

    // Gives every image back, deletes every entry and empties the mode list (the modes live on).
    void Clear();

private:
    friend class kuv::CSpriteModeBase;

    // Makes index a valid slot of the table (growing it to 8 x ((index + 1) / 8) + 8 entries);
    // false for a refused index or when the table cannot grow.
    template <typename T>
    static bool GrowTable(org::CArray<T*>& table, int32_t index);
    bool IsGraphicNumber(int32_t number) const { return number >= 0 && number < m_graphics.GetCapacity(); }
    kuv::CSpriteModeBase* FirstMode() const;
    // Called by a mode whose owner this is, when it is made and when it goes.
    bool BindMode(kuv::CSpriteModeBase* mode);
    void UnbindMode(kuv::CSpriteModeBase* mode);

    kuv::CGrpCtrl* m_pool;
    org::CArray<kuv::IGraphic*> m_graphics;
    org::CArray<kuv::SPRITE_ENTRY*> m_entries;
    org::CList<kuv::CSpriteModeBase*> m_modes;
    // Modes made with this controller as owner, so that its end can leave them without owner.
    org::CList<kuv::CSpriteModeBase*> m_boundModes;
};

}  // namespace ver2
