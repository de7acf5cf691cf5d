#include "platform/qt/QtScreenSource.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

// The test program's offscreen platform has one screen of 1280 x 1024 (QtTestMain.cpp).
TEST(QtScreenSourceTest, ReportsTheApplicationsScreens)
{
    plat::CQtScreenSource source;
    EXPECT_EQ(std::string("Qt ") + qVersion(), source.LibraryVersion());
    const std::vector<plat::ScreenReport> screens = source.Screens();
    ASSERT_EQ(1u, screens.size());
    EXPECT_FALSE(screens[0].name.empty());
    EXPECT_EQ(0, screens[0].x);
    EXPECT_EQ(0, screens[0].y);
    EXPECT_EQ(1280, screens[0].width);
    EXPECT_EQ(1024, screens[0].height);
}

}  // namespace
