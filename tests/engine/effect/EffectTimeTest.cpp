// The effect time rule, the progress arithmetic and the word layout of the parameter blocks.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/DrawTh.h"
#include "engine/effect/EffectParams.h"
#include "engine/effect/EffectTime.h"

namespace {

using kuv::EFFECT_TIME_RULE;

TEST(EffectTimeRuleTest, ScalesOnceBySpeedUnlessSkippingOrSwitchedOff)
{
    struct Case {
        bool skipping, scaling, noUseEffect;
        int32_t speed, time, expected;
    };
    const std::vector<Case> cases = {
        {false, true, false, 128, 1000, 501},    // 1000 x 128 / 255 = 501.96
        {false, true, false, 255, 1000, 1000},
        {false, true, false, 1, 254, 0},
        {false, true, false, 0, 1000, 0},        // speed 0: immediate
        {false, true, true, 255, 1000, 0},       // no_use_effect
        {false, false, true, 0, 1000, 1000},     // scaling off: as given, settings ignored
        {true, false, false, 255, 1000, 0},      // skipping beats everything
        {true, true, false, 255, 1000, 0},
        {false, true, false, 255, -5, 0},        // a negative time is no time
        {false, false, false, 255, -5, 0},
        {false, true, false, 300, 1000, 1000},   // speed held to 255
        {false, true, false, 255, 0x7fffffff, 0x7fffffff},   // no 32-bit overflow
    };
    for (const Case& c : cases) {
        EFFECT_TIME_RULE rule;
        rule.skipping = c.skipping;
        rule.scaling = c.scaling;
        rule.noUseEffect = c.noUseEffect;
        rule.effectSpeed = c.speed;
        EXPECT_EQ(kuv::ScaleEffectTime(c.time, rule), c.expected)
            << "skipping " << c.skipping << " scaling " << c.scaling << " off " << c.noUseEffect << " speed "
            << c.speed << " time " << c.time;
    }
}

TEST(EffectProgressTest, UsesSixtyFourBitsAndCapsAtTheScale)
{
    // 4,000,000 x 512 does not fit 32 bits.
    EXPECT_EQ(kuv::EffectProgress(4000000, 8000000, 512), 256);
    EXPECT_EQ(kuv::EffectProgress(0xFFFFFFFFll, 1000, 255), 255);
    EXPECT_EQ(kuv::EffectProgress(10, 1000, 255), 2);
    EXPECT_EQ(kuv::EffectProgress(10, 0, 1024), 1024);   // no time: done, no division
}

TEST(EffectWordsTest, WordsLandInTheFieldsOfTheirEffect)
{
    kuv::EFFECT_RECORD r;
    // Fade colour: red, green, blue are the low bytes of word 2.
    EXPECT_TRUE(kuv::SetEffectWord(r, kuv::EFFECT_FADEOUT, 2, 0x00332211));
    EXPECT_EQ(r.fade.r, 0x11);
    EXPECT_EQ(r.fade.g, 0x22);
    EXPECT_EQ(r.fade.b, 0x33);
    // Cut-in words 3-6 are the two positions, in order x0, y0, x1, y1.
    for (int word = 3; word <= 6; ++word) EXPECT_TRUE(kuv::SetEffectWord(r, kuv::EFFECT_CUTIN, word, word * 10));
    EXPECT_EQ(r.cutin.x0, 30);
    EXPECT_EQ(r.cutin.y0, 40);
    EXPECT_EQ(r.cutin.x1, 50);
    EXPECT_EQ(r.cutin.y1, 60);
    // Zoom: words 1-8 are the two rectangles, left, top, right, bottom.
    for (int word = 1; word <= 8; ++word) EXPECT_TRUE(kuv::SetEffectWord(r, kuv::EFFECT_STRETCH, word, word));
    EXPECT_EQ(r.stretch.start.left, 1);
    EXPECT_EQ(r.stretch.start.bottom, 4);
    EXPECT_EQ(r.stretch.end.left, 5);
    EXPECT_EQ(r.stretch.end.bottom, 8);
    // The rule fade's reverse flag is a byte; the wipe's is the whole word.
    EXPECT_TRUE(kuv::SetEffectWord(r, kuv::EFFECT_GRAYSCALEFADE, 4, 0x100));
    EXPECT_EQ(r.rule.reverse, 0);
    EXPECT_TRUE(kuv::SetEffectWord(r, kuv::EFFECT_GRAYSCALEWIPE, 4, 0x100));
    EXPECT_EQ(r.rule.reverse, 0x100);
    // The delayed fade starts with its images; its times are words 4 and 5.
    kuv::IGraphic* image = reinterpret_cast<kuv::IGraphic*>(uintptr_t{0x1000});
    EXPECT_TRUE(kuv::SetEffectImage(r, kuv::EFFECT_GRAYSCALEDELAYFADE, 1, image));
    EXPECT_EQ(r.delayFade.to, image);
    EXPECT_TRUE(kuv::SetEffectWord(r, kuv::EFFECT_GRAYSCALEDELAYFADE, 5, 77));
    EXPECT_EQ(r.delayFade.fadeTime, 77);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_TRUE(kuv::SetEffectRule(r, kuv::EFFECT_GRAYSCALEDELAYFADE, 2, {bytes, 2, 2}));
    EXPECT_EQ(r.delayFade.rule.bytes, bytes);
    EXPECT_EQ(r.delayFade.rule.width, 2);
}

TEST(EffectWordsTest, RefusesWordsOfAnotherKindOrPlace)
{
    kuv::EFFECT_RECORD r;
    EXPECT_FALSE(kuv::SetEffectWord(r, kuv::EFFECT_OVERLAP, 1, 5));       // an image word
    EXPECT_FALSE(kuv::SetEffectImage(r, kuv::EFFECT_OVERLAP, 0, nullptr));  // a number word
    EXPECT_FALSE(kuv::SetEffectRule(r, kuv::EFFECT_GRAYSCALEWIPE, 2, {}));  // an image word
    EXPECT_FALSE(kuv::SetEffectWord(r, kuv::EFFECT_CUTIN, 7, 1));          // past the block
    EXPECT_FALSE(kuv::SetEffectWord(r, 12, 0, 1));                         // no such effect
    EXPECT_FALSE(kuv::SetEffectWord(r, kuv::EFFECT_FADEIN, -1, 1));
    EXPECT_EQ(r.crossFade.time, 0);
    EXPECT_EQ(r.crossFade.from, nullptr);
}

}  // namespace
