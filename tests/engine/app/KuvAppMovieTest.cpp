// Movies in the application, against the fake plug-in of fixtures/: the file a request plays,
// every way a start can fail (and what it leaves as it was), the poll that releases ended movies,
// the click that stops one, the volume with the window's focus and the mutes, and the release of
// the players before the window at exit.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/BuildSettings.h"
#include "engine/ErrLog.h"
#include "engine/app/MainMenu.h"
#include "engine/app/MainWnd.h"
#include "engine/app/MovCtrl.h"
#include "platform/DynLib.h"
#include "tests/engine/app/KuvAppFixture.h"
#include "tests/engine/app/fixtures/FakeMoviePlugin.h"

namespace {

using testsupport::ReadFile;

class LogLines : public kuv::IErrLogSink {
public:
    void OnErrLog(const std::string& text) override { lines.push_back(text); }
    bool Has(const std::string& part) const
    {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

// The menu items a movie greys, with the flag index IsMenuEnabled knows them by.
struct MenuItemFlag {
    uint32_t command;
    int flag;
};
constexpr MenuItemFlag kMovieMenus[] = {
    {kuv::CMD_RETURN_TITLE, 0}, {kuv::CMD_SAVE, 1}, {kuv::CMD_LOAD, 2}, {kuv::CMD_CONFIG, 3}};

class KuvAppMovieTest : public testsupport::KuvAppRunningTest {
protected:
    void SetUp() override
    {
        if (!IsVideoEnabled()) GTEST_SKIP() << "this edition plays no movies";
        kuv::SetErrLogSink(&log);
        KuvAppRunningTest::SetUp();
        gameFolder = org::ToStdString(app.GetString(kuv::STR_EXEC_DIR));
        platform.window->movieParent = &parentSentinel;
    }
    void TearDown() override
    {
        if (IsVideoEnabled()) KuvAppRunningTest::TearDown();
        kuv::SetErrLogSink(nullptr);
    }
    // The players' default setting (movie_proc 1) loads the alternative library name.
    void WriteGameFiles() override
    {
        Install("System/DirectShow.so", KUV_FAKE_MOVIE_PATH);
        dir.WriteHostFile("op.mpg", "not looked into");
    }
    // Copies a plug-in into the game folder and opens it here too, so the test reaches the very
    // players the engine makes.
    void Install(const char* relative, const char* source)
    {
        dir.WriteHostFile(relative, ReadFile(source));
        ASSERT_TRUE(testHandle.Load(dir.LogicalOf(relative).c_str())) << testHandle.Error();
        auto get = reinterpret_cast<GetFakeMovieStateProc>(testHandle.Symbol(kGetFakeMovieStateName));
        ASSERT_NE(get, nullptr);
        state = get();
    }
    void SetMenus(bool title, bool save, bool load, bool settings)
    {
        const bool enabled[4] = {title, save, load, settings};
        for (const MenuItemFlag& item : kMovieMenus) {
            app.EnableMenu(item.command, enabled[item.flag] ? 0u : kuv::CKuvApp::kMenuGrayed);
        }
    }
    void ExpectMenus(bool title, bool save, bool load, bool settings)
    {
        const bool enabled[4] = {title, save, load, settings};
        for (const MenuItemFlag& item : kMovieMenus) {
            EXPECT_EQ(app.IsMenuEnabled(item.flag), enabled[item.flag]) << item.command;
            EXPECT_EQ(platform.window->commandEnabled[item.command], enabled[item.flag]) << item.command;
        }
    }
    // What the application holds while no movie plays.
    void ExpectNoMovie()
    {
        EXPECT_FALSE(app.GetWait(kuv::WAIT_MOVIE));
        EXPECT_FALSE(app.GetMainWnd()->IsMoviePlaying());
        EXPECT_EQ(app.GetMovieCount(), 0u);
        if (state != nullptr) {
            EXPECT_EQ(state->alive, 0);
        }
    }
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : state->calls) n += c == call ? 1 : 0;
        return n;
    }

