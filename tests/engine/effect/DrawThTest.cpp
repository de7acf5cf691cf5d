// The effect context: its work image, its end, and the skip test - alone and inside effects.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/DrawTh.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/effect/EffectFixtures.h"

namespace {

using fxtest::Bgra;
using kuv::CDrawTh;

class DrawThTest : public fxtest::EffectTest {};

TEST_F(DrawThTest, WorkImageIsANamedCloneGivenBackAtTheEndWithThePendingClicks)
{
    kuv::IGraphic* source = Solid(4, 2, Bgra(1, 2, 3, 4));
    {
        CDrawTh th(Host());
        ASSERT_TRUE(th.Init(source));
        ASSERT_NE(th.GetWork(), nullptr);
        EXPECT_NE(th.GetWork(), source);
        EXPECT_STREQ(th.GetWork()->GetName(), "Fade out work");
        EXPECT_EQ(fxtest::PixelOf(th.GetWork(), 3, 1), Bgra(1, 2, 3, 4));
        EXPECT_EQ(pool.GetCount(), 2);
        EXPECT_EQ(screen.discards, 0);
    }
    EXPECT_EQ(pool.GetCount(), 1);
    EXPECT_EQ(screen.discards, 1);
}

TEST_F(DrawThTest, InitFailsWithoutSourceScreenOrClone)
{
    testsupport::LogCapture log;
    CDrawTh noSource(Host());
    EXPECT_FALSE(noSource.Init(nullptr));

    kuv::EFFECT_HOST noScreen = Host();
    noScreen.screen = nullptr;
    CDrawTh withoutScreen(noScreen);
    EXPECT_FALSE(withoutScreen.Init(Solid(2, 2, 0)));

    kuv::IGraphic* empty = pool.NewEmpty();   // nothing to clone
    CDrawTh noClone(Host());
    EXPECT_FALSE(noClone.Init(empty));
    pool.Delete(empty);
    EXPECT_TRUE(log.Has("CDrawTh::Init(){ m_pWork == NULL }"));
    // Effects whose context fails report it and show nothing.
    EXPECT_FALSE(kuv::DrawFadeOut(noScreen, {100, Solid(2, 2, 0), 1, 2, 3}));
    EXPECT_FALSE(kuv::DrawMosaicIn(Host(), {100, nullptr}));
    EXPECT_TRUE(screen.frames.empty());
}

TEST_F(DrawThTest, SkipTestFollowsItsThreeStates)
{
    struct Case {
        const char* what;
        std::vector<int> ctrl;       // polls at which Ctrl is down
        std::vector<int> left;       // polls at which the left button is down
        std::vector<bool> results;   // of polls 1, 2, ...
    };
    const std::vector<Case> cases = {
        {"nothing held", {}, {}, {false, false, false, false}},
        {"Ctrl ends at once", {1}, {}, {true}},
        {"Ctrl later", {3}, {}, {false, false, true}},
        {"a click ends one poll later", {}, {3}, {false, false, false, true, true}},
        {"a button held from the start", {}, {1, 2, 3}, {false, false, true}},
        {"Ctrl and button together at first", {1}, {1}, {true, false, false}},   // state stays 0 once
        {"Ctrl released after a skip state 2", {2}, {}, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        screen.polls = 0;
        screen.ctrl = [&c](int poll) { return std::find(c.ctrl.begin(), c.ctrl.end(), poll) != c.ctrl.end(); };
        screen.left = [&c](int poll) { return std::find(c.left.begin(), c.left.end(), poll) != c.left.end(); };
        CDrawTh th(Host());
        ASSERT_TRUE(th.Init(Solid(1, 1, 0)));
        for (size_t i = 0; i < c.results.size(); ++i)
            EXPECT_EQ(th.IsSkip(), c.results[i]) << c.what << ", poll " << i + 1;
    }
}

// Frames of a 1000 ms fade-out drawn before it ends, Ctrl or the button being down from a poll.
class SkipInEffectTest : public fxtest::EffectTest {
protected:
    size_t FramesWith(std::function<bool(int)> ctrl, std::function<bool(int)> left)
    {
        screen.ctrl = std::move(ctrl);
        screen.left = std::move(left);
        screen.polls = 0;
        screen.NewEffect();
        EXPECT_TRUE(kuv::DrawFadeOut(Host(), {1000, Solid(4, 2, Bgra(9, 9, 9, 255)), 0, 0, 0}));
        return screen.frames.size() - 1;   // less the final picture
    }
};

TEST_F(SkipInEffectTest, CtrlEndsAtTheFrameItIsSeenAndAClickOneFrameLater)
{
    EXPECT_EQ(FramesWith(nullptr, nullptr), 100u);   // 10 ms per frame over 1000 ms
    EXPECT_EQ(FramesWith([](int poll) { return poll >= 3; }, nullptr), 3u);
    EXPECT_EQ(FramesWith(nullptr, [](int poll) { return poll == 3; }), 4u);
    EXPECT_EQ(screen.discards, 3);   // every effect dropped the clicks made while it ran
}

TEST_F(SkipInEffectTest, CutinAndZoomRunTheirWholeTimeWhateverIsHeld)
{
    screen.ctrl = [](int) { return true; };
    kuv::IGraphic* base = Solid(8, 6, Bgra(0, 0, 0, 255));
    kuv::IGraphic* moving = Solid(2, 2, Bgra(255, 255, 255, 255));
    ASSERT_TRUE(kuv::DrawCutin(Host(), {100, base, moving, 0, 0, 6, 4}));
    EXPECT_EQ(screen.frames.size(), 11u);   // 10 ms steps to 100 ms, and the end position
    EXPECT_EQ(screen.polls, 0);
    screen.NewEffect();
    ASSERT_TRUE(kuv::DrawStretch(Host(), {100, RECT{0, 0, 4, 3}, RECT{0, 0, 8, 6}, base}));
    EXPECT_GE(screen.Elapsed(screen.frames[screen.frames.size() - 2]), 90u);
    EXPECT_EQ(screen.polls, 0);
}

}  // namespace
