// A movie played by the engine on the program's Qt window (offscreen) through the real plug-in,
// installed under the name the players' default setting loads: its picture shows inside the
// script's rectangle and nowhere else, and the script goes on after the movie's end.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>

#include "engine/BuildSettings.h"
#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "platform/qt/GameMessageBox.h"
#include "platform/qt/QtGameWindow.h"
#include "tests/engine/SampleGameFiles.h"
#include "tests/engine/qt/QtGameFolder.h"
#include "tests/engine/qt/TempFolderQtAppPlatform.h"

namespace {

// The sample's opening movie is a field of (48, 160, 80); decoding moves it a few steps.
bool IsMovieGreen(QRgb p)
{
    return std::abs(qRed(p) - 48) <= 16 && std::abs(qGreen(p) - 160) <= 16 && std::abs(qBlue(p) - 80) <= 16;
}

TEST(MovieQtTest, TheMovieShowsInItsRectangleAndTheScriptGoesOnAfterItsEnd)
{
    if (!IsVideoEnabled()) GTEST_SKIP() << "this edition plays no movies";
    testsupport::QtGameFolder game{"テスト"};
    game.dir.WriteHostFile("System/DirectShow.so", testsupport::SampleGameFile("System/DirectShow.so"));
    game.dir.WriteHostFile("OPENING.mpg", testsupport::SampleGameFile("OPENING.mpg"));
    game.dir.WriteHostFile("SNR/start.txt", "[start]\r\nPlayMovie 100, 100, 500, 400, \"OPENING.mpg\"\r\n一\r\n");
    std::vector<std::string> boxes;
    plat::SetMessageBoxHookForTesting([&boxes](QMessageBox& box) {
        boxes.push_back(box.text().toStdString());
        return QMessageBox::Ok;
    });

    testsupport::TempFolderQtAppPlatform platform(game.dir);
    kuv::CKuvApp app;
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance());
    auto* surface = dynamic_cast<plat::CQtGameWindow*>(app.GetGameWindow())->Surface();
    const auto shown = [surface] { return surface->grab().toImage().convertToFormat(QImage::Format_RGB32); };

    bool movieStarted = false;
    bool greenInside = false;
    bool greenOutside = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until && !(app.GetWait(kuv::WAIT_CLICK) && !app.GetWait(kuv::WAIT_TEXT))) {
        app.OnIdle(0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!app.GetWait(kuv::WAIT_MOVIE)) continue;
        movieStarted = true;
        EXPECT_TRUE(app.GetMainWnd()->IsMoviePlaying());
        const QImage picture = shown();
        greenInside = greenInside || IsMovieGreen(picture.pixel(150, 150));
        greenOutside = greenOutside || IsMovieGreen(picture.pixel(50, 50)) || IsMovieGreen(picture.pixel(550, 450));
    }
    EXPECT_TRUE(movieStarted);
    EXPECT_TRUE(greenInside);
    EXPECT_FALSE(greenOutside);
    // After the end the script has gone on to its message, and the movie's picture is gone.
    EXPECT_EQ(org::ToStdString(app.GetLastMessage()), "一");
    EXPECT_FALSE(app.GetMainWnd()->IsMoviePlaying());
    EXPECT_EQ(app.GetMovieCount(), 0u);
    EXPECT_FALSE(IsMovieGreen(shown().pixel(150, 150)));
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);

    app.ExitInstance();
    app.SetPlatform(nullptr);
    plat::SetMessageBoxHookForTesting(nullptr);
    org::g_Input.ReleaseAllKeys();
}

}  // namespace
