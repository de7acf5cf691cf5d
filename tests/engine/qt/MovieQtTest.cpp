// A movie played by the engine on the program's Qt window (offscreen) through the real plug-in,
// installed under the name the players' default setting loads: its picture shows inside the
// script's rectangle and nowhere else, and the script goes on after the movie's end; the sample
// game's opening after its title.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "engine/BuildSettings.h"
#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/data/FileCtrl.h"
#include "platform/qt/QtGameWindow.h"
#include "tests/engine/SampleGameFiles.h"
#include "tests/engine/qt/QtGameFolder.h"
#include "tests/engine/qt/RecordedBoxes.h"
#include "tests/engine/qt/TempFolderQtAppPlatform.h"
#include "tests/support/ScopedEnv.h"

namespace {

// The sample's opening movie is a field of (48, 160, 80); decoding moves it a few steps.
bool IsMovieGreen(QRgb p)
{
    // A margin of 16 in each channel accepts red 32 to 64, green 144 to 176 and blue 64 to 96.
    // Black is well outside, with red off by 48, so an empty surface is not taken for the movie.
    return std::abs(qRed(p) - 48) <= 16 && std::abs(qGreen(p) - 160) <= 16 && std::abs(qBlue(p) - 80) <= 16;
}

TEST(MovieQtTest, TheMovieShowsInItsRectangleAndTheScriptGoesOnAfterItsEnd)
{
    if (!IsVideoEnabled()) GTEST_SKIP() << "this edition plays no movies";
    testsupport::QtGameFolder game{"テスト"};
    game.dir.WriteHostFile("System/DirectShow.so", testsupport::SampleGameFile("System/DirectShow.so"));
    game.dir.WriteHostFile("OPENING.mpg", testsupport::SampleGameFile("OPENING.mpg"));
    // The four numbers are the left, top, right and bottom edges, as the pixels probed below show:
    // (550, 450) has to be outside, yet it would lie inside if 500 and 400 were a width and a
    // height. The line after the movie is the message that proves the script went on.
    game.dir.WriteHostFile("SNR/start.txt", "[start]\r\nPlayMovie 100, 100, 500, 400, \"OPENING.mpg\"\r\n一\r\n");
    testsupport::RecordedBoxes boxes;

    testsupport::TempFolderQtAppPlatform platform(game.dir);
    kuv::CKuvApp app;
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance());
    auto* surface = dynamic_cast<plat::CQtGameWindow*>(app.GetGameWindow())->Surface();
    // Grabs the widget as it is painted, child widgets included, and not just the engine's
    // composed picture. RGB32 gives the pixel tests plain opaque colours.
    const auto shown = [surface] { return surface->grab().toImage().convertToFormat(QImage::Format_RGB32); };

    bool movieStarted = false;
    bool greenInside = false;
    bool greenOutside = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The loop ends at the message after the movie, not at the movie's end, so it covers the whole
    // playback and the return to the script. The 20 seconds only bound a run that gets stuck.
    while (std::chrono::steady_clock::now() < until && !(app.GetWait(kuv::WAIT_CLICK) && !app.GetWait(kuv::WAIT_TEXT))) {
        app.OnIdle(0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Only frames during the movie wait are judged; those before the start and after the end
        // say nothing about the rectangle.
        if (!app.GetWait(kuv::WAIT_MOVIE)) continue;
        movieStarted = true;
        EXPECT_TRUE(app.GetMainWnd()->IsMoviePlaying());
        const QImage picture = shown();
        // The results add up over the frames: one green frame inside is enough, while a single
        // green pixel outside in any frame stays recorded.
        greenInside = greenInside || IsMovieGreen(picture.pixel(150, 150));
        greenOutside = greenOutside || IsMovieGreen(picture.pixel(50, 50)) || IsMovieGreen(picture.pixel(550, 450));
    }
    // Has to hold for the outside check to mean anything, since a movie that never started would
    // leave no green outside either.
    EXPECT_TRUE(movieStarted);
    EXPECT_TRUE(greenInside);
    EXPECT_FALSE(greenOutside);
    // After the end the script has gone on to its message, and the movie's picture is gone.
    EXPECT_EQ(org::ToStdString(app.GetLastMessage()), "一");
    EXPECT_FALSE(app.GetMainWnd()->IsMoviePlaying());
    EXPECT_EQ(app.GetMovieCount(), 0u);
    EXPECT_FALSE(IsMovieGreen(shown().pixel(150, 150)));
    EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);

    app.ExitInstance();
    app.SetPlatform(nullptr);
    org::g_Input.ReleaseAllKeys();
}

TEST(MovieQtTest, TheSampleGamePlaysItsOpeningAfterTheTitle)
{
    if (!IsVideoEnabled()) GTEST_SKIP() << "this edition plays no movies";
    // The folder is declared first because the environment and the current folder are set from its
    // paths, and it is removed last, after they have been restored.
    testsupport::TempDir dir;
    testsupport::ScopedEnv configHome("XDG_CONFIG_HOME", dir.HostOf("config").c_str());
    testsupport::ScopedEnv runtimeDir("XDG_RUNTIME_DIR", dir.HostPath().c_str());
    testsupport::ScopedCurrentDir inFolder(dir.HostPath());
    kuv::CFileCtrl::ResetForTesting();
    ASSERT_TRUE(testsupport::CopySampleGame(dir));
    for (const char* name : {"Kuv.inf", "System/Graphic.so", "System/DirectShow.so"}) {
        dir.WriteHostFile(name, testsupport::SampleGameFile(name));
    }
    testsupport::RecordedBoxes boxes;

    testsupport::TempFolderQtAppPlatform platform(dir);
    kuv::CKuvApp app;
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance());
    app.GetConfig().effectSpeed = 0;
    auto* surface = dynamic_cast<plat::CQtGameWindow*>(app.GetGameWindow())->Surface();
    ASSERT_TRUE(testsupport::PassSampleTitle(app));

    bool greenShown = false;
    // Starts true and must hold in every movie frame, unlike greenShown, which needs just one.
    // Without any movie frame it would stay true, and then greenShown fails the test.
    bool menusGreyed = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until && !(app.GetWait(kuv::WAIT_CLICK) && !app.GetWait(kuv::WAIT_TEXT))) {
        app.OnIdle(0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!app.GetWait(kuv::WAIT_MOVIE)) continue;
        menusGreyed = menusGreyed && !app.IsMenuEnabled(1) && !app.IsMenuEnabled(2);
        const QImage picture = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
        greenShown = greenShown || IsMovieGreen(picture.pixel(400, 500));
    }
    EXPECT_TRUE(greenShown);
    EXPECT_TRUE(menusGreyed);
    EXPECT_EQ(org::ToStdString(app.GetLastMessage()), "Kuvへようこそ。これはサンプルゲームです。");
    EXPECT_TRUE(app.IsMenuEnabled(1));   // the script's own menu lines after the movie
    EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);

    app.ExitInstance();
    // Detaches the app from the local platform object once the engine has shut down; the resets
    // after it clear the global state for the next test.
    app.SetPlatform(nullptr);
    kuv::CFileCtrl::ResetForTesting();
    org::g_Input.ReleaseAllKeys();
}

}  // namespace
