#include "platform/qt/PictureFit.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureFitTest, PictureIsAsLargeAsFitsCentredWithItsAspectKept)
{
    struct Case {
        int32_t pw, ph, sw, sh;
        int32_t left, top, width, height;
    };
    const Case cases[] = {
        {800, 600, 800, 600, 0, 0, 800, 600},       // window mode: pixel for pixel
        {800, 600, 1920, 1080, 240, 0, 1440, 1080}, // wide screen: bars left and right
        {800, 600, 1280, 1024, 0, 32, 1280, 960},   // 5:4: bars above and below
        {800, 600, 1600, 1200, 0, 0, 1600, 1200},   // exact double
        {800, 600, 640, 480, 0, 0, 640, 480},       // smaller than the picture
        {800, 600, 801, 600, 0, 0, 800, 600},       // odd spare column stays on the right
        {800, 600, 0, 0, 0, 0, 1, 1},               // no surface yet: no division by zero
    };
    for (const Case& c : cases) {
        const plat::PictureFit fit(c.pw, c.ph, c.sw, c.sh);
        EXPECT_EQ(fit.Left(), c.left) << c.sw << "x" << c.sh;
        EXPECT_EQ(fit.Top(), c.top) << c.sw << "x" << c.sh;
        EXPECT_EQ(fit.Width(), c.width) << c.sw << "x" << c.sh;
        EXPECT_EQ(fit.Height(), c.height) << c.sw << "x" << c.sh;
    }
    EXPECT_TRUE(plat::PictureFit(800, 600, 800, 600).IsUnscaled());
    EXPECT_FALSE(plat::PictureFit(800, 600, 1920, 1080).IsUnscaled());
}

TEST(PictureFitTest, EverySurfacePixelOfThePictureMapsBackIntoIt)
{
    // 800 x 600 on 1920 x 1080: scale 1.8, picture at x 240. Walking a row and a column of the
    // surface must give each game pixel, in order, none skipped, none outside.
    const plat::PictureFit fit(800, 600, 1920, 1080);
    int32_t expectX = 0;
    for (int32_t sx = 240; sx < 240 + 1440; ++sx) {
        const POINT p = fit.ToGame(sx + 0.5, 540, true);
        ASSERT_TRUE(p.x == expectX || p.x == expectX + 1) << sx;
        expectX = p.x;
    }
    EXPECT_EQ(expectX, 799);
    int32_t expectY = 0;
    for (int32_t sy = 0; sy < 1080; ++sy) {
        const POINT p = fit.ToGame(960, sy + 0.5, true);
        ASSERT_TRUE(p.y == expectY || p.y == expectY + 1) << sy;
        expectY = p.y;
    }
    EXPECT_EQ(expectY, 599);

    // Bars clamp; without clamping the mapping runs on.
    EXPECT_EQ(fit.ToGame(10, 10, true).x, 0);
    EXPECT_EQ(fit.ToGame(1900, 10, true).x, 799);
    EXPECT_LT(fit.ToGame(10, 10, false).x, 0);
    EXPECT_GT(fit.ToGame(1900, 10, false).x, 799);
    // Far-off positions do not overflow.
    EXPECT_LT(fit.ToGame(-1e12, 0, false).x, 0);
    EXPECT_GT(fit.ToGame(1e12, 0, false).x, 0);
}

TEST(PictureFitTest, RectanglesMapOutwardsBothWays)
{
    const plat::PictureFit fit(800, 600, 1920, 1080);   // scale 1.8, left 240
    // Game pixels 1..2 cover surface 241.8..245.4: whole pixels 241..245 (right edge 246).
    RECT s = fit.ToSurface(RECT{1, 1, 3, 3}, 0);
    EXPECT_EQ(s.left, 241);
    EXPECT_EQ(s.top, 1);
    EXPECT_EQ(s.right, 246);
    EXPECT_EQ(s.bottom, 6);
    // The margin widens, clipped to the picture.
    s = fit.ToSurface(RECT{0, 0, 800, 600}, 2);
    EXPECT_EQ(s.left, 240);
    EXPECT_EQ(s.right, 1680);
    EXPECT_EQ(s.bottom, 1080);

    RECT g = fit.ToGameRect(RECT{241, 1, 246, 6});
    EXPECT_EQ(g.left, 0);   // surface 241 is still part of game pixel 0
    EXPECT_EQ(g.top, 0);
    EXPECT_EQ(g.right, 4);
    EXPECT_EQ(g.bottom, 4);
    g = fit.ToGameRect(RECT{0, 0, 1920, 1080});
    EXPECT_EQ(g.left, 0);
    EXPECT_EQ(g.right, 800);
    EXPECT_EQ(g.bottom, 600);
}

}  // namespace
