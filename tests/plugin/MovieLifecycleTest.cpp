// A player's life: the end of a movie seen with only the event loop running, files it cannot
// play, arguments it must refuse, and the calls that may come in any order.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/plugin/MovieFiles.h"
#include "tests/plugin/PluginTestSupport.h"

namespace plugintest {
namespace {

class MovieLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { surface = MakeSurface(events); }

    RecordingEvents events;
    std::unique_ptr<plat::CGameSurface> surface;
    MovieFolder folder;
};

TEST_F(MovieLifecycleTest, EndIsSeenWithOnlyTheEventLoopRunning)
{
    // Ten frames at 25 a second: 0.4 s.
    const std::string file = folder.Write("short.y4m", SolidY4m(64, 48, 10, 25, kRed));
    PlayerPtr player = NewPlayer();
    const MOVIE_PLAY_INFO info = PlayInfo(file, *surface, 0, 0, 320, 240);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(player->Play(&info));

    // No call into the player until the loop has run: the flag must change by itself.
    Spin(1500);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->IsStopped(), 1);
    EXPECT_GE(waited, std::chrono::milliseconds(1500));
}

TEST_F(MovieLifecycleTest, StillPlayingBeforeItsEnd)
{
    const std::string file = folder.Write("long.y4m", SolidY4m(64, 48, 100, 25, kRed));
    PlayerPtr player = NewPlayer();
    const MOVIE_PLAY_INFO info = PlayInfo(file, *surface, 0, 0, 320, 240);
    ASSERT_TRUE(player->Play(&info));
    Spin(1000);   // a quarter of its four seconds
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->IsStopped(), 0);
}

// A file cut off in the middle of its only frame, or a stream that ends half-way through one:
// the player may refuse it or play what there is, but it must come to an end by itself.
TEST_F(MovieLifecycleTest, BrokenFilesAreRefusedOrEndByThemselves)
{
    const std::string whole = SolidY4m(64, 48, 20, 25, kRed);
    const std::string header = whole.substr(0, whole.find("FRAME"));
    std::string junk(4096, '\0');
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919u + 13u) >> 3);

    struct Case {
        const char* name;
        std::string bytes;
        bool mayPlay;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"junk", junk, false},
        {"header only", header, true},
        {"cut in the first frame", whole.substr(0, header.size() + 100), true},
        {"cut in the tenth frame", whole.substr(0, whole.size() / 2 + 57), true},
    };
    PlayerPtr player = NewPlayer();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.Write("bad" + std::to_string(n++) + ".y4m", c.bytes);
        const MOVIE_PLAY_INFO info = PlayInfo(file, *surface, 0, 0, 320, 240);
        const bool played = player->Play(&info);
        if (!c.mayPlay) {
            EXPECT_FALSE(played);
        }
        if (played) {
            EXPECT_TRUE(WaitFor([&] { return player->IsStopped() == 1; }, 5000));
        }
        EXPECT_FALSE(player->IsPlaying());
        player->Close();
        EXPECT_EQ(VisibleMovieWidgets(*surface), 0);
    }

    const std::string missing = folder.PathOf("missing.y4m");
    const MOVIE_PLAY_INFO info = PlayInfo(missing, *surface, 0, 0, 320, 240);
    EXPECT_FALSE(player->Play(&info));
    EXPECT_EQ(player->IsStopped(), 1);
}

TEST_F(MovieLifecycleTest, NullArgumentsAreRefused)
{
    const std::string file = folder.Write("ok.y4m", SolidY4m(64, 48, 10, 25, kRed));
    PlayerPtr player = NewPlayer();
    EXPECT_FALSE(player->Play(nullptr));
    MOVIE_PLAY_INFO info = PlayInfo(file, *surface, 0, 0, 320, 240);
    info.file = nullptr;
    EXPECT_FALSE(player->Play(&info));
    info = PlayInfo(file, *surface, 0, 0, 320, 240);
    info.parent = nullptr;
    EXPECT_FALSE(player->Play(&info));
    EXPECT_FALSE(player->IsPlaying());
}

