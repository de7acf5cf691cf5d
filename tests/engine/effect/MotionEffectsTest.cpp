// The cut-in, the shake and the zoom.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/EffectFrames.h"
#include "tests/engine/effect/EffectFixtures.h"

namespace {

using fxtest::Bgra;
using fxtest::PixelOf;

class MotionTest : public fxtest::EffectTest {};

const uint32_t kBase = Bgra(0, 0, 0, 255);
const uint32_t kMoving = Bgra(255, 255, 255, 255);

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(MotionTest, CutinShowsOnlyTheAreaItLeavesAndEntersAndEndsInTheBase)
{
    kuv::IGraphic* base = Solid(8, 6, kBase);
    kuv::IGraphic* moving = Solid(2, 2, kMoving);
    ASSERT_TRUE(kuv::DrawCutin(Host(), {100, base, moving, 0, 0, 6, 4}));
    ASSERT_EQ(screen.frames.size(), 11u);
    // 10 ms: progress 102, x = (102 x 6) >> 10 = 0, y = 0: only the new place.
    EXPECT_TRUE(SameRect(screen.frames[0].rects.at(0), RECT{0, 0, 2, 2}));
    // 50 ms: progress 512, (3, 2), after (2, 1) at 40 ms (progress 409): the union of both.
    EXPECT_TRUE(SameRect(screen.frames[4].rects.at(0), RECT{2, 1, 5, 4}));
    EXPECT_EQ(screen.frames[4].At(3, 2), kMoving);
    EXPECT_EQ(screen.frames[4].At(2, 1), kBase);   // the base is back where it was
    // The end position (6, 4), drawn into the base itself.
    EXPECT_EQ(screen.WindowAt(7, 5), kMoving);
    EXPECT_EQ(screen.WindowAt(3, 2), kBase);
    EXPECT_EQ(PixelOf(base, 6, 4), kMoving);
    EXPECT_EQ(PixelOf(base, 5, 3), kBase);
}

TEST_F(MotionTest, CutinNeedsBothImages)
{
    EXPECT_FALSE(kuv::DrawCutin(Host(), {100, Solid(2, 2, 0), nullptr, 0, 0, 1, 1}));
    EXPECT_FALSE(kuv::DrawCutin(Host(), {100, nullptr, Solid(2, 2, 0), 0, 0, 1, 1}));
    EXPECT_TRUE(screen.frames.empty());
}

TEST_F(MotionTest, VibrationDrawsTwiceCountFramesAnIntervalApartThenTheImageInPlace)
{
    screen.step = 0;   // only the 1 ms sleeps move the clock
    kuv::IGraphic* image = Solid(8, 6, kMoving);
    ASSERT_TRUE(kuv::DrawVibration(Host(), {800, image, 3, -1, 2, -3, 4}));
    ASSERT_EQ(screen.frames.size(), 7u);
    for (int k = 0; k < 6; ++k) {
        const auto& f = screen.frames[k];
        EXPECT_EQ(screen.Elapsed(f), uint32_t((k + 1) * 100)) << k;   // 800 / (2 x 3 + 2)
        EXPECT_EQ(f.dx, k % 2 == 0 ? 2 : -1) << k;
        EXPECT_EQ(f.dy, k % 2 == 0 ? 4 : -3) << k;
    }
    EXPECT_EQ(screen.frames[6].dx, 0);
    EXPECT_EQ(screen.frames[6].dy, 0);
}

TEST_F(MotionTest, VibrationWithoutFramesOnlyShowsTheImage)
{
    // A count of -1 would make the interval's divisor 2 x count + 2 zero.
    for (int32_t count : {-1, 0, -100}) {
        screen.NewEffect();
        ASSERT_TRUE(kuv::DrawVibration(Host(), {800, Solid(2, 2, kMoving), count, 1, 2, 3, 4}));
        ASSERT_EQ(screen.frames.size(), 1u) << count;
        EXPECT_EQ(screen.frames[0].dx, 0);
    }
}

TEST_F(MotionTest, VibrationWhileSkippingRunsWithoutWaitingUntilCtrl)
{
    ASSERT_TRUE(kuv::DrawVibration(Host(Skipping()), {800, Solid(2, 2, kMoving), 3, 1, 2, 3, 4}));
    EXPECT_EQ(screen.frames.size(), 7u);
    EXPECT_TRUE(screen.sleeps.empty());
    screen.NewEffect();
    screen.ctrl = [](int) { return true; };
    ASSERT_TRUE(kuv::DrawVibration(Host(), {800, Solid(2, 2, kMoving), 3, 1, 2, 3, 4}));
    EXPECT_EQ(screen.frames.size(), 1u);   // skipped before the first shaking frame
}

TEST_F(MotionTest, StretchMovesTheSourceRectangleAndEndsOnTheEndRectangle)
{
    kuv::IGraphic* image = Image(8, 6, [](int32_t x, int32_t y) { return Bgra(uint8_t(x), uint8_t(y), 0, 255); });
    ASSERT_TRUE(kuv::DrawStretch(Host(), {100, RECT{0, 0, 8, 6}, RECT{4, 2, 6, 4}, image}));
    // Steps u = 1, 11, ..., 91; then the end rectangle.
    ASSERT_EQ(screen.frames.size(), 11u);
    // u = 51: left 0 + 4 x 51 / 100 = 2, top 1, right 8 - 2 x 51 / 100 = 7, bottom 5.
    const auto& mid = screen.frames[5];
    EXPECT_EQ(mid.At(0, 0), Bgra(2, 1, 0, 255));
    EXPECT_EQ(mid.At(7, 5), Bgra(6, 4, 0, 255));
    // The end: 2 x 2 pixels from (4, 2) over 8 x 6, each 4 x 3.
    const auto& end = screen.frames.back();
    EXPECT_EQ(end.At(3, 2), Bgra(4, 2, 0, 255));
    EXPECT_EQ(end.At(4, 3), Bgra(5, 3, 0, 255));
    EXPECT_EQ(PixelOf(image, 7, 5), Bgra(7, 5, 0, 255));   // the image itself is not changed
}

TEST_F(MotionTest, StretchOntoAnAreaSmallerThanThePictureShowsTheRectangleOverThatArea)
{
    // A picture twice the window's size: the rectangle fills the window's 4 x 3, not 8 x 6.
    kuv::IGraphic* image = Image(8, 6, [](int32_t x, int32_t y) { return Bgra(uint8_t(x), uint8_t(y), 0, 255); });
    ASSERT_TRUE(kuv::DrawStretch(Host(), {0, RECT{0, 0, 8, 6}, RECT{4, 2, 6, 4}, image, 4, 3}));
    const auto& end = screen.frames.back();
    ASSERT_EQ(end.width, 4);
    ASSERT_EQ(end.height, 3);
    // 2 x 2 pixels from (4, 2) over 4 x 3: columns 0-1 from x 4, 2-3 from x 5; rows 0-1 from y 2.
    EXPECT_EQ(end.At(1, 1), Bgra(4, 2, 0, 255));
    EXPECT_EQ(end.At(2, 2), Bgra(5, 3, 0, 255));
}

TEST(StretchFrameTest, HoldsOutsidePixelsToTheEdgeAndMirrorsAReversedRectangle)
{
    std::vector<uint32_t> src = {1, 2, 3};
    std::vector<uint32_t> dst(6);
    kuv::PIXEL_VIEW s{reinterpret_cast<uint8_t*>(src.data()), 3, 1, 12};
    kuv::PIXEL_VIEW d{reinterpret_cast<uint8_t*>(dst.data()), 6, 1, 24};
    kuv::StretchFrame(d, s, RECT{-1, 0, 5, 1});
    EXPECT_EQ(dst, (std::vector<uint32_t>{1, 1, 2, 3, 3, 3}));
    kuv::StretchFrame(d, s, RECT{3, 0, 0, 1});
    EXPECT_EQ(dst, (std::vector<uint32_t>{3, 3, 3, 2, 2, 1}));
}

}  // namespace
