// Sprite timers and move modes, driven by a fake clock: firing and removal rules, progress of a
// move (long durations included), reuse after Reset, and the links between modes and the
// controllers that hold them.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/SpriteCtrl2.h"
#include "engine/graphics/SpriteMode.h"
#include "engine/graphics/SpriteTimer.h"
#include "tests/engine/graphics/SpriteFixtures.h"

namespace {

using kuv::SPRITE_ENTRY;
using spritetest::DirtyAt;
using spritetest::DirtyOf;
using spritetest::FakeSpriteClock;

// An entry's destination.
struct Pt {
    int32_t x;
    int32_t y;
    bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& out, const Pt& p)
{
    return out << "(" << p.x << ", " << p.y << ")";
}

class Recorder : public kuv::CSpriteTimer {
public:
    void OnTimer(int32_t id) override
    {
        fired.push_back(id);
        if (hook) hook(*this, id);
    }
    std::vector<int32_t> fired;
    std::function<void(Recorder&, int32_t)> hook;
};

TEST(SpriteTimerTest, FiresDueTimersInOrderAndReschedules)
{
    FakeSpriteClock clock;
    Recorder timers;
    timers.SetTimer(1, 100);
    timers.SetTimer(2, 0);

    timers.Update(50);
    EXPECT_EQ(timers.fired, (std::vector<int32_t>{2}));
    timers.Update(100);   // timer 1 due at 100; timer 2 again (due 50)
    EXPECT_EQ(timers.fired, (std::vector<int32_t>{2, 1, 2}));
    timers.fired.clear();
    timers.Update(199);   // timer 1 next due at 200
    EXPECT_EQ(timers.fired, (std::vector<int32_t>{2}));
    timers.fired.clear();
    timers.Update(0xffffffff);   // the skip value makes everything due
    EXPECT_EQ(timers.fired, (std::vector<int32_t>{1, 2}));

    // Due times count from the sprite clock at SetTimer.
    Recorder later;
    clock.Advance(1000);
    later.SetTimer(3, 10);
    later.Update(1009);
    EXPECT_TRUE(later.fired.empty());
    later.Update(1010);
    EXPECT_EQ(later.fired, (std::vector<int32_t>{3}));
}

TEST(SpriteTimerTest, KillsAreQueuedUntilTheNextUpdate)
{
    FakeSpriteClock clock;
    Recorder timers;
    timers.SetTimer(5, 0);
    timers.SetTimer(5, 0);   // a second timer with the same id
    timers.Update(0);
    EXPECT_EQ(timers.fired, (std::vector<int32_t>{5, 5}));

    timers.KillTimer(5);
    EXPECT_EQ(timers.GetTimerCount(), 2);   // only queued
    EXPECT_EQ(timers.GetQueuedKillCount(), 1);
    timers.fired.clear();
    timers.Update(0);   // one of the two goes
    EXPECT_EQ(timers.fired, (std::vector<int32_t>{5}));
    EXPECT_EQ(timers.GetQueuedKillCount(), 0);

    // Several ids queued before one Update all go in it; an unknown id is skipped.
    timers.SetTimer(1, 0);
    timers.SetTimer(2, 0);
    timers.SetTimer(3, 0);
    timers.KillTimer(1);
    timers.KillTimer(42);
    timers.KillTimer(3);
    timers.KillTimer(5);
    timers.fired.clear();
    timers.Update(0);
    EXPECT_EQ(timers.fired, (std::vector<int32_t>{2}));
    EXPECT_EQ(timers.GetTimerCount(), 1);
}

TEST(SpriteTimerTest, TimersSetFromOnTimerWaitForTheNextUpdate)
{
    FakeSpriteClock clock;
    Recorder timers;
    // Re-arming with interval 0 from OnTimer: fires once per Update, never loops within one.
    timers.hook = [](Recorder& self, int32_t id) {
        if (id == 1) self.SetTimer(1, 0);
    };
    timers.SetTimer(1, 0);
    timers.Update(0);
    EXPECT_EQ(timers.fired.size(), 1u);
    EXPECT_EQ(timers.GetTimerCount(), 2);
    timers.Update(0);
    EXPECT_EQ(timers.fired.size(), 3u);   // the two timers present at the start of the pass
    EXPECT_EQ(timers.GetTimerCount(), 4);

    // An Update from within OnTimer does nothing; dropping all timers ends the pass.
    Recorder nested;
    nested.hook = [](Recorder& self, int32_t id) {
        if (id == 1) self.Update(0);
        if (id == 2) self.KillAllTimers();
    };
    nested.SetTimer(1, 0);
    nested.SetTimer(2, 0);
    nested.SetTimer(3, 0);
    nested.KillTimer(3);   // queued kills go too
    nested.Update(0);
    EXPECT_EQ(nested.fired, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(nested.GetTimerCount(), 0);
    EXPECT_EQ(nested.GetQueuedKillCount(), 0);
}

TEST(SpriteMoveArithmeticTest, ProgressAndOffset)
{
    using Mode = org::CSpriteMoveMode;
    struct Case {
        uint32_t elapsed;
        uint32_t duration;
        int32_t progress;
    };
    const Case progress[] = {
        {0, 500, 0},
        {250, 500, 512},
        {499, 500, 1021},
        {500, 500, 1024},
        {600, 500, 1024},
        {7, 0, 1024},
        {1500000000u, 3000000000u, 512},      // past 2^31 ms: elapsed x 1024 needs 41 bits
        {0x80000000u, 3000000000u, 733},
        {0xffffffffu, 3000000000u, 1024},
        {0x80000000u, 0xffffffffu, 512},
        {0xfffffffeu, 0xffffffffu, 1023},
        {0x7fffffffu, 0x80000000u, 1023},
    };
    for (const Case& c : progress) {
        EXPECT_EQ(Mode::Progress(c.elapsed, c.duration), c.progress) << c.elapsed << " of " << c.duration;
    }

    struct OffsetCase {
        int32_t offset;
        int32_t progress;
        int64_t expected;
    };
    const OffsetCase offsets[] = {
        {100, 512, 50},
        {-100, 1, -1},   // rounds toward minus infinity
        {-600, 512, -300},
        {-1024, 1, -1},
        {-1025, 1, -2},
        {100, 1024, 100},
        {2000000000, 512, 1000000000},   // the product needs 41 bits
        {INT32_MIN, 1024, INT32_MIN},
        {INT32_MAX, 1023, 2145386495},
    };
    for (const OffsetCase& c : offsets) {
        EXPECT_EQ(Mode::Offset(c.offset, c.progress), c.expected) << c.offset << " at " << c.progress;
    }
}

class SpriteMoveModeTest : public spritetest::PoolTest {
protected:
    // Image 0 of 4 x 4; entry 0 at (10, 700), entry 1 at (20, 30), both 10 x 10, visible. Clean.
    void Build(ver2::CSpriteCtrl& ctrl)
    {
        ASSERT_TRUE(ctrl.CreateGraphic(0, 4, 4));
        ctrl.SetEntry(0, SPRITE_ENTRY{0, 0, 10, 10, 10, 700, 0, 1, 255}, false);
        ctrl.SetEntry(1, SPRITE_ENTRY{0, 0, 10, 10, 20, 30, 0, 1, 255}, false);
        ctrl.ClearUpdate();
    }
    static Pt Pos(const ver2::CSpriteCtrl& ctrl, int32_t index)
    {
        const SPRITE_ENTRY* entry = ctrl.GetEntry(index);
        return entry != nullptr ? Pt{entry->dx, entry->dy} : Pt{-1, -1};
    }
    FakeSpriteClock clock;
};


TEST_F(SpriteMoveModeTest, EntriesFollowTheClock)
{
    struct Case {
        uint32_t startAt;   // sprite clock when started
        uint32_t duration;
        int32_t dx, dy;
        uint32_t elapsed;
        Pt expected;        // entry 0, based at (10, 700)
        uint32_t updateWith = 0;   // the value given to UpdateModes; 0: the sprite clock now
    };
    const Case cases[] = {
        {0, 500, 100, -600, 0, {10, 700}},
        {0, 500, 100, -600, 1, {10, 698}},   // p = 2: 0 and -2 (floored)
        {0, 500, 100, -600, 250, {60, 400}},
        {0, 500, 100, -600, 499, {109, 101}},
        {0, 500, 100, -600, 600, {110, 100}},   // never past the end
        {0, 0, 100, -600, 0, {110, 100}},       // duration 0: the end on the first tick
        // Elapsed time taken across the clock's wrap. (The timer, due at 0xffffff00, fires for
        // the skip value only: due times compare unsigned.)
        {0xffffff00u, 512, 100, 0, 256, {60, 700}, 0xffffffffu},
        {0, 3000000000u, 1000, 0, 1500000000u, {510, 700}},
        {0, 3000000000u, 1000, 0, 0x80000000u, {725, 700}},   // p = 733: 715
        {0, 3000000000u, 2000000000, 0, 1500000000u, {1000000010, 700}},
        {0, 0xffffffffu, 0, 100, 0xfffffffeu, {10, 799}},
        {0, 100, INT32_MIN, INT32_MAX, 100, {INT32_MIN + 10, INT32_MAX}},   // y clamped to int32
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " ms, " << c.elapsed << " elapsed");
        clock.Restart();   // the sprite clock at 0 for each case
        ver2::CSpriteCtrl ctrl(&pool);
        Build(ctrl);
        if (HasFatalFailure()) return;
        org::CSpriteMoveMode mode(&ctrl);
        mode.Add(0);
        mode.SetMove(c.duration, c.dx, c.dy);
        ctrl.AddMode(&mode);

        clock.Advance(c.startAt);
        ctrl.StartModes();
        clock.Advance(c.elapsed);
        ctrl.UpdateModes(c.updateWith != 0 ? c.updateWith : clock.SpriteNow());
        EXPECT_EQ(Pos(ctrl, 0), c.expected);
        EXPECT_EQ(Pos(ctrl, 1), (Pt{20, 30}));   // not listed

        ctrl.StopModes();
        ctrl.RemoveMode(&mode);
        mode.Reset();
    }
}

TEST_F(SpriteMoveModeTest, ProgressIsReadFromTheClockNotFromTheUpdateValue)
{
    ver2::CSpriteCtrl ctrl(&pool);
    Build(ctrl);
    org::CSpriteMoveMode mode(&ctrl);
    mode.Add(1);
    mode.SetMove(500, 100, 0);
    ctrl.AddMode(&mode);
    ctrl.StartModes();
    clock.Advance(250);
    ctrl.UpdateModes(0xffffffff);   // skipping: the timer fires, the clock says half way
    EXPECT_EQ(Pos(ctrl, 1), (Pt{70, 30}));
    // Old and new area of the moved entry.
    EXPECT_EQ(DirtyOf(ctrl), DirtyAt(20, 30, 80, 40));

    // A value before the timer's due time fires nothing.
    ctrl.ClearUpdate();
    mode.SetTimer(7, 1000);
    mode.KillTimer(1);
    ctrl.UpdateModes(clock.SpriteNow());
    EXPECT_EQ(DirtyOf(ctrl), spritetest::Clean());
    ctrl.RemoveMode(&mode);
    mode.Reset();
}

TEST_F(SpriteMoveModeTest, StopPutsEntriesAtTheEndAndSkipsDeletedOnes)
{
    ver2::CSpriteCtrl ctrl(&pool);
    Build(ctrl);
    org::CSpriteMoveMode mode(&ctrl);
    mode.Add(0);
    mode.Add(1);
    mode.Add(6);   // no such entry: not listed
    mode.Add(-1);
    EXPECT_EQ(mode.GetEntryCount(), 2);
    mode.SetMove(1000, -5, 5);
    ctrl.AddMode(&mode);
    ctrl.StartModes();

    ctrl.DeleteEntry(0);   // deleted between Add and the tick
    clock.Advance(100);
    ctrl.UpdateModes(clock.SpriteNow());
    mode.OnTimer(2);       // another id changes nothing
    EXPECT_EQ(Pos(ctrl, 1), (Pt{19, 30}));   // -5 x 102 >> 10 = -1, 5 x 102 >> 10 = 0

    ctrl.ClearUpdate();
    ctrl.StopModes();
    EXPECT_EQ(Pos(ctrl, 1), (Pt{15, 35}));
    EXPECT_EQ(Pos(ctrl, 0), (Pt{-1, -1}));
    EXPECT_EQ(DirtyOf(ctrl), DirtyAt(15, 30, 29, 45));
    // The timer goes at the next Update; the entries stay where Stop left them.
    clock.Advance(100);
    ctrl.UpdateModes(clock.SpriteNow());
    EXPECT_EQ(mode.GetTimerCount(), 0);
    EXPECT_EQ(Pos(ctrl, 1), (Pt{15, 35}));
    ctrl.RemoveMode(&mode);
    mode.Reset();
    EXPECT_EQ(mode.GetEntryCount(), 0);
}

TEST_F(SpriteMoveModeTest, AResetModeAnimatesAgain)
{
    ver2::CSpriteCtrl ctrl(&pool);
    Build(ctrl);
    org::CSpriteMoveMode mode(&ctrl);

    // The full calling order twice with one mode, and no Update between StopModes and Reset.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Pt base = Pos(ctrl, 1);
        mode.Add(1);
        mode.SetMove(400, 40, 0);
        ctrl.AddMode(&mode);
        ctrl.StartModes();
        clock.Advance(100);
        ctrl.UpdateModes(clock.SpriteNow());
        EXPECT_EQ(Pos(ctrl, 1), (Pt{base.x + 10, base.y}));
        clock.Advance(100);
        ctrl.UpdateModes(clock.SpriteNow());
        EXPECT_EQ(Pos(ctrl, 1), (Pt{base.x + 20, base.y}));
        ctrl.StopModes();
        ctrl.RemoveMode(&mode);
        mode.Reset();
        EXPECT_EQ(mode.GetTimerCount(), 0);
        EXPECT_EQ(mode.GetQueuedKillCount(), 0);
        EXPECT_EQ(mode.GetDuration(), 0u);
        EXPECT_EQ(Pos(ctrl, 1), (Pt{base.x + 40, base.y}));
    }
}

