/*
 * Keeps images and entry records in two numbered tables and paints the entries in index order onto
 * a target image. An entry names its image by number, so either side can be set, replaced or
 * emptied without the other. Changes are reported by adding the entry rectangles concerned to the
 * inherited dirty area, which Draw neither reads nor clears. Modes are linked from both sides: the
 * mode list pairs with holder records inside the modes, and the bound list pairs with their owner
 * pointers, so each side must be updated together with the other.
 */
#include "engine/graphics/SpriteCtrl2.h"

#include <cstddef>
#include <limits>
#include <new>

#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteMode.h"

namespace ver2 {

using kuv::IGraphic;
using kuv::SPRITE_ENTRY;

namespace {

bool FitsInt32(int64_t value)
{
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// Used both for invalidating and for drawing, so the area reported as dirty matches the area an
// entry paints before clipping.
org::CRect EntryRect(const SPRITE_ENTRY& entry)
{
    return org::MakeSpriteRect(entry.dx, entry.dy, entry.width, entry.height);
}

}  // namespace

CSpriteCtrl::CSpriteCtrl(kuv::CGrpCtrl* pool) : m_pool(pool != nullptr ? pool : &kuv::g_GrpCtrl) {}

CSpriteCtrl::~CSpriteCtrl()
{
    // Clear comes first because it walks both tables and hands the images to the pool, which must
    // still exist here.
    Clear();
    m_graphics.FreeBlock();
    m_entries.FreeBlock();
    for (org::CListPos<kuv::CSpriteModeBase*> pos = m_boundModes.GetHeadPosition(); pos.IsValid(); pos.Next()) {
        // A bound mode may outlive the controller; with a null owner its destructor does not call
        // UnbindMode on a destroyed object.
        pos.node->value->m_owner = nullptr;
    }
    m_boundModes.RemoveAll();
}

template <typename T>
bool CSpriteCtrl::GrowTable(org::CArray<T*>& table, int32_t index)
{
    if (index < 0 || index > kMaxIndex) return false;
    if (index < table.GetCapacity()) return true;
    // The result is a multiple of 8 that is larger than index: index 6 gives 8, index 7 gives 16
    // and index 8 also gives 16.
    return table.SetSize(8 * ((index + 1) / 8) + 8, nullptr);
}

bool CSpriteCtrl::LoadGraphic(int32_t number, const char* fileName)
{
    // The number is checked before the pool is asked for an image, since SetGraphic would not
    // store one under a refused number.
    if (number < 0 || number > kMaxIndex || fileName == nullptr) return false;
    IGraphic* graphic = m_pool->New(fileName, true);
    if (graphic == nullptr) return false;
    SetGraphic(number, graphic);
    return true;
}

bool CSpriteCtrl::CreateGraphic(int32_t number, int32_t width, int32_t height)
{
    if (number < 0 || number > kMaxIndex) return false;
    IGraphic* graphic = m_pool->New(width, height);
    if (graphic == nullptr) return false;
    SetGraphic(number, graphic);
    return true;
}

void CSpriteCtrl::SetGraphic(int32_t number, IGraphic* graphic)
{
    if (!GrowTable(m_graphics, number)) return;
    InvalidateGraphic(number);
    if (graphic != nullptr) {
        // Held twice, the image would go back to the pool twice.
        for (int32_t other = 0; other < m_graphics.GetCapacity(); ++other) {
            // When an image moves from number 3 to number 5, slot 3 is emptied here and the
            // entries that use 3 are marked dirty, because they now draw nothing.
            if (other == number || m_graphics[other] != graphic) continue;
            m_graphics[other] = nullptr;
            InvalidateGraphic(other);
        }
    }
    // Giving back the image that is set again would leave the slot holding a deleted image.
    if (m_graphics[number] != graphic) m_pool->Delete(m_graphics[number]);
    m_graphics[number] = graphic;
    InvalidateGraphic(number);
}

IGraphic* CSpriteCtrl::DetachGraphic(int32_t number)
{
    // Unlike ReleaseGraphic, this grows the table for an acceptable number that lies beyond its
    // end.
    if (!GrowTable(m_graphics, number)) return nullptr;
    InvalidateGraphic(number);
    IGraphic* graphic = m_graphics[number];
    m_graphics[number] = nullptr;
    InvalidateGraphic(number);
    return graphic;
}

// The entries that use the number stay in their table; Draw skips them until the number holds an
// image again.
void CSpriteCtrl::ReleaseGraphic(int32_t number)
{
    if (!IsGraphicNumber(number)) return;
    m_pool->Delete(m_graphics[number]);
    m_graphics[number] = nullptr;
    InvalidateGraphic(number);
}

void CSpriteCtrl::ReleaseAllGraphics()
{
    for (int32_t number = 0; number < m_graphics.GetCapacity(); ++number) ReleaseGraphic(number);
}

IGraphic* CSpriteCtrl::GetGraphic(int32_t number) const
{
    return IsGraphicNumber(number) ? m_graphics[number] : nullptr;
}

// The record is replaced, not overwritten, so a pointer obtained earlier from GetEntry is dangling
// after a successful call. If the copy cannot be allocated, the old entry stays.
void CSpriteCtrl::SetEntry(int32_t index, const SPRITE_ENTRY& entry, bool redraw)
{
    if (!GrowTable(m_entries, index)) return;
    // Copied before the old one goes, so an entry may be set from itself.
    auto* copy = new (std::nothrow) SPRITE_ENTRY(entry);
    if (copy == nullptr) return;
    if (redraw) InvalidateEntry(m_entries[index]);
    delete m_entries[index];
    m_entries[index] = copy;
    if (redraw) InvalidateEntry(copy);
}

bool CSpriteCtrl::SetEntryCell(int32_t index, int32_t number, uint8_t visible, uint8_t alpha, const char* cellName,
                               bool redraw)
{
    if (index < 0 || index > kMaxIndex || cellName == nullptr) return false;
    const IGraphic* graphic = GetGraphic(number);
    if (graphic == nullptr) return false;
    kuv::CELL_RECT cell{};
    if (!graphic->GetCell(cellName, &cell)) return false;
    // The values are matched to the fields by position, so this list must follow the declaration
    // order of SPRITE_ENTRY.
    const SPRITE_ENTRY entry{cell.sx, cell.sy, cell.width, cell.height, cell.dx, cell.dy, number, visible, alpha};
    SetEntry(index, entry, redraw);
    return GetEntry(index) != nullptr;
}

bool CSpriteCtrl::SetEntryVisible(int32_t index, bool visible)
{
    SPRITE_ENTRY* entry = GetEntry(index);
    if (entry == nullptr) return false;
    InvalidateEntry(entry);
    entry->visible = visible ? 1 : 0;
    InvalidateEntry(entry);
    return true;
}

void CSpriteCtrl::DeleteEntry(int32_t index)
{
    if (index < 0 || index >= m_entries.GetCapacity()) return;
    // The rectangle is read from the entry, so this has to come before the delete. The slot
    // becomes null and the table keeps its size.
    InvalidateEntry(m_entries[index]);
    delete m_entries[index];
    m_entries[index] = nullptr;
}

void CSpriteCtrl::DeleteAllEntries()
{
    for (int32_t index = 0; index < m_entries.GetCapacity(); ++index) DeleteEntry(index);
}

SPRITE_ENTRY* CSpriteCtrl::GetEntry(int32_t index) const
{
    if (index < 0 || index >= m_entries.GetCapacity()) return nullptr;
    return m_entries[index];
}

// Neither the visible byte nor the presence of an image is looked at, so a hidden entry marks its
// area too. SetEntryVisible relies on this when it hides an entry.
void CSpriteCtrl::InvalidateEntry(const SPRITE_ENTRY* entry)
{
    if (entry == nullptr) return;
    const RECT rect = EntryRect(*entry).ToRECT();
    AddUpdateRect(&rect);
}

void CSpriteCtrl::InvalidateGraphic(int32_t number)
{
    for (int32_t index = 0; index < m_entries.GetCapacity(); ++index) {
        const SPRITE_ENTRY* entry = m_entries[index];
        if (entry != nullptr && entry->graphic == number) InvalidateEntry(entry);
    }
}

bool CSpriteCtrl::Draw(const org::CRect* clip, IGraphic* target)
{
    if (target == nullptr) return false;
    const org::CRect whole(0, 0, target->GetWidth(), target->GetHeight());
    if (clip == nullptr) clip = &whole;

    for (int32_t index = 0; index < m_entries.GetCapacity(); ++index) {
        const SPRITE_ENTRY* entry = m_entries[index];
        if (entry == nullptr || entry->visible == 0) continue;
        IGraphic* graphic = GetGraphic(entry->graphic);
        if (graphic == nullptr) continue;

        org::CRect r = EntryRect(*entry);
        r.Intersect(clip);
        // Computed in 64 bits because the distance between two 32-bit edges may not fit in 32:
        // from -2000000000 to 2000000000 is 4000000000. Empty results are skipped here, oversized
        // ones by the range check below.
        const int64_t width = static_cast<int64_t>(r.right) - r.left;
        const int64_t height = static_cast<int64_t>(r.bottom) - r.top;
        if (width <= 0 || height <= 0) continue;
        // What the clip cuts off at the left or top is skipped in the source as well. With sx 10,
        // dx 100 and a clip starting at 130, reading starts at 10 + 130 - 100 = 40.
        const int64_t sourceX = static_cast<int64_t>(entry->sx) + r.left - entry->dx;
        const int64_t sourceY = static_cast<int64_t>(entry->sy) + r.top - entry->dy;
        if (!FitsInt32(width) || !FitsInt32(height) || !FitsInt32(sourceX) || !FitsInt32(sourceY)) continue;

        const int mode = graphic->HasAlpha() ? kuv::DRAW_BLEND : kuv::DRAW_COPY;
        const uint8_t opacity = graphic->GetAlpha();
        const uint8_t alpha = entry->alpha;
        if (opacity == 0 || alpha == 0) continue;
        // The shift divides by 256 and drops the fraction: 128 with 255 gives 32640 >> 8 = 127,
        // and 255 with 255 gives 254.
        graphic->SetAlpha(static_cast<uint8_t>((alpha * opacity) >> 8));
        target->Draw(graphic, r.left, r.top, static_cast<int32_t>(width), static_cast<int32_t>(height),
                     static_cast<int32_t>(sourceX), static_cast<int32_t>(sourceY), mode);
        // Several entries can share one image, so without this the next entry would multiply its
        // alpha into an already reduced opacity.
        graphic->SetAlpha(opacity);
    }
    return true;
}

// Null for an empty list, which turns StartModes, StopModes and UpdateModes into no-ops. When the
// first mode is removed, the next one takes its place but is not started by that.
kuv::CSpriteModeBase* CSpriteCtrl::FirstMode() const
{
    const org::CListNode<kuv::CSpriteModeBase*>* head = m_modes.GetHead();
    return head != nullptr ? head->value : nullptr;
}

// Duplicates are not filtered: a mode added twice has two list nodes and two holder records, and
// each RemoveMode takes away one of each.
void CSpriteCtrl::AddMode(kuv::CSpriteModeBase* mode)
{
    if (mode == nullptr) return;
    if (!m_modes.AddTail(mode)) return;
    if (!mode->m_holders.AddTail(this)) {
        // Without the back link the mode could not leave the list when it dies.
        m_modes.RemoveAt(m_modes.GetTailPosition());
    }
}

void CSpriteCtrl::RemoveMode(kuv::CSpriteModeBase* mode)
{
    for (org::CListPos<kuv::CSpriteModeBase*> pos = m_modes.GetHeadPosition(); pos.IsValid(); pos.Next()) {
        if (pos.node->value != mode) continue;
        m_modes.RemoveAt(pos);
        mode->ForgetHolder(this);
        // The node under pos has just been removed, so the walk must not go on from it.
        return;
    }
}

void CSpriteCtrl::StartModes()
{
    if (kuv::CSpriteModeBase* mode = FirstMode()) mode->Start();
}

void CSpriteCtrl::StopModes()
{
    if (kuv::CSpriteModeBase* mode = FirstMode()) mode->Stop();
}

void CSpriteCtrl::UpdateModes(uint32_t now)
{
    if (kuv::CSpriteModeBase* mode = FirstMode()) mode->Update(now);
}

// The bound list is left alone, so modes made with this controller as owner keep it and can still
// be used afterwards. Both tables keep their size.
void CSpriteCtrl::Clear()
{
    ReleaseAllGraphics();
    DeleteAllEntries();
    for (org::CListPos<kuv::CSpriteModeBase*> pos = m_modes.GetHeadPosition(); pos.IsValid(); pos.Next()) {
        // Runs once per list node, so a mode listed twice loses both of its records for this
        // controller.
        pos.node->value->ForgetHolder(this);
    }
    m_modes.RemoveAll();
}

// False when the record cannot be added; the mode's constructor then drops its owner.
bool CSpriteCtrl::BindMode(kuv::CSpriteModeBase* mode)
{
    return m_boundModes.AddTail(mode);
}

void CSpriteCtrl::UnbindMode(kuv::CSpriteModeBase* mode)
{
    for (org::CListPos<kuv::CSpriteModeBase*> pos = m_boundModes.GetHeadPosition(); pos.IsValid(); pos.Next()) {
        if (pos.node->value == mode) {
            m_boundModes.RemoveAt(pos);
            return;
        }
    }
}

}  // namespace ver2
