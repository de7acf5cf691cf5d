// DrawEffectEx and DrawSpriteModes.
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/graphics/SpriteCtrl2.h"
#include "engine/graphics/SpriteMode.h"
#include "engine/graphics/SpriteTimer.h"
#include "foundation/GlobalTimer.h"
#include "tests/engine/effect/EffectFixtures.h"

namespace {

using fxtest::Bgra;
using fxtest::PixelOf;

class DispatchTest : public fxtest::EffectTest {};

TEST_F(DispatchTest, MosaicNumbersAndUnknownNumbersDrawNothing)
{
    kuv::EFFECT_RECORD record;
    record.mosaic = {100, Solid(8, 6, 0)};
    for (int effect : {int(kuv::EFFECT_MOSAICIN), int(kuv::EFFECT_MOSAICOUT), 12, -1}) {
        EXPECT_TRUE(kuv::DrawEffectEx(Host(), effect, record)) << effect;
        EXPECT_TRUE(screen.frames.empty()) << effect;
        EXPECT_EQ(pool.GetCount(), 1) << effect;
    }
}

TEST_F(DispatchTest, PassesTheRecordAndLetsTheEffectScaleItsTimeOnce)
{
    kuv::EFFECT_RECORD record;
    kuv::IGraphic* from = Solid(8, 6, Bgra(1, 1, 1, 1));
    kuv::IGraphic* to = Solid(8, 6, Bgra(2, 2, 2, 2));
    ASSERT_TRUE(kuv::SetEffectWord(record, kuv::EFFECT_OVERLAP, 0, 1000));
    ASSERT_TRUE(kuv::SetEffectImage(record, kuv::EFFECT_OVERLAP, 1, from));
    ASSERT_TRUE(kuv::SetEffectImage(record, kuv::EFFECT_OVERLAP, 2, to));
    kuv::EFFECT_TIME_RULE rule;
    rule.effectSpeed = 128;   // 1000 ms -> 501 ms
    ASSERT_TRUE(kuv::DrawEffectEx(Host(rule), kuv::EFFECT_OVERLAP, record));
    EXPECT_EQ(screen.LastElapsed(), 510u);   // the first 10 ms step at or past 501
    EXPECT_EQ(PixelOf(from, 0, 0), Bgra(2, 2, 2, 2));
    // A failing effect's result comes through.
    record.crossFade.to = nullptr;
    EXPECT_FALSE(kuv::DrawEffectEx(Host(), kuv::EFFECT_OVERLAP, record));
}

// An entry of alpha 255 is drawn at opacity 254, so white over black shows as 252.
constexpr uint32_t kShownEntry = Bgra(252, 252, 252, 255);

class SpriteModesTest : public fxtest::EffectTest {
protected:
    void SetUp() override { kuv::SetSpriteClock(&m_clock); }
    void TearDown() override
    {
        kuv::SetSpriteClock(nullptr);
        EffectTest::TearDown();
    }

    // A 2 x 2 white entry at (0, 0) moved 6 pixels right over 100 ms, over a black background.
    void Run(bool expectedResult)
    {
        ver2::CSpriteCtrl ctrl(&pool);
        ASSERT_TRUE(ctrl.CreateGraphic(0, 2, 2));
        fxtest::Paint(ctrl.GetGraphic(0), [](int32_t, int32_t) { return Bgra(255, 255, 255, 255); });
        ctrl.SetEntry(0, kuv::SPRITE_ENTRY{0, 0, 2, 2, 0, 0, 0, 1, 255}, false);
        ctrl.ClearUpdate();
        org::CSpriteMoveMode mode(&ctrl);
        mode.Add(0);
        mode.SetMove(100, 6, 0);
        ctrl.AddMode(&mode);
        kuv::IGraphic* background = Solid(8, 6, Bgra(0, 0, 0, 255));
        EXPECT_EQ(kuv::DrawSpriteModes(Host(), 100, background, &ctrl), expectedResult);
        EXPECT_EQ(ctrl.GetEntry(0)->dx, 6);   // stopped at its end
        ctrl.RemoveMode(&mode);
    }

private:
    org::CGlobalTimer m_clock;   // over the fake screen's clock
};

TEST_F(SpriteModesTest, RedrawsTheChangedAreaEachFrameAndEndsAtTheEndPosition)
{
    Run(true);
    ASSERT_GE(screen.frames.size(), 3u);   // three clock reads per pass of 10 ms each
    // The window shows the entry at its end and the background where it passed.
    EXPECT_EQ(screen.WindowAt(6, 0), kShownEntry);
    EXPECT_EQ(screen.WindowAt(7, 1), kShownEntry);
    EXPECT_EQ(screen.WindowAt(0, 0), Bgra(0, 0, 0, 255));
    EXPECT_EQ(screen.WindowAt(5, 1), Bgra(0, 0, 0, 255));
    // Only the changed area is shown (the entry's two places of one step), never the whole width.
    for (const auto& f : screen.frames) {
        ASSERT_EQ(f.rects.size(), 1u);
        EXPECT_LT(f.rects[0].right - f.rects[0].left, 8);
        EXPECT_EQ(f.rects[0].bottom - f.rects[0].top, 2);
    }
}

TEST_F(SpriteModesTest, CtrlBringsTheMoveToItsEndAtOnce)
{
    screen.ctrl = [](int) { return true; };
    Run(true);
    EXPECT_EQ(screen.polls, 1);
    EXPECT_EQ(screen.WindowAt(6, 0), kShownEntry);
}

TEST_F(SpriteModesTest, NeedsBackgroundAndController)
{
    ver2::CSpriteCtrl ctrl(&pool);
    EXPECT_FALSE(kuv::DrawSpriteModes(Host(), 100, nullptr, &ctrl));
    EXPECT_FALSE(kuv::DrawSpriteModes(Host(), 100, Solid(2, 2, 0), nullptr));
    EXPECT_TRUE(screen.frames.empty());
}

}  // namespace
