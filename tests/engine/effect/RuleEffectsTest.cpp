// The grey-scale rule effects: which pixels change at a level, the reverse flag both ways, the
// end state, and a rule that does not fit.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/EffectFrames.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/effect/EffectFixtures.h"

namespace {

using fxtest::Bgra;
using fxtest::Channel;
using fxtest::PixelOf;

const uint32_t kFrom = Bgra(10, 60, 110, 160);
const uint32_t kTo = Bgra(250, 200, 150, 100);
// Rule 4 x 2: white at the top left and bottom right, black-ish (1) at the other corners.
const uint8_t kRule[8] = {255, 200, 100, 1, 1, 100, 200, 255};

// (to x D + from x (255 - D)) >> 8 on all four bytes.
uint32_t Weighted(uint32_t from, uint32_t to, int d)
{
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) out |= uint32_t((Channel(to, c) * d + Channel(from, c) * (255 - d)) >> 8) << (8 * c);
    return out;
}

class RuleTest : public fxtest::EffectTest {
protected:
    void SetUp() override
    {
        from = Solid(4, 2, kFrom);
        to = Solid(4, 2, kTo);
        work = Solid(4, 2, 0);
    }
    std::vector<uint32_t> Row0() const
    {
        return {PixelOf(work, 0, 0), PixelOf(work, 1, 0), PixelOf(work, 2, 0), PixelOf(work, 3, 0)};
    }
    kuv::EFFECT_RULE Rule() const { return {kRule, 4, 2}; }

    kuv::IGraphic* from = nullptr;
    kuv::IGraphic* to = nullptr;
    kuv::IGraphic* work = nullptr;
};

TEST_F(RuleTest, WipeTakesTheToPixelsBelowTheLevel)
{
    struct Case {
        bool reverse;
        int u;
        std::vector<uint32_t> row0;   // rule 255, 200, 100, 1
    };
    const std::vector<Case> cases = {
        {false, 2, {kTo, kFrom, kFrom, kFrom}},     // 256 - w < 2: only white
        {false, 57, {kTo, kTo, kFrom, kFrom}},      // 256 - 200 = 56 < 57
        {false, 255, {kTo, kTo, kTo, kFrom}},       // 255 < 255 fails: the darkest waits for the end
        {true, 2, {kFrom, kFrom, kFrom, kTo}},      // w < 2: only the darkest
        {true, 101, {kFrom, kFrom, kTo, kTo}},
        {true, 255, {kFrom, kTo, kTo, kTo}},
    };
    for (const Case& c : cases) {
        kuv::RuleWipeFrame(kuv::ViewOf(work), kuv::ViewOf(from), kuv::ViewOf(to), Rule(), c.reverse, c.u);
        EXPECT_EQ(Row0(), c.row0) << "reverse " << c.reverse << " u " << c.u;
    }
}

TEST_F(RuleTest, FadeWeighsEachPixelByItsRuleLevel)
{
    // s = -100: D = w - 100 without reverse (155, 100, 0, 0), 156 - w with it (0, 0, 56, 155).
    kuv::RuleFadeFrame(kuv::ViewOf(work), kuv::ViewOf(from), kuv::ViewOf(to), Rule(), false, -100);
    EXPECT_EQ(Row0(), (std::vector<uint32_t>{Weighted(kFrom, kTo, 155), Weighted(kFrom, kTo, 100),
                                             Weighted(kFrom, kTo, 0), Weighted(kFrom, kTo, 0)}));
    kuv::RuleFadeFrame(kuv::ViewOf(work), kuv::ViewOf(from), kuv::ViewOf(to), Rule(), true, -100);
    EXPECT_EQ(Row0(), (std::vector<uint32_t>{Weighted(kFrom, kTo, 0), Weighted(kFrom, kTo, 0),
                                             Weighted(kFrom, kTo, 56), Weighted(kFrom, kTo, 155)}));
    // Late levels are held to 255.
    kuv::RuleFadeFrame(kuv::ViewOf(work), kuv::ViewOf(from), kuv::ViewOf(to), Rule(), false, 255);
    EXPECT_EQ(PixelOf(work, 3, 0), Weighted(kFrom, kTo, 255));
}

TEST_F(RuleTest, DelayedFadeStartsEachPixelAfterItsLevelAndClearsAlpha)
{
    // 10 ms per level, 100 ms fade, 600 ms in. Without reverse w' = 256 - w = 1, 56, 156, 255:
    // d = 590 (done), 40 (level 102), -960 and -1950 (not started).
    kuv::RuleDelayFadeFrame(kuv::ViewOf(work), kuv::ViewOf(from), kuv::ViewOf(to), Rule(), false, 600, 10, 100);
    const uint32_t colour = 0x00FFFFFF;
    auto blend = [](int level) {
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c)
            out |= uint32_t((Channel(kTo, c) * level + Channel(kFrom, c) * (255 - level)) >> 8) << (8 * c);
        return out;
    };
    EXPECT_EQ(Row0(), (std::vector<uint32_t>{kTo & colour, blend(102), kFrom & colour, kFrom & colour}));
    // With reverse w' = w: the darkest (1) starts first.
    kuv::RuleDelayFadeFrame(kuv::ViewOf(work), kuv::ViewOf(from), kuv::ViewOf(to), Rule(), true, 600, 10, 100);
    EXPECT_EQ(Row0(), (std::vector<uint32_t>{kFrom & colour, kFrom & colour, kFrom & colour, kTo & colour}));
}