    LogLines log;
    plat::CDynLib testHandle;
    FakeMovieState* state = nullptr;
    std::string gameFolder;
    int parentSentinel = 0;
};

TEST_F(KuvAppMovieTest, TheQualityVariantInTheGameFolderIsPlayedElseTheNameItself)
{
    const std::string self = dir.HostPath().substr(dir.HostPath().find_last_of('/') + 1);
    struct Case {
        int quality;
        std::string request;
        std::vector<std::string> files;   // host names written before the request
        const char* played;               // relative to the game folder; null: refused
    } cases[] = {
        {0, "m0.mpg", {"m0_L.mpg", "m0_M.mpg", "m0.mpg"}, "m0_L.mpg"},
        {1, "m1.mpg", {"m1_L.mpg", "m1_M.mpg", "m1.mpg"}, "m1_M.mpg"},
        {2, "m2.mpg", {"m2_H.mpg", "m2.mpg"}, "m2_H.mpg"},
        // Another quality's variant is not the one asked for.
        {2, "m3.mpg", {"m3_M.mpg", "m3.mpg"}, "m3.mpg"},
        // The variant is looked up without the name's folder, the name itself with it.
        {2, "movie\\m4.mpg", {"m4_H.mpg", "movie/m4.mpg"}, "m4_H.mpg"},
        {2, "movie\\m5.mpg", {"movie/m5_H.mpg", "movie/m5.mpg"}, "movie\\m5.mpg"},
        // A quality without variants plays the name.
        {3, "m6.mpg", {"m6_H.mpg", "m6.mpg"}, "m6.mpg"},
        {1, "m7", {"m7_M"}, "m7_M"},
        // Nothing there: refused without a message.
        {1, "m8.mpg", {}, nullptr},
        // Names that leave the game folder, even ones that come back to an existing file.
        {1, "..\\" + self + "\\m9.mpg", {"m9.mpg"}, nullptr},
        {1, gameFolder + "\\m9.mpg", {}, nullptr},
        {1, "C:\\m9.mpg", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        for (const std::string& file : c.files) dir.WriteHostFile(file, "x");
        app.GetConfig().movieQuality = c.quality;
        state->calls.clear();
        state->playedFile.clear();
        const bool played = app.PlayMovie(nullptr, c.request.c_str());
        ASSERT_EQ(played, c.played != nullptr);
        EXPECT_TRUE(platform.window->messageBoxes.empty());
        if (!played) {
            EXPECT_EQ(Count("Play"), 0);
            ExpectNoMovie();
            continue;
        }
        EXPECT_EQ(state->playedFile, gameFolder + "\\" + c.played);
        state->EndMovies();
        app.Update();
        ExpectNoMovie();
    }
}

TEST_F(KuvAppMovieTest, AMovieHoldsTheScriptGreysTheMenusAndLeavesItsAreaToThePlayer)
{
    SetMenus(true, true, false, false);
    app.GetConfig().sound[kuv::SND_CH_ALL].volume = 499;
    app.GetConfig().sound[kuv::SND_CH_BGM].volume = 300;
    app.SetMode(0, true);
    const int raised = platform.window->raiseCount;
    const RECT area{100, 50, 500, 350};   // edges, as the script gives them
    ASSERT_TRUE(app.PlayMovie(&area, "op.mpg"));

    EXPECT_EQ(state->calls, (std::vector<std::string>{"Initialize", "Play"}));
    EXPECT_EQ(state->playedFile, gameFolder + "\\op.mpg");
    EXPECT_EQ(state->played.parent, &parentSentinel);
    EXPECT_EQ(state->played.x, 100);
    EXPECT_EQ(state->played.y, 50);
    EXPECT_EQ(state->played.width, 400);
    EXPECT_EQ(state->played.height, 300);
    EXPECT_EQ(state->played.volume, 60);   // 300 * 499 / 499 = 300, * 100 / 499
    EXPECT_TRUE(app.GetWait(kuv::WAIT_MOVIE));
    EXPECT_TRUE(app.GetMainWnd()->IsMoviePlaying());
    EXPECT_FALSE(app.GetMode(0));
    EXPECT_EQ(platform.window->raiseCount, raised + 1);
    ExpectMenus(false, false, false, false);

    // A repaint of the whole window shows the picture around the movie, nothing inside it.
    const RECT whole{0, 0, 800, 600};
    RepaintWith(0, 0, 255, &whole);
    ASSERT_FALSE(platform.window->presented.empty());
    for (const auto& shown : platform.window->presented) {
        const RECT& r = shown.rect;
        EXPECT_TRUE(r.right <= area.left || r.left >= area.right || r.bottom <= area.top || r.top >= area.bottom);
    }
    for (const POINT p : {POINT{99, 300}, POINT{500, 300}, POINT{300, 49}, POINT{300, 350}, POINT{0, 0}}) {
        EXPECT_EQ(platform.window->SurfacePixel(p.x, p.y), 0xFF0000FFu) << p.x << "," << p.y;
    }
    EXPECT_EQ(platform.window->SurfacePixel(300, 200), 0xFF000000u);

    // Still playing: the poll keeps it and the frame timer runs for the next poll.
    app.OnIdle(0);
    EXPECT_TRUE(app.GetWait(kuv::WAIT_MOVIE));
    EXPECT_TRUE(platform.window->IsTimerRunning(kuv::TIMER_SLOT_FRAME));

    state->EndMovies();
    state->calls.clear();
    platform.window->presented.clear();
    ASSERT_TRUE(RunLoopUntil([&] { return !app.GetWait(kuv::WAIT_MOVIE); }));
    EXPECT_EQ(state->calls, (std::vector<std::string>{"Stop", "Close", "Release"}));
    ExpectNoMovie();
    // The menus are as the script had them, not all enabled.
    ExpectMenus(true, true, false, false);
    // The picture comes back where the movie was.
    app.OnIdle(0);
    EXPECT_EQ(platform.window->SurfacePixel(300, 200), 0xFF0000FFu);
}

// Only the part of the script's rectangle inside the 800 x 600 picture reaches the player, so
// edges at the ends of the number range give a sane size instead of an overflow.
TEST_F(KuvAppMovieTest, TheMovieRectangleIsClippedToThePicture)
{
    struct Case {
        RECT area;   // edges, as the script gives them
        int32_t x, y, width, height;
    } cases[] = {
        {{100, 50, 500, 350}, 100, 50, 400, 300},
        {{-100000, -100000, 2147483647, 2147483647}, 0, 0, 800, 600},
        {{-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647}, 0, 0, 800, 600},
        {{-100, 500, 300, 700}, 0, 500, 300, 100},
        {{700, 0, 100, 600}, 700, 0, 0, 600},   // right left of left: nothing of it
        {{900, 700, 1000, 800}, 800, 600, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area.left) + "," + std::to_string(c.area.top) + "," +
                     std::to_string(c.area.right) + "," + std::to_string(c.area.bottom));
        ASSERT_TRUE(app.PlayMovie(&c.area, "op.mpg"));
        EXPECT_EQ(state->played.x, c.x);
        EXPECT_EQ(state->played.y, c.y);
        EXPECT_EQ(state->played.width, c.width);
        EXPECT_EQ(state->played.height, c.height);
        state->EndMovies();
        ASSERT_TRUE(RunLoopUntil([&] { return !app.GetWait(kuv::WAIT_MOVIE); }));
    }
}

TEST_F(KuvAppMovieTest, EveryFailedStartLeavesMenusAndMovieFlagAsTheyWere)
{
    struct Case {
        const char* what;
        int proc;
        const char* install;       // game-folder name and plug-in to put there, or null
        const char* installFrom;
        void (*script)(FakeMovieState&);
        const char* logLine;
        const char* messageNames;  // the library the message names; null: no message
    } cases[] = {
        {"movie_proc names no library", 2, nullptr, nullptr, nullptr, "movie_proc 2", nullptr},
        {"the built-in library missing", 0, nullptr, nullptr, nullptr, "CLibBase::Initialize(", "System/VIDPLAY.dll"},
        {"an export missing", 0, "System/VIDPLAY.so", KUV_FAKE_MOVIE_NORELEASE_PATH, nullptr,
         "GetProcAdd( ReleaseInstance )", "System/VIDPLAY.dll"},
        {"no player made", 1, nullptr, nullptr, [](FakeMovieState& s) { s.createReturnsNull = true; },
         "m_pMovCtrl->New() == NULL", nullptr},
        {"the player's Initialize fails", 1, nullptr, nullptr, [](FakeMovieState& s) { s.initializeFails = true; },
         "pMovie->Initialize() == false", nullptr},
        {"the player's Play fails", 1, nullptr, nullptr, [](FakeMovieState& s) { s.playFails = true; },
         "pMovie->Play( info ) == false", nullptr},
    };
    SetMenus(false, true, true, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMovieState scripted = *state;
        if (c.install != nullptr) dir.WriteHostFile(c.install, ReadFile(c.installFrom));
        if (c.script != nullptr) c.script(*state);
        state->calls.clear();
        log.lines.clear();
        platform.window->messageBoxes.clear();
        app.GetConfig().movieProc = c.proc;

        EXPECT_FALSE(app.PlayMovie(nullptr, "op.mpg"));
        EXPECT_TRUE(log.Has(c.logLine));
        ExpectNoMovie();
        ExpectMenus(false, true, true, false);
        EXPECT_EQ(Count("Stop") + Count("Close"), 0);
        if (c.messageNames != nullptr) {
            ASSERT_EQ(platform.window->messageBoxes.size(), 1u);
            EXPECT_NE(platform.window->messageBoxes[0].text.find(c.messageNames), std::string::npos);
            EXPECT_FALSE(app.GetMovCtrl()->IsLoaded());
        } else {
            EXPECT_TRUE(platform.window->messageBoxes.empty());
        }
        // A player made is released again.
        EXPECT_EQ(Count("Release"), Count("Initialize"));
        state->createReturnsNull = scripted.createReturnsNull;
        state->initializeFails = scripted.initializeFails;
        state->playFails = scripted.playFails;
    }
}

TEST_F(KuvAppMovieTest, MovieNoPlayGoesOnAtOnceWithoutTheLibrary)
{
    app.GetConfig().movieNoPlay = 1;
    EXPECT_TRUE(app.PlayMovie(nullptr, "op.mpg"));
    EXPECT_FALSE(app.PlayMovie(nullptr, nullptr));
    EXPECT_TRUE(state->calls.empty());
    EXPECT_FALSE(app.GetMovCtrl()->IsLoaded());
    ExpectNoMovie();
}

TEST_F(KuvAppMovieTest, ASecondStartWhileAPlayerIsListedKeepsTheLibraryUnderIt)
{
    ASSERT_TRUE(app.PlayMovie(nullptr, "op.mpg"));
    ASSERT_TRUE(app.PlayMovie(nullptr, "op.mpg"));
    EXPECT_EQ(app.GetMovieCount(), 2u);
    // Another library cannot be bound while they live; the movies go on.
    app.GetConfig().movieProc = 0;
    EXPECT_FALSE(app.PlayMovie(nullptr, "op.mpg"));
    EXPECT_EQ(app.GetMovieCount(), 2u);
    EXPECT_TRUE(app.GetMainWnd()->IsMoviePlaying());
    EXPECT_TRUE(app.GetWait(kuv::WAIT_MOVIE));

    state->EndMovies();
    ASSERT_TRUE(RunLoopUntil([&] { return !app.GetWait(kuv::WAIT_MOVIE); }));
    EXPECT_EQ(Count("Release"), 2);
    ExpectNoMovie();
}

TEST_F(KuvAppMovieTest, TheMovieVolumeFollowsTheSettingsTheFocusAndTheMutes)
{
    struct Case {
        int32_t all, channel;
        bool allMute, bgmMute;
        int32_t percent;   // worked out by hand
    } cases[] = {
        {499, 499, false, false, 100}, {499, 300, false, false, 60},  {300, 499, false, false, 60},
        {249, 249, false, false, 24},  {100, 250, false, false, 10},  {0, 499, false, false, 0},
        {499, 0, false, false, 0},     {499, 1000, false, false, 100}, {499, 499, true, false, 0},
        {499, 499, false, true, 0},
    };
    kuv::KUV_CONFIG& config = app.GetConfig();
    for (const Case& c : cases) {
        config.sound[kuv::SND_CH_ALL].volume = c.all;
        config.sound[kuv::SND_CH_ALL].mute = c.allMute;
        config.sound[kuv::SND_CH_BGM].mute = c.bgmMute;
        EXPECT_EQ(app.GetMovieVolume(c.channel), c.percent) << c.all << " " << c.channel;
    }

    config.sound[kuv::SND_CH_ALL] = {1, 0, 499};
    config.sound[kuv::SND_CH_BGM] = {1, 0, 300};
    ASSERT_TRUE(app.PlayMovie(nullptr, "op.mpg"));
    const auto lastVolume = [&] {
        for (auto it = state->calls.rbegin(); it != state->calls.rend(); ++it) {
            if (it->rfind("SetVolume ", 0) == 0) return *it;
        }
        return std::string();
    };
    plat::IWindowEvents& events = *platform.windowEvents;
    events.OnActivate(false);
    EXPECT_EQ(lastVolume(), "SetVolume 0");
    events.OnActivate(true);
    EXPECT_EQ(lastVolume(), "SetVolume 60");
    events.OnMinimize(true);
    EXPECT_EQ(lastVolume(), "SetVolume 0");
    events.OnMinimize(false);
    EXPECT_EQ(lastVolume(), "SetVolume 60");
    // Muted, the movie stays silent when the window comes back.
    config.sound[kuv::SND_CH_ALL].mute = 1;
    events.OnActivate(false);
    events.OnActivate(true);
    EXPECT_EQ(lastVolume(), "SetVolume 0");
    config.sound[kuv::SND_CH_ALL].mute = 0;
    config.sound[kuv::SND_CH_BGM].mute = 1;
    events.OnActivate(false);
    events.OnActivate(true);
    EXPECT_EQ(lastVolume(), "SetVolume 0");
}

TEST_F(KuvAppMovieTest, AtExitThePlayersGoBeforeTheWindow)
{
    ASSERT_TRUE(app.PlayMovie(nullptr, "op.mpg"));
    struct Seen {
        kuv::CKuvApp* app;
        std::vector<bool> windowThere;
    } seen{&app, {}};
    state->callbackContext = &seen;
    state->onRelease = [](void* context) {
        auto* s = static_cast<Seen*>(context);
        s->windowThere.push_back(s->app->GetMainWnd() != nullptr && s->app->GetGameWindow() != nullptr);
    };
    state->calls.clear();
    app.ExitInstance();
    state->onRelease = nullptr;
    EXPECT_EQ(seen.windowThere, std::vector<bool>{true});
    EXPECT_EQ(state->calls, (std::vector<std::string>{"Stop", "Release"}));
    EXPECT_EQ(state->alive, 0);
    EXPECT_FALSE(app.GetMovCtrl() != nullptr && app.GetMovCtrl()->IsLoaded());
    EXPECT_FALSE(app.MoviesStillReleasing());
}

// A release the library still runs at the end of the exit (its sound server stopped answering)
// is waited for only a moment; then the program is told, and the library stays.
TEST_F(KuvAppMovieTest, AtExitAReleaseThatDoesNotEndIsToldAfterAShortWait)
{
    ASSERT_TRUE(app.PlayMovie(nullptr, "op.mpg"));
    state->callbackContext = state;
    state->onRelease = [](void* context) { static_cast<FakeMovieState*>(context)->releasesRunning = 1; };
    const auto started = std::chrono::steady_clock::now();
    app.ExitInstance();
    const auto took = std::chrono::steady_clock::now() - started;
    state->onRelease = nullptr;
    EXPECT_TRUE(app.MoviesStillReleasing());
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_LE(state->longestWaitMs, 1500u) << "the exit waits longer than a moment for the releases";
    ASSERT_NE(app.GetMovCtrl(), nullptr);
    EXPECT_TRUE(app.GetMovCtrl()->IsLoaded());
    state->releasesRunning = 0;
}

// The script's movie line: a click stops the movie and does nothing else; the script goes on
// after the poll released the player.
class KuvAppMovieScriptTest : public KuvAppMovieTest {
protected:
    std::string StartScript() const override
    {
        return "[start]\r\nPlayMovie 0, 0, 800, 600, \"op.mpg\"\r\n一\r\n二\r\n";
    }
};

TEST_F(KuvAppMovieScriptTest, AClickStopsTheMovieAndTheScriptGoesOnAfterIt)
{
    ASSERT_TRUE(RunLoopUntil([&] { return app.GetWait(kuv::WAIT_MOVIE); }));
    EXPECT_TRUE(org::ToStdString(app.GetLastMessage()).empty());
    state->calls.clear();
    Click();
    EXPECT_EQ(state->calls, std::vector<std::string>{"Stop"});
    EXPECT_TRUE(org::ToStdString(app.GetLastMessage()).empty());
    ASSERT_TRUE(RunLoopUntil([&] { return AtClickWait(); }));
    EXPECT_EQ(org::ToStdString(app.GetLastMessage()), "一");
    EXPECT_EQ(state->alive, 0);
    EXPECT_TRUE(platform.window->messageBoxes.empty());
}

// A script that sets its message window up again (the text goes, the window stays open) and
// then plays a movie: the movie's end of auto mode sets no click wait on the empty window, so the
// next message follows the movie without a click nobody could see a reason for.
class KuvAppMovieAfterNewMesWndTest : public KuvAppMovieTest {
protected:
    void WriteGameFiles() override
    {
        KuvAppMovieTest::WriteGameFiles();
        testsupport::WriteSamplePictures(dir);
    }
    std::string StartScript() const override
    {
        return std::string("[start]\r\n") + testsupport::kSampleSetMesWnd + "一\r\n" + testsupport::kSampleSetMesWnd +
               "PlayMovie 0, 0, 800, 600, \"op.mpg\"\r\n二\r\n";
    }
};

TEST_F(KuvAppMovieAfterNewMesWndTest, TheNextMessageFollowsTheMovieWithoutAClick)
{
    ASSERT_TRUE(RunLoopUntil([&] { return AtClickWait(); }));
    EXPECT_EQ(org::ToStdString(app.GetLastMessage()), "一");
    Click();
    ASSERT_TRUE(RunLoopUntil([&] { return app.GetWait(kuv::WAIT_MOVIE); }));
    EXPECT_FALSE(app.GetMainWnd()->IsMesWndShowingMessage());
    state->EndMovies();
    EXPECT_TRUE(RunLoopUntil([&] { return org::ToStdString(app.GetLastMessage()) == "二"; }));
}

// Editions without movies have no controller: a request goes on at once, whatever is installed.
class KuvAppNoMovieTest : public testsupport::KuvAppRunningTest {
protected:
    void WriteGameFiles() override
    {
        dir.WriteHostFile("System/DirectShow.so", ReadFile(KUV_FAKE_MOVIE_PATH));
        dir.WriteHostFile("op.mpg", "x");
    }
};

TEST_F(KuvAppNoMovieTest, WithoutMoviesARequestGoesOnAtOnce)
{
    if (IsVideoEnabled()) GTEST_SKIP() << "this edition plays movies";
    EXPECT_EQ(app.GetMovCtrl(), nullptr);
    EXPECT_TRUE(app.PlayMovie(nullptr, "op.mpg"));
    EXPECT_FALSE(app.PlayMovie(nullptr, nullptr));
    EXPECT_FALSE(app.GetWait(kuv::WAIT_MOVIE));
    EXPECT_FALSE(app.GetMainWnd()->IsMoviePlaying());
    EXPECT_TRUE(platform.window->messageBoxes.empty());
}

}  // namespace