TEST_F(SpriteMoveModeTest, OnlyTheFirstModeRuns)
{
    ver2::CSpriteCtrl ctrl(&pool);
    Build(ctrl);
    org::CSpriteMoveMode first(&ctrl);
    org::CSpriteMoveMode second(&ctrl);
    first.Add(0);
    first.SetMove(100, 100, 0);
    second.Add(1);
    second.SetMove(100, 100, 0);
    ctrl.AddMode(&first);
    ctrl.AddMode(&second);
    ctrl.AddMode(nullptr);   // ignored
    EXPECT_EQ(ctrl.GetModeCount(), 2);

    ctrl.StartModes();
    clock.Advance(50);
    ctrl.UpdateModes(clock.SpriteNow());
    ctrl.StopModes();
    EXPECT_EQ(Pos(ctrl, 0), (Pt{110, 700}));
    EXPECT_EQ(Pos(ctrl, 1), (Pt{20, 30}));
    EXPECT_EQ(second.GetTimerCount(), 0);

    // With the first removed, the second is next.
    ctrl.RemoveMode(&first);
    ctrl.StartModes();
    EXPECT_EQ(second.GetTimerCount(), 1);
    ctrl.RemoveMode(&second);
    first.Reset();
    second.Reset();
}

TEST_F(SpriteMoveModeTest, AModeDestroyedWithoutRemoveModeLeavesEveryList)
{
    ver2::CSpriteCtrl ctrl(&pool);
    ver2::CSpriteCtrl other(&pool);
    Build(ctrl);
    org::CSpriteMoveMode keeper(&ctrl);
    auto mode = std::make_unique<org::CSpriteMoveMode>(&ctrl);
    mode->Add(1);
    mode->SetMove(100, 10, 0);
    ctrl.AddMode(mode.get());
    ctrl.AddMode(&keeper);
    ctrl.AddMode(mode.get());   // twice in one list
    other.AddMode(mode.get());
    EXPECT_EQ(mode->GetHolderCount(), 3);
    ctrl.StartModes();

    mode.reset();   // its destructor stops it (entry 1 at its end) and unlinks it
    EXPECT_EQ(Pos(ctrl, 1), (Pt{30, 30}));
    EXPECT_EQ(ctrl.GetModeCount(), 1);
    EXPECT_EQ(other.GetModeCount(), 0);
    // The lists only hold live modes: the remaining one is now first.
    ctrl.StartModes();
    clock.Advance(10);
    ctrl.UpdateModes(clock.SpriteNow());
    ctrl.StopModes();
    EXPECT_EQ(keeper.GetTimerCount(), 1);   // started, its kill still queued
    other.StartModes();
    other.UpdateModes(0xffffffff);
    other.StopModes();

    // RemoveMode and Clear drop the back links, so a later death touches no list.
    ctrl.RemoveMode(&keeper);
    EXPECT_EQ(keeper.GetHolderCount(), 0);
    ctrl.AddMode(&keeper);
    ctrl.Clear();
    EXPECT_EQ(ctrl.GetModeCount(), 0);
    EXPECT_EQ(keeper.GetHolderCount(), 0);
    keeper.Reset();
}

