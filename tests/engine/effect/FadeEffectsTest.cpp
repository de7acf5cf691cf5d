// The colour fades and the cross-fade: tables, checkerboard and row interlacing, end states.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/EffectFrames.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/effect/EffectFixtures.h"

namespace {

using fxtest::Bgra;
using fxtest::Channel;
using fxtest::PixelOf;

// The source pixel of the fade tests: a different colour per place, alpha 77.
uint32_t Source(int32_t x, int32_t y) { return Bgra(uint8_t(10 + 40 * x), uint8_t(200 - 30 * y), 128, 77); }

// Fade-out channel at progress p toward c; fade-in channel at u from c.
uint8_t Out(int c, int i, int p) { return uint8_t((c * p + i * (255 - p)) / 255); }
uint8_t In(int c, int i, int u) { return uint8_t(std::min(255, (c * (255 - u) + i * u) / 255)); }

// from + floor((to - from) x level / 256)
uint8_t Mix(int from, int to, int level)
{
    const int product = (to - from) * level;
    return uint8_t(from + (product >= 0 ? product / 256 : -((-product + 255) / 256)));
}

class FadeTest : public fxtest::EffectTest {};

TEST_F(FadeTest, FadeOutRewritesAlternateCheckerHalvesAndLeavesTheColourInTheImage)
{
    kuv::IGraphic* image = Image(5, 3, Source);   // odd width and height
    ASSERT_TRUE(kuv::DrawFadeOut(Host(), {1000, image, 200, 100, 50}));
    ASSERT_EQ(screen.frames.size(), 101u);
    // Frame 1 at 10 ms (p = 2) rewrote the even squares, frame 2 at 20 ms (p = 5) the odd ones.
    for (int frame = 0; frame < 2; ++frame) {
        const auto& f = screen.frames[frame];
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 5; ++x) {
                const uint32_t src = Source(x, y);
                const bool even = (x + y) % 2 == 0;
                uint32_t expected = src;
                if (even || frame == 1) {
                    const int p = even ? 2 : 5;
                    expected = Bgra(Out(50, Channel(src, 0), p), Out(100, Channel(src, 1), p),
                                    Out(200, Channel(src, 2), p), 77);
                }
                EXPECT_EQ(f.At(x, y), expected) << "frame " << frame << " at " << x << "," << y;
            }
        }
    }
    // The last frame (1000 ms, the odd squares) is fully faded on its half; afterwards the image
    // holds the colour, alpha kept.
    EXPECT_EQ(screen.frames[99].At(1, 0), Bgra(50, 100, 200, 77));
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(PixelOf(image, x, y), Bgra(50, 100, 200, 77));
    }
    EXPECT_EQ(screen.frames.back().At(4, 2), Bgra(50, 100, 200, 77));
}

TEST_F(FadeTest, FadeInStartsFromTheColourAndLeavesTheImageAlone)
{
    kuv::IGraphic* image = Image(5, 3, Source);
    ASSERT_TRUE(kuv::DrawFadeIn(Host(), {1000, image, 200, 100, 50}));
    const auto& first = screen.frames[0];   // 10 ms: u = 2, even squares only
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            const uint32_t src = Source(x, y);
            const uint32_t expected = (x + y) % 2 == 0 ? Bgra(In(50, Channel(src, 0), 2), In(100, Channel(src, 1), 2),
                                                              In(200, Channel(src, 2), 2), 0)
                                                       : Bgra(50, 100, 200, 0);
            EXPECT_EQ(first.At(x, y), expected) << x << "," << y;
            EXPECT_EQ(PixelOf(image, x, y), src);
            EXPECT_EQ(screen.frames.back().At(x, y), src);   // the image itself at the end
        }
    }
}

TEST_F(FadeTest, FadeInDrawsOnlyWhenItsLevelChanges)
{
    screen.step = 1;   // 1 ms per read: u changes about every 4 ms over 1000 ms
    ASSERT_TRUE(kuv::DrawFadeIn(Host(), {1000, Solid(2, 2, 0), 0, 0, 0}));
    EXPECT_EQ(screen.frames.size(), 257u);   // levels 0-255 and the final picture
}

