// The mosaics: block sizes, sampling, frame count and timing on a real screen size.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/EffectFrames.h"
#include "tests/engine/effect/EffectFixtures.h"

namespace {

using fxtest::Bgra;

// A different value for every pixel of an 800 x 600 picture.
uint32_t Unique(int32_t x, int32_t y) { return Bgra(uint8_t(x), uint8_t(y), uint8_t((x >> 8) | (y >> 8) << 4), 255); }

class MosaicTest : public fxtest::EffectTest {
protected:
    MosaicTest() : EffectTest(800, 600) {}

    // Whether the frame is the mosaic of block size g of the Unique picture (checked on a grid of
    // places that hits every block's edges and middle).
    static bool IsMosaic(const fxtest::FakeEffectScreen::Frame& f, int32_t g)
    {
        for (int32_t y = 0; y < 600; y += (y % 16 == 0 ? 1 : 7)) {
            for (int32_t x = 0; x < 800; x += (x % 16 == 0 ? 1 : 5)) {
                const int32_t sx = std::min(x / g * g + g / 2, 799);
                const int32_t sy = std::min(y / g * g + g / 2, 599);
                if (f.At(x, y) != Unique(sx, sy)) return false;
            }
        }
        return true;
    }
};

TEST_F(MosaicTest, MosaicInHalvesTheBlocksFrom1024To2AtATenthOfTheTimeEach)
{
    screen.step = 1;
    kuv::IGraphic* image = Image(800, 600, Unique);
    ASSERT_TRUE(kuv::DrawMosaicIn(Host(), {1000, image}));
    ASSERT_EQ(screen.frames.size(), 11u);
    for (int j = 0; j < 10; ++j) {
        EXPECT_TRUE(IsMosaic(screen.frames[j], 1024 >> j)) << "frame " << j;
        EXPECT_EQ(screen.Elapsed(screen.frames[j]), uint32_t(j * 100)) << "frame " << j;
    }
    // Block 1024: one colour, the pixel at (512, 512).
    EXPECT_EQ(screen.frames[0].At(0, 0), Unique(512, 512));
    EXPECT_EQ(screen.frames[0].At(799, 599), Unique(512, 512));
    EXPECT_TRUE(IsMosaic(screen.frames[10], 1));   // the clear image
}

TEST_F(MosaicTest, MosaicOutDoublesTheBlocksFrom2To1024ThenShowsTheImage)
{
    screen.step = 1;
    kuv::IGraphic* image = Image(800, 600, Unique);
    ASSERT_TRUE(kuv::DrawMosaicOut(Host(), {1000, image}));
    ASSERT_EQ(screen.frames.size(), 11u);
    for (int j = 0; j < 10; ++j) {
        EXPECT_TRUE(IsMosaic(screen.frames[j], 2 << j)) << "frame " << j;
        EXPECT_EQ(screen.Elapsed(screen.frames[j]), uint32_t((j + 1) * 100)) << "frame " << j;
    }
    EXPECT_TRUE(IsMosaic(screen.frames[10], 1));
}

TEST_F(MosaicTest, WithoutTimeTheFramesStillRunAndCtrlEndsThemAtTheFirstPoll)
{
    kuv::IGraphic* image = Image(800, 600, Unique);
    ASSERT_TRUE(kuv::DrawMosaicIn(Host(Skipping()), {1000, image}));
    EXPECT_EQ(screen.frames.size(), 11u);
    screen.NewEffect();
    screen.ctrl = [](int) { return true; };
    ASSERT_TRUE(kuv::DrawMosaicOut(Host(Skipping()), {1000, image}));
    ASSERT_EQ(screen.frames.size(), 2u);
    EXPECT_TRUE(IsMosaic(screen.frames[0], 2));
    EXPECT_TRUE(IsMosaic(screen.frames[1], 1));
}

TEST(MosaicFrameCountTest, CountsTheHalvingsOfTheLargerSide)
{
    struct Case {
        int32_t width, height, frames;
    };
    for (const Case& c : std::vector<Case>{{800, 600, 10}, {600, 800, 10}, {1, 1, 1}, {2, 1, 1}, {3, 1, 2},
                                           {1024, 768, 10}, {1025, 1, 11}, {8, 6, 3}})
        EXPECT_EQ(kuv::MosaicFrameCount(c.width, c.height), c.frames) << c.width << "x" << c.height;
}

TEST(MosaicFrameTest, CutsTheEdgeBlocksAndSamplesInsideTheImage)
{
    // 5 x 3, block 2: columns 0-1, 2-3, 4; rows 0-1, 2. Samples at x 1, 3, 4 and y 1, 2.
    std::vector<uint32_t> src(15), dst(15, 0);
    for (int i = 0; i < 15; ++i) src[i] = uint32_t(i + 1);
    kuv::PIXEL_VIEW s{reinterpret_cast<uint8_t*>(src.data()), 5, 3, 20};
    kuv::PIXEL_VIEW d{reinterpret_cast<uint8_t*>(dst.data()), 5, 3, 20};
    kuv::MosaicFrame(d, s, 2);
    const std::vector<uint32_t> expected = {7, 7, 9, 9, 10, 7, 7, 9, 9, 10, 12, 12, 14, 14, 15};
    EXPECT_EQ(dst, expected);
}

}  // namespace
