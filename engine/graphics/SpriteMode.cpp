/*
 * Keeps the links between a mode and its controllers consistent, and implements a mode that slides
 * entries by an offset over time. Start notes the clock and sets a timer; each Update that fires
 * it turns the elapsed time into progress, progress into an offset, and writes base plus offset
 * into the owner's entries. Stop puts them at the end position. The owner is needed for all
 * movement, so without one these steps change nothing.
 */
#include "engine/graphics/SpriteMode.h"

#include <limits>

#include "engine/graphics/SpriteCtrl2.h"

namespace kuv {

CSpriteModeBase::CSpriteModeBase(ver2::CSpriteCtrl* owner) : m_owner(owner)
{
    // Without the owner's record, the owner's end could not clear the pointer: run ownerless.
    if (m_owner != nullptr && !m_owner->BindMode(this)) m_owner = nullptr;
}

CSpriteModeBase::~CSpriteModeBase()
{
    while (const org::CListNode<ver2::CSpriteCtrl*>* head = m_holders.GetHead()) {
        // Copied out first, because RemoveMode leads back to ForgetHolder, which removes the node
        // that head points to. The head is read afresh on each turn for the same reason.
        ver2::CSpriteCtrl* holder = head->value;
        const int32_t before = m_holders.GetCount();
        holder->RemoveMode(this);
        // RemoveMode drops the record; should the lists ever disagree, drop it here.
        if (m_holders.GetCount() == before) m_holders.RemoveAt(m_holders.GetHeadPosition());
    }
    if (m_owner != nullptr) m_owner->UnbindMode(this);
}

bool CSpriteModeBase::Start()
{
    return true;
}

void CSpriteModeBase::Stop() {}

bool CSpriteModeBase::IsUpdate()
{
    return m_owner != nullptr && m_owner->IsUpdate();
}

bool CSpriteModeBase::Draw(const org::CRect* clip, IGraphic* target)
{
    return m_owner != nullptr && m_owner->Draw(clip, target);
}

// Removes a single record even if the controller is recorded several times, since each record
// stands for one list node.
void CSpriteModeBase::ForgetHolder(ver2::CSpriteCtrl* holder)
{
    for (org::CListPos<ver2::CSpriteCtrl*> pos = m_holders.GetHeadPosition(); pos.IsValid(); pos.Next()) {
        if (pos.node->value == holder) {
            m_holders.RemoveAt(pos);
            return;
        }
    }
}

}  // namespace kuv

namespace org {

namespace {

constexpr int32_t kMoveTimer = 1;

// Keeps a position at the limit instead of letting it wrap: 2147483000 + 1000 becomes 2147483647.
int32_t ClampToInt32(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

CSpriteMoveMode::CSpriteMoveMode(ver2::CSpriteCtrl* owner) : kuv::CSpriteModeBase(owner) {}

CSpriteMoveMode::~CSpriteMoveMode()
{
    // Has to happen in this destructor: the entry list still exists, and the base destructor has
    // not yet unbound the owner.
    Stop();
    m_entries.RemoveAll();
}

void CSpriteMoveMode::SetMove(uint32_t duration, int32_t dx, int32_t dy)
{
    m_duration = duration;
    m_dx = dx;
    m_dy = dy;
}

// The base is the position at the time of this call, so an entry added in mid-movement starts from
// wherever it then stands.
void CSpriteMoveMode::Add(int32_t entryIndex)
{
    if (GetOwner() == nullptr) return;
    const kuv::SPRITE_ENTRY* entry = GetOwner()->GetEntry(entryIndex);
    if (entry == nullptr) return;
    m_entries.AddTail(MOVE_ENTRY{entry->dx, entry->dy, entryIndex});
}

bool CSpriteMoveMode::Start()
{
    m_start = kuv::SpriteClockNow();
    // Each Start appends another timer, while each Stop queues the removal of one.
    SetTimer(kMoveTimer, 0);
    return true;
}

int32_t CSpriteMoveMode::Progress(uint32_t elapsed, uint32_t duration)
{
    if (duration == 0) return kFullProgress;
    // elapsed x 1024 needs up to 42 bits.
    const uint64_t progress = static_cast<uint64_t>(elapsed) * kFullProgress / duration;
    return progress >= static_cast<uint64_t>(kFullProgress) ? kFullProgress : static_cast<int32_t>(progress);
}

int64_t CSpriteMoveMode::Offset(int32_t offset, int32_t progress)
{
    const int64_t product = static_cast<int64_t>(offset) * progress;
    // Division toward minus infinity, like an arithmetic shift by 10: -100 at 1 step gives -1.
    return product >= 0 ? product / kFullProgress : -((-product + kFullProgress - 1) / kFullProgress);
}

void CSpriteMoveMode::OnTimer(int32_t id)
{
    if (id != kMoveTimer || GetOwner() == nullptr) return;
    const uint32_t elapsed = kuv::SpriteClockNow() - m_start;   // modulo 2^32, right across a wrap
    // Past the duration the progress stays full, and the entries are placed at the end again on
    // each firing until the timer is removed.
    Place(Progress(elapsed, m_duration));
}

// Works without a previous Start too: the listed entries then jump straight to their end
// positions.
void CSpriteMoveMode::Stop()
{
    if (GetOwner() == nullptr) return;
    Place(kFullProgress);
    KillTimer(kMoveTimer);
}

void CSpriteMoveMode::Reset()
{
    Stop();
    // Kills queued by Stop would otherwise remove the timer of the next Start.
    KillAllTimers();
    // Cleared only after Stop, which still needs the offsets and the entry list to place the
    // entries.
    m_dx = 0;
    m_dy = 0;
    m_start = 0;
    m_duration = 0;
    m_entries.RemoveAll();
}

// Positions are computed from the recorded base, not from the current position, so rounding does
// not add up over the steps. With base 40, offset 100 and progress 256 the entry lands at 40 + 25
// = 65.
void CSpriteMoveMode::Place(int32_t progress)
{
    ver2::CSpriteCtrl* owner = GetOwner();
    if (owner == nullptr) return;
    const int64_t offsetX = Offset(m_dx, progress);
    const int64_t offsetY = Offset(m_dy, progress);
    for (CListPos<MOVE_ENTRY> pos = m_entries.GetHeadPosition(); pos.IsValid(); pos.Next()) {
        const MOVE_ENTRY& moved = pos.node->value;
        // Looked up by index on each step, because the entry may have been deleted or replaced
        // since Add.
        kuv::SPRITE_ENTRY* entry = owner->GetEntry(moved.index);
        if (entry == nullptr) continue;
        owner->InvalidateEntry(entry);
        entry->dx = ClampToInt32(moved.baseX + offsetX);
        entry->dy = ClampToInt32(moved.baseY + offsetY);
        owner->InvalidateEntry(entry);
    }
}

}  // namespace org
