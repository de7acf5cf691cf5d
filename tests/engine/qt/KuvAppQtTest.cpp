// The engine started as the program starts it - the real application object on the program's Qt
// desktop services - in a game folder of its own: the menu bar the player sees, a composed image
// reaching the window's surface through the frame loop, and every image given back at exit.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainMenu.h"
#include "engine/data/FileCtrl.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/main/QtAppPlatform.h"
#include "platform/qt/InstanceLock.h"
#include "platform/qt/QtGameWindow.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/qt/QtGameFolder.h"
#include "tests/engine/qt/TempFolderQtAppPlatform.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::TempFolderQtAppPlatform;

QMainWindow* FindMainWindow()
{
    QMainWindow* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget)) {
            if (found != nullptr) return nullptr;   // more than one: not the window we are after
            found = window;
        }
    }
    return found;
}

class KuvAppQtTest : public ::testing::Test {
protected:
    KuvAppQtTest() { dir.WriteHostFile("SNR/start.txt", "[start]\r\nCLK 0\r\n"); }
    ~KuvAppQtTest() override
    {
        org::g_Input.ReleaseAllKeys();   // nothing the test pressed reaches the next test
    }

    testsupport::QtGameFolder game{"テスト"};
    testsupport::TempDir& dir = game.dir;
    testsupport::LogCapture log;
};

QAction* Command(QMainWindow& window, uint32_t id)
{
    return window.findChild<QAction*>(QStringLiteral("cmd%1").arg(id));
}

TEST_F(KuvAppQtTest, StartsOnTheQtWindowDrawsThroughTheFrameLoopAndGivesEveryImageBack)
{
    const int32_t imagesBefore = kuv::g_GrpCtrl.GetCount();
    TempFolderQtAppPlatform platform(dir);
    kuv::CKuvApp app;
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance()) << ::testing::PrintToString(log.lines);

    // The one top-level main window is the engine's game window, shown with the game's title.
    QMainWindow* window = FindMainWindow();
    ASSERT_NE(window, nullptr);
    auto* gameWindow = dynamic_cast<plat::CQtGameWindow*>(app.GetGameWindow());
    ASSERT_NE(gameWindow, nullptr);
    EXPECT_EQ(window, gameWindow);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(u8"テスト"));

    // The menu bar: the engine's table, shown as UTF-8 with its mnemonics.
    const QList<QAction*> bar = window->menuBar()->actions();
    ASSERT_EQ(bar.size(), 6);
    const char* const texts[] = {u8"ゲーム(&G)", u8"画面(&M)", u8"設定(&C) ...", u8"セーブ(&S) ...",
                                 u8"ロード(&L) ...", u8"ヘルプ(&H)"};
    for (int pos = 0; pos < 6; ++pos) EXPECT_EQ(bar[pos]->text(), QString::fromUtf8(texts[pos])) << pos;
    EXPECT_EQ(bar[kuv::MENU_POS_CONFIG], Command(*window, kuv::CMD_CONFIG));
    EXPECT_EQ(bar[kuv::MENU_POS_SAVE], Command(*window, kuv::CMD_SAVE));
    EXPECT_EQ(bar[kuv::MENU_POS_LOAD], Command(*window, kuv::CMD_LOAD));
    for (int pos : {kuv::MENU_POS_GAME, kuv::MENU_POS_SCREEN, kuv::MENU_POS_HELP}) {
        QMenu* menu = window->findChild<QMenu*>(QStringLiteral("menu%1").arg(pos));
        ASSERT_NE(menu, nullptr) << pos;
        EXPECT_EQ(menu->menuAction(), bar[pos]) << pos;
    }
    // The screen menu is usable exactly when the engine found it may switch screens.
    EXPECT_EQ(bar[kuv::MENU_POS_SCREEN]->isEnabled(), app.CanSwitchScreen());

    // Greyed until the screens enable them: return to title, settings, save and load.
    const struct {
        uint32_t id;
        bool enabled;
    } commands[] = {
        {kuv::CMD_RETURN_TITLE, false}, {kuv::CMD_CONFIG, false},     {kuv::CMD_SAVE, false},
        {kuv::CMD_LOAD, false},         {kuv::CMD_GAME_END, true},    {kuv::CMD_FULL_SCREEN, true},
        {kuv::CMD_WINDOW_MODE, true},   {kuv::CMD_MANUAL, true},
    };
    for (const auto& command : commands) {
        QAction* action = Command(*window, command.id);
        ASSERT_NE(action, nullptr) << command.id;
        EXPECT_EQ(action->isEnabled(), command.enabled) << command.id;
    }

    // The start script runs up to its click wait; then the loop has nothing more to do.
    for (int pass = 0; pass < 10 && app.OnIdle(0) != 0; ++pass) {
    }
    EXPECT_TRUE(app.GetWait(kuv::WAIT_CLICK));

    // A picture on the composed image (sprite 0 covers the game) reaches the surface through one
    // pass of the frame loop: a coloured block on black.
    plat::CGameSurface* surface = gameWindow->Surface();
    ASSERT_EQ(surface->PictureWidth(), 800);
    ASSERT_EQ(surface->PictureHeight(), 600);
    kuv::CSpriteCtrl* sprites = app.GetSpriteCtrl();
    ASSERT_NE(sprites, nullptr);
    kuv::IGraphic* composed = sprites->GetGraphic(0);
    ASSERT_NE(composed, nullptr);
    const QRgb colour = qRgb(200, 40, 10);
    ASSERT_TRUE(composed->Fill(0, 0, 0, 255));
    ASSERT_TRUE(composed->FillRect(RECT{100, 50, 300, 200}, 200, 40, 10, 255));
    EXPECT_NE(surface->Picture().pixel(150, 100), colour);   // nothing shown before the frame

    sprites->InvalidateSprite(sprites->GetSprite(0));   // the image changed: repaint its area
    EXPECT_EQ(app.OnIdle(0), 0);
    EXPECT_FALSE(app.IsUpdate());

    const QImage grabbed = surface->grab().toImage();
    ASSERT_EQ(grabbed.size(), QSize(800, 600));
    const struct {
        int x, y;
        bool inBlock;
    } pixels[] = {
        {100, 50, true}, {299, 199, true}, {150, 100, true}, {99, 50, false},
        {300, 199, false}, {100, 200, false}, {0, 0, false}, {799, 599, false},
    };
    for (const auto& p : pixels) {
        const QRgb expected = p.inBlock ? colour : qRgb(0, 0, 0);
        EXPECT_EQ(surface->Picture().pixel(p.x, p.y), expected) << p.x << "," << p.y;
        EXPECT_EQ(grabbed.pixel(p.x, p.y), expected) << "painted " << p.x << "," << p.y;
    }

    // Back buffer, canvas and sprite 0 came from the pool; exit gives all of them back and closes
    // the window.
    EXPECT_GE(kuv::g_GrpCtrl.GetCount(), imagesBefore + 3);
    app.ExitInstance();
    EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), imagesBefore);
    EXPECT_EQ(app.GetGameWindow(), nullptr);
    EXPECT_EQ(FindMainWindow(), nullptr);
    app.SetPlatform(nullptr);
    // The settings are written to the game folder at exit.
    EXPECT_NE(dir.ReadHostFile("config.inf").find("[message_window]"), std::string::npos);
}

