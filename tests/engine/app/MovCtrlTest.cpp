// The movie controller alone: binding a plug-in, making and releasing players, and keeping the
// library while players of it are alive or still being released.
#include <gtest/gtest.h>

#include <string>

#include "engine/ErrLog.h"
#include "engine/app/MovCtrl.h"
#include "platform/DynLib.h"
#include "tests/engine/app/KuvAppFixture.h"
#include "tests/engine/app/fixtures/FakeMoviePlugin.h"
#include "tests/support/TempDir.h"

namespace {

class MovCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.WriteHostFile("System/VIDPLAY.so", testsupport::ReadFile(KUV_FAKE_MOVIE_PATH));
        dir.WriteHostFile("System/Other.so", testsupport::ReadFile(KUV_FAKE_MOVIE_PATH));
        dir.WriteHostFile("System/NoRelease.so", testsupport::ReadFile(KUV_FAKE_MOVIE_NORELEASE_PATH));
        ASSERT_TRUE(testHandle.Load(dir.LogicalOf("System\\VIDPLAY.so").c_str()));
        state = reinterpret_cast<GetFakeMovieStateProc>(testHandle.Symbol(kGetFakeMovieStateName))();
    }

    std::string Lib(const char* name) const { return dir.LogicalOf(std::string("System\\") + name); }

    testsupport::TempDir dir;
    plat::CDynLib testHandle;
    FakeMovieState* state = nullptr;
};

TEST_F(MovCtrlTest, BindsByTheDllNameAndMakesAndReleasesPlayers)
{
    kuv::CMovCtrl ctrl;
    EXPECT_EQ(ctrl.New(), nullptr);   // nothing bound
    EXPECT_FALSE(ctrl.Initialize(nullptr));
    EXPECT_FALSE(ctrl.Initialize(Lib("Missing.dll").c_str()));
    EXPECT_FALSE(ctrl.Initialize(Lib("NoRelease.dll").c_str()));
    EXPECT_FALSE(ctrl.IsLoaded());
    EXPECT_EQ(ctrl.New(), nullptr);

    ASSERT_TRUE(ctrl.Initialize(Lib("VIDPLAY.dll").c_str()));
    IMovieCtrl* player = ctrl.New();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(state->alive, 1);
    ctrl.Delete(player);
    ctrl.Delete(nullptr);
    EXPECT_EQ(state->alive, 0);
    EXPECT_EQ(state->calls, std::vector<std::string>{"Release"});

    state->createReturnsNull = true;
    EXPECT_EQ(ctrl.New(), nullptr);
    EXPECT_EQ(ctrl.GetPlayerCount(), 0);
}

TEST_F(MovCtrlTest, ALivePlayerKeepsItsLibraryBound)
{
    kuv::CMovCtrl ctrl;
    ASSERT_TRUE(ctrl.Initialize(Lib("VIDPLAY.dll").c_str()));
    IMovieCtrl* player = ctrl.New();
    ASSERT_NE(player, nullptr);

    // The same library again keeps it; another one and Free are refused while the player lives.
    EXPECT_TRUE(ctrl.Initialize(Lib("VIDPLAY.dll").c_str()));
    EXPECT_FALSE(ctrl.Initialize(Lib("Other.dll").c_str()));
    ctrl.Free();
    EXPECT_TRUE(ctrl.IsLoaded());
    // The exports are still there: the player is released through them, and more can be made.
    IMovieCtrl* second = ctrl.New();
    ASSERT_NE(second, nullptr);
    ctrl.Delete(player);
    ctrl.Delete(second);
    EXPECT_EQ(state->alive, 0);

    // With none left the library may go, and another one be bound.
    ctrl.Free();
    EXPECT_FALSE(ctrl.IsLoaded());
    EXPECT_TRUE(ctrl.Initialize(Lib("Other.dll").c_str()));
}

TEST_F(MovCtrlTest, AReleaseStillRunningKeepsItsLibraryBound)
{
    kuv::CMovCtrl ctrl;
    ASSERT_TRUE(ctrl.Initialize(Lib("VIDPLAY.dll").c_str()));
    ctrl.Delete(ctrl.New());
    state->releasesRunning = 1;
    EXPECT_FALSE(ctrl.WaitForReleases(0));
    ctrl.Free();
    EXPECT_TRUE(ctrl.IsLoaded());
    EXPECT_FALSE(ctrl.Initialize(Lib("Other.dll").c_str()));
    EXPECT_TRUE(ctrl.Initialize(Lib("VIDPLAY.dll").c_str()));

    state->releasesRunning = 0;
    EXPECT_TRUE(ctrl.WaitForReleases(0));
    ctrl.Free();
    EXPECT_FALSE(ctrl.IsLoaded());
}

}  // namespace
