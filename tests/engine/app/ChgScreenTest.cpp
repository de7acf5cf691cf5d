#include "engine/app/ChgScreen.h"

#include <iterator>

#include <gtest/gtest.h>

#include "tests/support/FakeGameWindow.h"

namespace {

using testsupport::FakeGameWindow;

bool SamePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

TEST(ChgScreenTest, InitializeNeedsAWindowAndASizeElseNoSwitchEverHappens)
{
    struct Case {
        const char* name;
        bool withWindow;
        int32_t width, height;
        bool expected;
    };
    const Case cases[] = {
        {"window and size", true, 800, 600, true},
        {"no window", false, 800, 600, false},
        {"no width", true, 0, 600, false},
        {"negative height", true, 800, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGameWindow window(800, 600);
        kuv::CChgScreen screen;
        EXPECT_EQ(screen.Initialize(c.withWindow ? &window : nullptr, c.width, c.height), c.expected);
        EXPECT_EQ(screen.IsAvailable(), c.expected);
        EXPECT_EQ(screen.ChangeScreen(true), c.expected);
        EXPECT_EQ(window.IsFullScreen(), c.expected);
        EXPECT_EQ(screen.IsWindowMode(), !c.expected);
    }
}

TEST(ChgScreenTest, NoSwitchBeforeInitialize)
{
    kuv::CChgScreen screen;
    EXPECT_FALSE(screen.ChangeScreen(true));
    EXPECT_FALSE(screen.ChangeScreen(false));
    EXPECT_TRUE(screen.IsWindowMode());
}

TEST(ChgScreenTest, SwitchesOnlyBetweenDifferentModesAndReturnsToTheWindowModePosition)
{
    FakeGameWindow window(800, 600);
    window.position = POINT{100, 50};
    kuv::CChgScreen screen;
    ASSERT_TRUE(screen.Initialize(&window, 800, 600));
    EXPECT_EQ(screen.GetClientWidth(), 800);
    EXPECT_EQ(screen.GetClientHeight(), 600);

    // Each step: the request, its result, the platform's full-screen calls so far, and whether
    // the window is in full screen afterwards.
    struct Step {
        bool full;
        bool expected;
        size_t calls;
        bool fullAfter;
    };
    window.position = POINT{200, 80};   // the player moved the window
    const Step steps[] = {
        {false, false, 0, false},   // already in window mode
        {true, true, 1, true},
        {true, false, 1, true},     // already full screen: refused, nothing asked of the window
        {false, true, 2, false},
        {false, false, 2, false},
        {true, true, 3, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(screen.ChangeScreen(steps[i].full), steps[i].expected);
        EXPECT_EQ(window.fullScreenCalls.size(), steps[i].calls);
        EXPECT_EQ(screen.IsWindowMode(), !steps[i].fullAfter);
        EXPECT_EQ(window.IsFullScreen(), steps[i].fullAfter);
        if (steps[i].full && steps[i].expected) {
            EXPECT_TRUE(SamePoint(screen.GetSavedPosition(), POINT{200, 80}));
            window.position = POINT{0, 0};   // a full-screen window sits in the corner
        }
        if (!steps[i].full && steps[i].expected) {
            EXPECT_TRUE(SamePoint(window.position, POINT{200, 80}));
        }
    }
}

TEST(ChgScreenTest, AMinimisedWindowKeepsTheLastKnownPosition)
{
    // First switch while minimised: the position taken at Initialize, never an unset one.
    FakeGameWindow window(800, 600);
    window.position = POINT{120, 40};
    kuv::CChgScreen screen;
    ASSERT_TRUE(screen.Initialize(&window, 800, 600));
    window.minimized = true;
    window.position = POINT{-32000, -32000};
    ASSERT_TRUE(screen.ChangeScreen(true));
    EXPECT_TRUE(SamePoint(screen.GetSavedPosition(), POINT{120, 40}));
    ASSERT_TRUE(screen.ChangeScreen(false));
    EXPECT_TRUE(SamePoint(window.position, POINT{120, 40}));

    // A later full-screen period begun while minimised keeps the position of the period before.
    window.minimized = false;
    window.position = POINT{300, 200};
    ASSERT_TRUE(screen.ChangeScreen(true));
    ASSERT_TRUE(screen.ChangeScreen(false));
    window.minimized = true;
    window.position = POINT{-32000, -32000};
    ASSERT_TRUE(screen.ChangeScreen(true));
    ASSERT_TRUE(screen.ChangeScreen(false));
    EXPECT_TRUE(SamePoint(window.position, POINT{300, 200}));
}

}  // namespace