TEST_F(KuvAppQtTest, AClickDuringATransitionNeverReachesTheGame)
{
    TempFolderQtAppPlatform platform(dir);
    kuv::CKuvApp app;
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance()) << ::testing::PrintToString(log.lines);
    for (int pass = 0; pass < 10 && app.OnIdle(0) != 0; ++pass) {
    }
    ASSERT_TRUE(app.GetWait(kuv::WAIT_CLICK));   // the start script waits for a click
    app.GetConfig().effectSpeed = 255;

    // A whole click waits in the queue when the cross-fade starts; the fade's polls deliver it.
    auto* gameWindow = dynamic_cast<plat::CQtGameWindow*>(app.GetGameWindow());
    ASSERT_NE(gameWindow, nullptr);
    QWidget* surface = gameWindow->Surface();
    const QPointF at(400, 300);
    QCoreApplication::postEvent(surface, new QMouseEvent(QEvent::MouseButtonPress, at, surface->mapToGlobal(at),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(surface, new QMouseEvent(QEvent::MouseButtonRelease, at, surface->mapToGlobal(at),
                                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    kuv::IGraphic* picture = kuv::g_GrpCtrl.New(800, 600);
    ASSERT_NE(picture, nullptr);
    picture->Fill(0, 0, 255, 255);
    ASSERT_TRUE(app.GrpDraw(100, picture));
    kuv::g_GrpCtrl.Delete(picture);
    QCoreApplication::processEvents();

    EXPECT_TRUE(app.GetWait(kuv::WAIT_CLICK));   // the click was the transition's, not the game's
    EXPECT_EQ(gameWindow->Surface()->Picture().pixel(400, 300), qRgb(0, 0, 255));

    // Once the transition is over, clicks reach the game again.
    QCoreApplication::postEvent(surface, new QMouseEvent(QEvent::MouseButtonPress, at, surface->mapToGlobal(at),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(surface, new QMouseEvent(QEvent::MouseButtonRelease, at, surface->mapToGlobal(at),
                                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.GetWait(kuv::WAIT_CLICK));
    app.ExitInstance();
    app.SetPlatform(nullptr);
}

}  // namespace
