// What the movie shows on the game surface: its colour inside the rectangle and the game's own
// picture outside it, in window mode and after the surface has gone full screen; a second Play
// and a second player on the same surface.
#include <gtest/gtest.h>

#include <QWidget>

#include "tests/plugin/MovieFiles.h"
#include "tests/plugin/PluginTestSupport.h"

namespace plugintest {
namespace {

class MoviePictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface = MakeSurface(events);
        // Two seconds at 25 frames a second: long enough to look at, short enough to wait for.
        red = folder.Write("red.y4m", SolidY4m(64, 48, 50, 25, kRed));
        green = folder.Write("green.y4m", SolidY4m(64, 48, 50, 25, kGreen));
    }

    // Waits until the surface shows the movie's colour at a game pixel (window mode).
    bool WaitForColour(int x, int y, bool (*colour)(QRgb))
    {
        return WaitFor([&] { return colour(Grab(*surface).pixel(x, y)); });
    }

    RecordingEvents events;
    std::unique_ptr<plat::CGameSurface> surface;
    MovieFolder folder;
    std::string red, green;
};

TEST_F(MoviePictureTest, FillsItsRectangleAndLeavesEveryPixelAroundIt)
{
    PlayerPtr player = NewPlayer();
    ASSERT_TRUE(player->Initialize());
    const MOVIE_PLAY_INFO info = PlayInfo(red, *surface, 100, 80, 320, 240);
    ASSERT_TRUE(player->Play(&info));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->IsStopped(), 0);
    ASSERT_TRUE(WaitForColour(260, 200, IsRed));

    const QImage shown = Grab(*surface);
    // The rectangle is (100, 80)-(420, 320): every corner pixel inside is the movie's...
    for (const QPoint p : {QPoint(100, 80), QPoint(419, 80), QPoint(100, 319), QPoint(419, 319), QPoint(260, 200)}) {
        EXPECT_TRUE(IsRed(shown.pixel(p))) << p.x() << "," << p.y() << " " << std::hex << shown.pixel(p);
    }
    // ...and the pixels next to each edge outside, and far away, are the game's, unchanged.
    for (const QPoint p : {QPoint(99, 200), QPoint(420, 200), QPoint(260, 79), QPoint(260, 320), QPoint(0, 0),
                           QPoint(799, 599)}) {
        EXPECT_EQ(shown.pixel(p), kBackground) << p.x() << "," << p.y();
    }

    player->Stop();
    player->Close();
    Spin(20);
    EXPECT_EQ(Grab(*surface).pixel(260, 200), kBackground) << "the movie's picture stays after Close";
}

// Full screen: the surface grows to 1280 x 1024 and shows the 800 x 600 picture scaled by 1.6
// with 32-pixel bars above and below. The movie follows: game (100, 100)-(300, 250) is surface
// (160, 192)-(480, 432).
TEST_F(MoviePictureTest, FollowsThePictureWhenTheSurfaceIsScaled)
{
    PlayerPtr player = NewPlayer();
    const MOVIE_PLAY_INFO info = PlayInfo(red, *surface, 100, 100, 200, 150);
    ASSERT_TRUE(player->Play(&info));
    ASSERT_TRUE(WaitForColour(200, 175, IsRed));

    surface->SetFixedToPicture(false);
    surface->resize(1280, 1024);
    QWidget* movie = surface->findChild<QWidget*>();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->geometry(), QRect(160, 192, 320, 240));

    ASSERT_TRUE(WaitFor([&] { return IsRed(Grab(*surface).pixel(320, 312)); }));
    const QImage shown = Grab(*surface);
    for (const QPoint p : {QPoint(160, 192), QPoint(479, 431)}) {
        EXPECT_TRUE(IsRed(shown.pixel(p))) << p.x() << "," << p.y();
    }
    for (const QPoint p : {QPoint(159, 312), QPoint(480, 312), QPoint(320, 191), QPoint(320, 432)}) {
        EXPECT_FALSE(IsRed(shown.pixel(p))) << p.x() << "," << p.y();
    }
    EXPECT_EQ(shown.pixel(640, 10), qRgb(0, 0, 0)) << "the bar above the picture";

    surface->SetFixedToPicture(true);
    EXPECT_EQ(movie->geometry(), QRect(100, 100, 200, 150)) << "back in window mode";
}

TEST_F(MoviePictureTest, SecondPlayReplacesTheFirstMovie)
{
    PlayerPtr player = NewPlayer();
    const MOVIE_PLAY_INFO first = PlayInfo(red, *surface, 0, 0, 200, 200);
    const MOVIE_PLAY_INFO second = PlayInfo(green, *surface, 400, 300, 200, 200);
    ASSERT_TRUE(player->Play(&first));
    ASSERT_TRUE(player->Play(&second));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(VisibleMovieWidgets(*surface), 1);
    ASSERT_TRUE(WaitForColour(500, 400, IsGreen));
    EXPECT_EQ(Grab(*surface).pixel(100, 100), kBackground) << "the first movie is gone";

    player->Close();
    EXPECT_EQ(VisibleMovieWidgets(*surface), 0);
}

TEST_F(MoviePictureTest, TwoPlayersOnOneSurfaceAreIndependent)
{
    PlayerPtr one = NewPlayer();
    PlayerPtr two = NewPlayer();
    const MOVIE_PLAY_INFO left = PlayInfo(red, *surface, 0, 0, 200, 200);
    const MOVIE_PLAY_INFO right = PlayInfo(green, *surface, 400, 300, 200, 200);
    ASSERT_TRUE(one->Play(&left));
    ASSERT_TRUE(two->Play(&right));
    ASSERT_TRUE(WaitForColour(100, 100, IsRed));
    ASSERT_TRUE(WaitForColour(500, 400, IsGreen));

    one->Stop();
    one->Close();
    EXPECT_FALSE(one->IsPlaying());
    EXPECT_TRUE(two->IsPlaying());
    Spin(20);
    const QImage shown = Grab(*surface);
    EXPECT_EQ(shown.pixel(100, 100), kBackground);
    EXPECT_TRUE(IsGreen(shown.pixel(500, 400)));

    // The one left still follows the surface.
    surface->SetFixedToPicture(false);
    surface->resize(1280, 1024);
    ASSERT_TRUE(WaitFor([&] { return IsGreen(Grab(*surface).pixel(800, 672)); }));
}

}  // namespace
}  // namespace plugintest
