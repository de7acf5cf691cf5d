#include "platform/qt/ScreenInfo.h"

#include <gtest/gtest.h>

namespace {

// The test program's offscreen screen is 1280 x 1024 (QtTestMain.cpp); the offscreen platform
// draws in 32 bits.
TEST(ScreenInfoTest, ReportsThePrimaryScreenOfTheApplication)
{
    plat::CQtScreenInfo screen;
    plat::ScreenFacts facts;
    ASSERT_TRUE(screen.GetPrimaryScreen(facts));
    EXPECT_EQ(facts.width, 1280);
    EXPECT_EQ(facts.height, 1024);
    EXPECT_EQ(facts.depth, 32);
}

}  // namespace