TEST_F(FadeTest, NoTimeShowsTheEndAtOnce)
{
    kuv::IGraphic* image = Image(4, 2, Source);
    ASSERT_TRUE(kuv::DrawFadeOut(Host(Skipping()), {1000, image, 1, 2, 3}));
    ASSERT_EQ(screen.frames.size(), 1u);
    EXPECT_EQ(screen.frames[0].At(3, 1), Bgra(3, 2, 1, 77));
}

TEST_F(FadeTest, CrossFadeBlendsOddRowsFirstAndEndsOnTheToImageExactly)
{
    const uint32_t fromPx = Bgra(10, 20, 30, 40);
    const uint32_t toPx = Bgra(210, 0, 131, 99);
    kuv::IGraphic* from = Solid(4, 4, fromPx);
    kuv::IGraphic* to = Solid(4, 4, toPx);
    ASSERT_TRUE(kuv::DrawCrossFade(Host(), {100, from, to}));
    ASSERT_EQ(screen.frames.size(), 11u);   // levels 25, 51, ..., 229, 255 and the to image
    auto mixed = [&](int level) {
        return Bgra(Mix(10, 210, level), Mix(20, 0, level), Mix(30, 131, level), 40);
    };
    // Frame 1 (level 25): odd rows blended, even rows still the from image.
    EXPECT_EQ(screen.frames[0].At(2, 1), mixed(25));
    EXPECT_EQ(screen.frames[0].At(2, 3), mixed(25));
    EXPECT_EQ(screen.frames[0].At(2, 0), fromPx);
    // Frame 2 (level 51): even rows now, odd rows keep level 25.
    EXPECT_EQ(screen.frames[1].At(0, 2), mixed(51));
    EXPECT_EQ(screen.frames[1].At(0, 1), mixed(25));
    // Frame 10 (level 255) copies the to pixels whole, alpha too; the odd rows are at 229.
    EXPECT_EQ(screen.frames[9].At(3, 0), toPx);
    EXPECT_EQ(screen.frames[9].At(3, 1), mixed(229));
    // Afterwards the from image holds the to pixels, and the to image is shown.
    EXPECT_EQ(PixelOf(from, 1, 1), toPx);
    EXPECT_EQ(screen.frames.back().At(1, 1), toPx);
    EXPECT_EQ(screen.WindowAt(3, 3), toPx);
}

TEST_F(FadeTest, CrossFadeOfDifferentSizesWorksOnTheCommonPart)
{
    kuv::IGraphic* from = Solid(5, 3, Bgra(1, 1, 1, 1));
    kuv::IGraphic* to = Solid(4, 4, Bgra(2, 2, 2, 2));
    ASSERT_TRUE(kuv::DrawCrossFade(Host(), {50, from, to}));
    EXPECT_EQ(PixelOf(from, 3, 2), Bgra(2, 2, 2, 2));
    EXPECT_EQ(PixelOf(from, 4, 0), Bgra(1, 1, 1, 1));   // outside the to image: untouched
}

TEST_F(FadeTest, CrossFadeWithoutToImageIsLoggedAndFails)
{
    testsupport::LogCapture log;
    EXPECT_FALSE(kuv::DrawCrossFade(Host(), {100, Solid(2, 2, 0), nullptr}));
    EXPECT_TRUE(log.Has("DrawCrossFade(){ pTo == NULL }"));
    EXPECT_TRUE(screen.frames.empty());
}

TEST(FadeTablesTest, TablesReachTheirEndsExactly)
{
    kuv::FADE_TABLES t;
    kuv::MakeFadeOutTables(255, 7, 8, 9, t);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(t[0][i], 9);   // blue table first
    kuv::MakeFadeOutTables(0, 7, 8, 9, t);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(t[2][i], i);
    kuv::MakeFadeInTables(255, 7, 8, 9, t);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(t[1][i], i);
    kuv::MakeFadeInTables(0, 7, 8, 9, t);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(t[2][i], 7);
    kuv::MakeFadeOutTables(128, 255, 0, 0, t);
    EXPECT_EQ(t[2][0], 128);    // 255 x 128 / 255
    EXPECT_EQ(t[2][255], 255);  // (255 x 128 + 255 x 127) / 255
}

}  // namespace
