#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>

#include "tests/platform/qt/WindowTestSupport.h"

namespace {

using qttest::RecordingEvents;
using qttest::SendMouse;
using qttest::SendWheel;
using Lines = std::vector<std::string>;

TEST(GameWindowMouseTest, WindowModePositionsAreGamePixelsAndButtonsAreNamed)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    QWidget* surface = window->Surface();
    ASSERT_EQ(surface->size(), QSize(qttest::kGameW, qttest::kGameH));

    SendMouse(surface, QEvent::MouseMove, QPointF(10.6, 20.2));
    SendMouse(surface, QEvent::MouseButtonPress, QPointF(0, 0), Qt::LeftButton);
    SendMouse(surface, QEvent::MouseButtonRelease, QPointF(159, 119), Qt::LeftButton);
    SendMouse(surface, QEvent::MouseButtonPress, QPointF(5, 6), Qt::RightButton);
    SendMouse(surface, QEvent::MouseButtonDblClick, QPointF(5, 6), Qt::MiddleButton);
    SendMouse(surface, QEvent::MouseButtonPress, QPointF(5, 6), Qt::BackButton);   // not a game button
    // A drag that left the window: positions go on past the edges, as a captured pointer's do.
    SendMouse(surface, QEvent::MouseButtonRelease, QPointF(-7, 130), Qt::RightButton);
    EXPECT_EQ(events.lines, (Lines{"move 10,20", "button L down 0,0", "button L up 159,119", "button R down 5,6",
                                   "button M down 5,6", "button R up -7,130"}));
}

TEST(GameWindowMouseTest, WheelGivesNotchesOf120WithModifiers)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    QWidget* surface = window->Surface();

    SendWheel(surface, QPointF(3, 4), 120);
    SendWheel(surface, QPointF(3, 4), -240, Qt::ControlModifier);
    // A touchpad's small steps add up to a notch; turning back drops what was gathered.
    SendWheel(surface, QPointF(1, 1), 40);
    SendWheel(surface, QPointF(1, 1), 40);
    SendWheel(surface, QPointF(1, 1), -40);
    SendWheel(surface, QPointF(1, 1), -80);
    SendWheel(surface, QPointF(1, 1), 0);   // horizontal only
    EXPECT_EQ(events.lines, (Lines{"wheel 120 3,4 mod 0", "wheel -240 3,4 mod 2", "wheel -120 1,1 mod 0"}));
}

class FullScreenMouseTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = qttest::MakeWindow(events);
        qttest::ShowAndActivate(*window);
        window->SetFullScreen(true);
        surface = window->Surface();
        // The offscreen screen is 1280 x 1024: the 160 x 120 picture is scaled by 8 to
        // 1280 x 960, with bars of 32 rows above and below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return surface->size() == QSize(1280, 1024); }, 3000))
            << surface->width() << "x" << surface->height();
        events.lines.clear();
    }

    RecordingEvents events;
    std::unique_ptr<plat::CQtGameWindow> window;
    QWidget* surface = nullptr;
};

TEST_F(FullScreenMouseTest, PositionsMapBackToTheScaledPicture)
{
    struct Case {
        QPointF pos;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 32}, "move 0,0"},
        {{7.9, 39.9}, "move 0,0"},
        {{8, 40}, "move 1,1"},
        {{84, 199}, "move 10,20"},
        {{1279.5, 991.9}, "move 159,119"},
        // The bars belong to the nearest edge row: the top of the screen is game row 0.
        {{500, 0}, "move 62,0"},
        {{500, 31}, "move 62,0"},
        {{500, 1023}, "move 62,119"},
        // Outside the widget (a held button): linear, no clamping.
        {{-10, -10}, "move -2,-6"},
    };
    for (const Case& c : cases) {
        events.lines.clear();
        SendMouse(surface, QEvent::MouseMove, c.pos);
        ASSERT_EQ(events.lines.size(), 1u);
        EXPECT_EQ(events.lines[0], c.expected) << c.pos.x() << "," << c.pos.y();
    }

    SendMouse(surface, QEvent::MouseButtonPress, QPointF(84, 199), Qt::LeftButton);
    SendWheel(surface, QPointF(1279, 1000), -120);
    EXPECT_EQ(events.lines.back(), "wheel -120 159,119 mod 0");
    EXPECT_EQ(events.lines[events.lines.size() - 2], "button L down 10,20");
}

TEST_F(FullScreenMouseTest, MenuBarShownOverFullScreenKeepsTheMappingOnThePicture)
{
    EXPECT_FALSE(window->menuBar()->isVisible());
    window->ShowMenuBar(true);
    EXPECT_TRUE(window->menuBar()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface->height() < 1024; }, 3000));

    // Wherever the picture now sits, its centre pixel and its corners map as before.
    const plat::PictureFit& fit = window->Surface()->Fit();
    SendMouse(surface, QEvent::MouseMove, QPointF(fit.Left() + fit.Width() / 2.0, fit.Top() + fit.Height() / 2.0));
    SendMouse(surface, QEvent::MouseMove, QPointF(0, 0));
    SendMouse(surface, QEvent::MouseMove, QPointF(surface->width() - 1, surface->height() - 1));
    EXPECT_EQ(events.lines, (Lines{"move 80,60", "move 0,0", "move 159,119"}));

    window->ShowMenuBar(false);
    EXPECT_FALSE(window->menuBar()->isVisible());
}

TEST_F(FullScreenMouseTest, CursorSourceGivesGameCoordinates)
{
    POINT p{-1, -1};
    QCursor::setPos(surface->mapToGlobal(QPoint(84, 199)));
    ASSERT_TRUE(window->CursorSource()->GetCursorClientPos(p));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);

    window->hide();
    EXPECT_FALSE(window->CursorSource()->GetCursorClientPos(p));
}

}  // namespace
