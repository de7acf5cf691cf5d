// Input over the movie: the left button and pointer moves reach the game, in game coordinates;
// the right and middle buttons and the wheel do not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include "tests/plugin/MovieFiles.h"
#include "tests/plugin/PluginTestSupport.h"

namespace plugintest {
namespace {

class MovieInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface = MakeSurface(events);
        const std::string file = folder.Write("red.y4m", SolidY4m(64, 48, 50, 25, kRed));
        player = NewPlayer();
        const MOVIE_PLAY_INFO info = PlayInfo(file, *surface, 100, 80, 320, 240);
        ASSERT_TRUE(player->Play(&info));
        movie = surface->findChild<QWidget*>();
        ASSERT_NE(movie, nullptr);
        events.lines.clear();
    }

    RecordingEvents events;
    std::unique_ptr<plat::CGameSurface> surface;
    MovieFolder folder;
    PlayerPtr player;
    QWidget* movie = nullptr;
};

TEST_F(MovieInputTest, LeftButtonAndMovesReachTheGame)
{
    // (10, 20) on the movie is game pixel (110, 100).
    QTest::mouseMove(movie, QPoint(10, 20));
    QTest::mousePress(movie, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    QTest::mouseRelease(movie, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    const std::vector<std::string> expected{"move 110,100", "down L 110,100", "up L 110,100"};
    EXPECT_EQ(events.lines, expected);
    EXPECT_TRUE(player->IsPlaying()) << "the game decides what a click does";
}

TEST_F(MovieInputTest, OtherButtonsAndTheWheelStopAtTheMovie)
{
    QTest::mousePress(movie, Qt::RightButton, Qt::NoModifier, QPoint(10, 20));
    QTest::mouseRelease(movie, Qt::RightButton, Qt::NoModifier, QPoint(10, 20));
    QTest::mousePress(movie, Qt::MiddleButton, Qt::NoModifier, QPoint(30, 40));
    QTest::mouseRelease(movie, Qt::MiddleButton, Qt::NoModifier, QPoint(30, 40));
    QWheelEvent wheel(QPointF(10, 20), movie->mapToGlobal(QPointF(10, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(movie, &wheel);
    EXPECT_TRUE(events.lines.empty()) << events.lines.front();

    // The same press next to the movie is the game's.
    QTest::mousePress(surface.get(), Qt::RightButton, Qt::NoModifier, QPoint(99, 100));
    EXPECT_EQ(events.lines, std::vector<std::string>{"down R 99,100"});
}

}  // namespace
}  // namespace plugintest