// Rectangles that are empty, negative or reach past the picture: nothing outside the picture is
// drawn over, a movie without any visible part plays without a picture and still ends.
TEST_F(MovieLifecycleTest, RectanglesAreClippedToThePicture)
{
    const std::string file = folder.Write("ok.y4m", SolidY4m(64, 48, 10, 25, kRed));
    struct Case {
        const char* name;
        int32_t x, y, w, h;
        QRect widget;   // expected on the surface; empty: no picture at all
    };
    const Case cases[] = {
        {"empty", 10, 10, 0, 0, QRect()},
        {"negative size", 300, 300, -100, -50, QRect()},
        {"outside the picture", 900, 100, 100, 100, QRect()},
        {"larger than the picture", -50, -50, 1000, 800, QRect(0, 0, 800, 600)},
        {"past the right edge", 700, 500, 300, 300, QRect(700, 500, 100, 100)},
        {"huge values", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, QRect()},
        {"huge size", 10, 20, INT32_MAX, INT32_MAX, QRect(10, 20, 790, 580)},
    };
    PlayerPtr player = NewPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MOVIE_PLAY_INFO info = PlayInfo(file, *surface, c.x, c.y, c.w, c.h);
        ASSERT_TRUE(player->Play(&info));
        QRect shown;
        for (QWidget* child : surface->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) shown = child->geometry();
        }
        EXPECT_EQ(shown, c.widget);
        EXPECT_TRUE(WaitFor([&] { return player->IsStopped() == 1; }, 5000));
        player->Close();
    }
}

TEST_F(MovieLifecycleTest, StopCloseAndInitializeInAnyOrder)
{
    const std::string file = folder.Write("ok.y4m", SolidY4m(64, 48, 50, 25, kRed));
    const MOVIE_PLAY_INFO info = PlayInfo(file, *surface, 0, 0, 320, 240);

    PlayerPtr idle = NewPlayer();
    idle->Close();   // never played
    idle->Stop();
    idle->Pause(true);
    EXPECT_EQ(idle->SetVolume(50), 0);
    EXPECT_FALSE(idle->IsPlaying());
    EXPECT_EQ(idle->IsStopped(), 1);

    PlayerPtr player = NewPlayer();
    ASSERT_TRUE(player->Play(&info));
    player->Pause(true);
    EXPECT_TRUE(player->IsPlaying()) << "a pause is not an end";
    player->Pause(false);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    player->Stop();
    player->Close();
    player->Close();
    EXPECT_EQ(VisibleMovieWidgets(*surface), 0);

    // Initialize after a movie closes it, and the player plays again.
    ASSERT_TRUE(player->Play(&info));
    EXPECT_TRUE(player->Initialize());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(VisibleMovieWidgets(*surface), 0);
    ASSERT_TRUE(player->Play(&info));
    EXPECT_TRUE(player->IsPlaying());

    // Released while playing: its destructor closes it.
    player.reset();
    EXPECT_EQ(VisibleMovieWidgets(*surface), 0);
    Spin(50);
    ReleaseInstanceExport()(nullptr);
}

// The surface goes away before the player is closed (a window destroyed first): the player
// must neither crash nor leak.
TEST_F(MovieLifecycleTest, SurfaceDestroyedWhilePlaying)
{
    const std::string file = folder.Write("ok.y4m", SolidY4m(64, 48, 50, 25, kRed));
    PlayerPtr player = NewPlayer();
    const MOVIE_PLAY_INFO info = PlayInfo(file, *surface, 0, 0, 320, 240);
    ASSERT_TRUE(player->Play(&info));
    Spin(100);
    surface.reset();
    Spin(200);
    player->Stop();
    player->Close();
    EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
}  // namespace plugintest
