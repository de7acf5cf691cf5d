// The blind: which bands of the to image each frame shows, in all eight directions, and its end.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/effect/EffectFixtures.h"

namespace {

using fxtest::Bgra;
using fxtest::PixelOf;

std::string Str(const std::vector<RECT>& rects)
{
    std::string s;
    for (const RECT& r : rects)
        s += "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + "}";
    return s;
}

class BlindTest : public fxtest::EffectTest {
protected:
    // The rectangles shown at the frame of that elapsed time ("none" when no frame was shown then).
    std::string BandsAt(uint32_t elapsed) const
    {
        for (const auto& f : screen.frames) {
            if (screen.Elapsed(f) == elapsed) return Str(f.rects);
        }
        return "none";
    }
    const uint32_t kFrom = Bgra(1, 1, 1, 255);
    const uint32_t kTo = Bgra(2, 2, 2, 255);
};

TEST_F(BlindTest, BandsGrowFromTheirEdgesInEveryDirection)
{
    // 8 x 6, stripes of 4 (three stripes each way), 100 ms each, 50 ms apart. At 80 ms stripe 0 has
    // grown 3 pixels and stripe 1 one pixel; stripe 2 has not started.
    struct Case {
        int32_t direction;
        const char* bands;
    };
    const std::vector<Case> cases = {
        {0, "{0,0,3,6}{4,0,5,6}"},   // columns from the left edge, growing right
        {2, "{3,0,4,6}"},            // columns growing left from their edge (stripe 0 is off screen)
        {4, "{5,0,8,6}{3,0,4,6}"},   // columns from the right, growing left
        {6, "{4,0,5,6}"},            // from the right, growing right
        {1, "{0,0,8,3}{0,4,8,5}"},   // rows from the top, growing down
        {3, "{0,3,8,4}"},            // rows growing up
        {5, "{0,2,8,3}"},            // rows from the bottom, growing down
        {7, "{0,3,8,6}{0,1,8,2}"},   // rows from the bottom, growing up
    };
    for (const Case& c : cases) {
        screen.NewEffect();
        kuv::IGraphic* from = Solid(8, 6, kFrom);
        kuv::IGraphic* to = Solid(8, 6, kTo);
        ASSERT_TRUE(kuv::DrawBraind(Host(), {100, from, to, 4, 50, c.direction}));
        EXPECT_EQ(BandsAt(80), c.bands) << "direction " << c.direction;
        // The last stripe finishes at 200 ms, and by then the bands have covered the window.
        EXPECT_EQ(screen.LastElapsed(), 200u) << "direction " << c.direction;
        for (int32_t y = 0; y < 6; ++y) {
            for (int32_t x = 0; x < 8; ++x)
                EXPECT_EQ(screen.WindowAt(x, y), kTo) << "direction " << c.direction << " at " << x << "," << y;
        }
        EXPECT_EQ(PixelOf(from, 0, 0), kTo);
        EXPECT_EQ(PixelOf(from, 7, 5), kTo);
    }
}

TEST_F(BlindTest, AFinishedStripeIsShownWholeOnceAndThenLeftAlone)
{
    ASSERT_TRUE(kuv::DrawBraind(Host(), {100, Solid(8, 6, kFrom), Solid(8, 6, kTo), 4, 50, 0}));
    EXPECT_EQ(BandsAt(100), "{0,0,4,6}{4,0,6,6}");   // stripe 1 at 2 pixels; stripe 2 at 0 shows nothing
    EXPECT_EQ(BandsAt(110), "{4,0,6,6}");
    // Everything the window shows at the end is the to image.
    for (int32_t y = 0; y < 6; ++y) {
        for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(screen.WindowAt(x, y), kTo) << x << "," << y;
    }
}

TEST_F(BlindTest, WhileSkippingEveryStripeIsFinishedAtItsStart)
{
    // Stripe time and delay scale to 0: no division by a zero stripe time, one frame, done.
    kuv::IGraphic* from = Solid(8, 6, kFrom);
    ASSERT_TRUE(kuv::DrawBraind(Host(Skipping()), {100, from, Solid(8, 6, kTo), 4, 50, 1}));
    ASSERT_EQ(screen.frames.size(), 1u);
    EXPECT_EQ(Str(screen.frames[0].rects), "{0,0,8,4}{0,4,8,6}");
    EXPECT_EQ(PixelOf(from, 3, 3), kTo);
}

TEST_F(BlindTest, CtrlEndsItAtTheFirstPollAndTheToImageStillLandsInFrom)
{
    screen.ctrl = [](int) { return true; };
    kuv::IGraphic* from = Solid(8, 6, kFrom);
    ASSERT_TRUE(kuv::DrawBraind(Host(), {100, from, Solid(8, 6, kTo), 4, 50, 0}));
    EXPECT_EQ(screen.polls, 1);
    EXPECT_EQ(PixelOf(from, 5, 5), kTo);
}

TEST_F(BlindTest, NoStripeSizeOrAnOddPictureStaysInside)
{
    // Stripe size 0 opens nothing and ends when its two stripes have had their time.
    ASSERT_TRUE(kuv::DrawBraind(Host(), {30, Solid(7, 5, kFrom), Solid(7, 5, kTo), 0, 10, 0}));
    EXPECT_TRUE(screen.frames.empty());
    // A to image smaller than the from image: bands stay inside the to image.
    ASSERT_TRUE(kuv::DrawBraind(Host(), {30, Solid(7, 5, kFrom), Solid(3, 3, kTo), 2, 10, 4}));
    for (const auto& f : screen.frames) {
        for (const RECT& r : f.rects) {
            EXPECT_GE(r.left, 0);
            EXPECT_LE(r.right, 3);
            EXPECT_LE(r.bottom, 3);
        }
    }
    EXPECT_FALSE(kuv::DrawBraind(Host(), {30, Solid(7, 5, kFrom), nullptr, 2, 10, 4}));
}

}  // namespace
