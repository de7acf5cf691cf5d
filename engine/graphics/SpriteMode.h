// Sprite modes: timed animations of a second-generation controller's entries (SpriteCtrl2.h).
//
// CSpriteModeBase is a timer list (SpriteTimer.h) bound to one controller, its owner, with start,
// stop, update-query and draw operations. A controller holds its modes by plain pointer and does
// not own them; to keep those pointers from dangling, the links are kept on both sides:
// - a mode records every controller list it was added to, and its destructor removes it from
//   each (RemoveMode is still the normal way out);
// - a controller records the modes made with it as owner, and its destructor sets their owner
//   to null, after which they do nothing.
//
// org::CSpriteMoveMode moves a set of the owner's entries by a fixed offset over a duration,
// with the progress counted in 1024 steps. Use: construct with the controller as owner, Add each
// entry, SetMove, the controller's AddMode; the effect loop calls StartModes once, UpdateModes
// every frame and StopModes once; then RemoveMode, and Reset to use the mode again.
#pragma once

#include <cstdint>

#include "engine/graphics/Graphic.h"
#include "engine/graphics/SpriteTimer.h"
#include "foundation/List.h"
#include "foundation/Rect.h"
#include "foundation/Update.h"

namespace ver2 {
class CSpriteCtrl;
}

namespace kuv {

class CSpriteModeBase : public CSpriteTimer, public CUpdate {
public:
    // owner may be null; it is not owned and must not be destroyed before it has let the mode go
    // (its destructor does that).
    explicit CSpriteModeBase(ver2::CSpriteCtrl* owner);
    // Leaves every controller list that still holds the mode and unbinds from the owner.
    ~CSpriteModeBase() override;

    // True, nothing else.
    virtual bool Start();
    // Nothing.
    virtual void Stop();
    // The owner's update flag; false without owner. (The mode's own CUpdate record stays clear:
    // a mode reports change only through its owner.)
    virtual bool IsUpdate();
    // The owner's Draw; false without owner.
    virtual bool Draw(const org::CRect* clip, IGraphic* target);

    ver2::CSpriteCtrl* GetOwner() const { return m_owner; }
    // How many controller list nodes hold the mode.
    int32_t GetHolderCount() const { return m_holders.GetCount(); }

private:
    friend class ver2::CSpriteCtrl;

    // Drops one record of the controller (called when it unlinks one node holding the mode).
    void ForgetHolder(ver2::CSpriteCtrl* holder);

    ver2::CSpriteCtrl* m_owner;
    // One record per controller list node that holds the mode.
    org::CList<ver2::CSpriteCtrl*> m_holders;
};

}  // namespace kuv

namespace org {

class CSpriteMoveMode : public kuv::CSpriteModeBase {
public:
    // Progress runs from 0 to kFullProgress.
    static constexpr int32_t kFullProgress = 1024;

    // Idle: no move (duration and offsets 0), no entries.
    explicit CSpriteMoveMode(ver2::CSpriteCtrl* owner);
    // Stop (the entries end at their end positions), then the entry list is freed.
    ~CSpriteMoveMode() override;

    void SetMove(uint32_t duration, int32_t dx, int32_t dy);
    // Records the owner's entry at index with its current destination as base; nothing without
    // owner or entry.
    void Add(int32_t entryIndex);

    // start := the sprite clock now; timer 1 with interval 0 (a step on every Update). True.
    bool Start() override;
    // Timer 1 with an owner: places every listed entry that still exists at base + offset x
    // progress, progress taken from the sprite clock now (not the value given to Update).
    void OnTimer(int32_t id) override;
    // With an owner: every listed entry that still exists goes to its end position (base + (dx,
    // dy)), invalidated before and after; then timer 1 is queued for removal.
    void Stop() override;
    // Stop, then back to the state after construction: no timers and no queued kills (so a
    // reused mode animates again), no move, no entries.
    void Reset();

    // elapsed x 1024 / duration in 64 bits, capped at 1024; 1024 for a duration of 0.
    static int32_t Progress(uint32_t elapsed, uint32_t duration);
    // (offset x progress) >> 10 in 64 bits, rounded toward minus infinity.
    static int64_t Offset(int32_t offset, int32_t progress);

    uint32_t GetDuration() const { return m_duration; }
    uint32_t GetStart() const { return m_start; }
    int32_t GetDx() const { return m_dx; }
    int32_t GetDy() const { return m_dy; }
    int32_t GetEntryCount() const { return m_entries.GetCount(); }

private:
    struct MOVE_ENTRY {
        int32_t baseX;
        int32_t baseY;
        int32_t index;
    };

    // Places every listed entry that still exists at the progress.
    void Place(int32_t progress);

    int32_t m_dx = 0;
    int32_t m_dy = 0;
    uint32_t m_start = 0;
    uint32_t m_duration = 0;
    CList<MOVE_ENTRY> m_entries;
};

}  // namespace org