TEST_F(SpriteMoveModeTest, AModeOutlivingItsControllerLosesItsOwner)
{
    auto mode = std::make_unique<org::CSpriteMoveMode>(nullptr);
    {
        ver2::CSpriteCtrl ctrl(&pool);
        Build(ctrl);
        mode = std::make_unique<org::CSpriteMoveMode>(&ctrl);
        mode->Add(0);
        mode->SetMove(100, 10, 10);
        ctrl.AddMode(mode.get());
        ctrl.StartModes();
        EXPECT_EQ(mode->GetOwner(), &ctrl);
    }
    EXPECT_EQ(mode->GetOwner(), nullptr);
    EXPECT_EQ(mode->GetHolderCount(), 0);
    // Everything is a no-op without owner.
    clock.Advance(50);
    mode->Update(clock.SpriteNow());
    mode->Stop();
    EXPECT_FALSE(mode->IsUpdate());
    EXPECT_FALSE(mode->Draw(nullptr, nullptr));
    mode->Add(0);
    EXPECT_EQ(mode->GetEntryCount(), 1);   // the entry added while the owner lived
    mode.reset();
}

TEST_F(SpriteMoveModeTest, BaseModeReportsAndDrawsThroughItsOwner)
{
    ver2::CSpriteCtrl ctrl(&pool);
    ctrl.SetGraphic(0, Solid(2, 1, imgtest::Px{255, 255, 255, 255}));
    ctrl.SetEntry(0, SPRITE_ENTRY{0, 0, 2, 1, 0, 0, 0, 1, 255}, false);
    kuv::CSpriteModeBase mode(&ctrl);
    kuv::CSpriteModeBase ownerless(nullptr);

    EXPECT_FALSE(mode.IsUpdate());
    ctrl.InvalidateEntry(ctrl.GetEntry(0));
    EXPECT_TRUE(mode.IsUpdate());
    EXPECT_FALSE(mode.CUpdate::IsUpdate());   // the mode's own record stays clear
    EXPECT_TRUE(mode.Start());
    EXPECT_EQ(mode.GetTimerCount(), 0);

    kuv::IGraphic* target = Solid(2, 1, imgtest::Px{0, 0, 0, 255});
    EXPECT_TRUE(mode.Draw(nullptr, target));
    EXPECT_EQ(imgtest::PixelAt(*target, 1, 0), (imgtest::Px{252, 252, 252, 255}));
    EXPECT_FALSE(ownerless.Draw(nullptr, target));
    EXPECT_FALSE(ownerless.IsUpdate());
    pool.Delete(target);
}

}  // namespace