TEST_F(RuleTest, EveryRuleEffectChangesWhiteFirstAndLeavesTheToImageInFrom)
{
    for (int effect : {int(kuv::EFFECT_GRAYSCALEWIPE), int(kuv::EFFECT_GRAYSCALEFADE), int(kuv::EFFECT_GRAYSCALEDELAYFADE)}) {
        fxtest::Paint(from, [](int32_t, int32_t) { return kFrom; });
        screen.NewEffect();
        kuv::EFFECT_RECORD record;
        record.rule = {256, from, to, Rule(), 0};
        record.delayFade = {from, to, Rule(), 0, 1, 10};   // 265 ms in all
        ASSERT_TRUE(kuv::DrawEffectEx(Host(), effect, record));
        ASSERT_GE(screen.frames.size(), 3u);
        // The first frame that shows any change shows it on the white pixels only.
        size_t i = 0;
        while (i + 1 < screen.frames.size() && screen.frames[i].At(0, 0) == kFrom && screen.frames[i].At(3, 1) == kFrom)
            ++i;
        const auto& f = screen.frames[i];
        EXPECT_NE(f.At(0, 0), kFrom) << "effect " << effect;
        EXPECT_EQ(f.At(0, 0), f.At(3, 1)) << "effect " << effect;
        EXPECT_NE(f.At(0, 0), f.At(3, 0)) << "effect " << effect;
        EXPECT_EQ(PixelOf(from, 2, 1), kTo) << "effect " << effect;
        EXPECT_EQ(screen.frames.back().At(3, 0), kTo) << "effect " << effect;
    }
}

TEST_F(RuleTest, ARuleThatIsMissingOrOfAnotherSizeIsLoggedAndCrossFades)
{
    testsupport::LogCapture log;
    const uint8_t small[2] = {255, 1};
    struct Case {
        kuv::EFFECT_RULE rule;
        const char* line;
    };
    const std::vector<Case> cases = {
        {{small, 2, 1}, "DrawGrayScaleWipe(){ rule 2x1 != image 4x2 }"},
        {{nullptr, 4, 2}, "DrawGrayScaleWipe(){ rule == NULL }"},
    };
    for (const Case& c : cases) {
        fxtest::Paint(from, [](int32_t, int32_t) { return kFrom; });
        screen.NewEffect();
        ASSERT_TRUE(kuv::DrawGrayScaleWipe(Host(), {100, from, to, c.rule, 0}));
        EXPECT_TRUE(log.Has(c.line)) << c.line;
        // A cross-fade: whole rows change together (odd rows first), so the corners of row 0 match.
        EXPECT_EQ(screen.frames.size(), 11u);
        EXPECT_EQ(screen.frames[1].At(0, 0), screen.frames[1].At(3, 0));
        EXPECT_NE(screen.frames[1].At(0, 0), kFrom);
        EXPECT_EQ(PixelOf(from, 0, 0), kTo);
    }
    ASSERT_TRUE(kuv::DrawGrayScaleDelayFade(Host(), {from, to, {small, 2, 1}, 0, 1, 10}));
    EXPECT_TRUE(log.Has("DrawGrayScaleDelayFade(){ rule 2x1 != image 4x2 }"));
}

TEST_F(RuleTest, ImagesOfDifferentOddSizesUseTheRuleOfTheirCommonPart)
{
    testsupport::LogCapture log;
    kuv::IGraphic* wide = Solid(5, 3, kFrom);
    kuv::IGraphic* tall = Solid(3, 5, kTo);
    const std::vector<uint8_t> rule(9, 128);   // 3 x 3
    for (int effect : {int(kuv::EFFECT_GRAYSCALEWIPE), int(kuv::EFFECT_GRAYSCALEFADE), int(kuv::EFFECT_GRAYSCALEDELAYFADE)}) {
        fxtest::Paint(wide, [](int32_t, int32_t) { return kFrom; });
        screen.NewEffect();
        kuv::EFFECT_RECORD record;
        record.rule = {100, wide, tall, {rule.data(), 3, 3}, 1};
        record.delayFade = {wide, tall, {rule.data(), 3, 3}, 1, 1, 10};
        ASSERT_TRUE(kuv::DrawEffectEx(Host(), effect, record));
        EXPECT_TRUE(log.lines.empty()) << effect;   // the rule fits: no cross-fade instead
        EXPECT_EQ(PixelOf(wide, 2, 2), kTo) << effect;
        EXPECT_EQ(PixelOf(wide, 3, 0), kFrom) << effect;   // outside the to image
    }
}

TEST_F(RuleTest, NoTimeShowsTheToImageAtOnce)
{
    ASSERT_TRUE(kuv::DrawGrayScaleFade(Host(Skipping()), {1000, from, to, Rule(), 1}));
    ASSERT_EQ(screen.frames.size(), 1u);
    EXPECT_EQ(screen.frames[0].At(0, 0), kTo);
    EXPECT_EQ(PixelOf(from, 0, 0), kTo);
}

}  // namespace
