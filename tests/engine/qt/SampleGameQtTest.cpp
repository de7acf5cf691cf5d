// The sample game played on the program's Qt window (offscreen): what the window shows after the
// player's clicks, the auto button, and Ctrl skipping to the end, where the game asks whether to
// quit and closes; a quick save and a quick load from the keys; the backlog from the wheel.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWheelEvent>

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/data/FileCtrl.h"
#include "platform/qt/GameMessageBox.h"
#include "platform/qt/QtGameWindow.h"
#include "tests/engine/SampleGameFiles.h"
#include "tests/engine/qt/TempFolderQtAppPlatform.h"
#include "tests/support/ScopedEnv.h"

namespace {

class SampleGameQtTest : public ::testing::Test {
protected:
    SampleGameQtTest()
        : configHome("XDG_CONFIG_HOME", dir.HostOf("config").c_str()),
          runtimeDir("XDG_RUNTIME_DIR", dir.HostPath().c_str()),
          inFolder(dir.HostPath())
    {
        kuv::CFileCtrl::ResetForTesting();
        EXPECT_TRUE(testsupport::CopySampleGame(dir));
        dir.WriteHostFile("Kuv.inf", testsupport::SampleGameFile("Kuv.inf"));
        dir.WriteHostFile("System/Graphic.so", testsupport::SampleGameFile("System/Graphic.so"));
        dir.WriteHostFile("System/DirectShow.so", testsupport::SampleGameFile("System/DirectShow.so"));
        plat::SetMessageBoxHookForTesting([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdString());
            return QMessageBox::Yes;
        });
    }
    ~SampleGameQtTest() override
    {
        // Keys the test pressed stay down in the program's one input object otherwise, and the
        // next test in this process would start out skipping.
        org::g_Input.ReleaseAllKeys();
        plat::SetMessageBoxHookForTesting(nullptr);
        kuv::CFileCtrl::ResetForTesting();
    }

    // Runs the frame loop as the program does, until the script waits for a click with the
    // message shown in full (or the window is gone).
    void RunUntilClickWait()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until && !Closed()) {
            const int more = app.OnIdle(0);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (more == 0 && app.GetWait(kuv::WAIT_CLICK) && !app.GetWait(kuv::WAIT_TEXT)) return;
        }
    }
    // The sample opens on its title: waits for it, checks its picture and presses its start
    // button, then waits for it to go.
    void StartFromTitle()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until && app.GetGamenCount() == 0) {
            app.OnIdle(0);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ASSERT_EQ(app.GetGamenCount(), 1);
        for (int pass = 0; pass < 20; ++pass) {   // the title's fade in
            app.OnIdle(0);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // The moon of the title picture (250, 240, 210); screens draw a step low in each channel.
        const QRgb moon = Shown(160, 130);
        EXPECT_TRUE(qRed(moon) >= 248 && qGreen(moon) >= 238 && qGreen(moon) <= 240 && qBlue(moon) >= 208 &&
                    qBlue(moon) <= 210)
            << std::hex << moon;
        Click(400, 320);                         // start
        while (std::chrono::steady_clock::now() < until && app.GetGamenCount() != 0) {
            app.OnIdle(0);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ASSERT_EQ(app.GetGamenCount(), 0);
    }
    // The window went through its close (the main window lets go of it).
    bool Closed() const { return app.GetMainWnd() == nullptr || app.GetMainWnd()->GetWindow() == nullptr; }
    QRgb Shown(int x, int y) { return Surface()->Picture().pixel(x, y) & 0xFFFFFFu; }
    plat::CGameSurface* Surface() { return dynamic_cast<plat::CQtGameWindow*>(app.GetGameWindow())->Surface(); }
    void Click(int x, int y) { QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
    // Whether some pixel of the message area is within a few steps below the colour.
    bool MessageAreaShows(QRgb colour)
    {
        const QImage picture = Surface()->Picture();
        for (int y = 430; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const QRgb p = picture.pixel(x, y);
                if (qRed(p) <= qRed(colour) && qRed(p) + 4 >= qRed(colour) && qGreen(p) <= qGreen(colour) &&
                    qGreen(p) + 4 >= qGreen(colour) && qBlue(p) <= qBlue(colour) && qBlue(p) + 4 >= qBlue(colour)) {
                    return true;
                }
            }
        }
        return false;
    }

    testsupport::TempDir dir;
    testsupport::ScopedEnv configHome;
    testsupport::ScopedEnv runtimeDir;
    testsupport::ScopedCurrentDir inFolder;
    std::vector<std::string> boxes;
    kuv::CKuvApp app;
};

TEST_F(SampleGameQtTest, PlaysTheSceneThroughClicksAndCtrlSkipsToTheEnd)
{
    testsupport::TempFolderQtAppPlatform platform(dir);
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance());
    app.GetConfig().effectSpeed = 64;   // transitions run, a quarter as long

    StartFromTitle();
    RunUntilClickWait();
    EXPECT_EQ(Shown(400, 0), 0x4682D2u);   // the sky
    EXPECT_TRUE(MessageAreaShows(qRgb(255, 255, 255)));   // the narration in white

    // The auto button toggles auto mode; a second press ends it.
    Click(450, 432);
    EXPECT_TRUE(app.GetMode(0));
    Click(450, 432);
    EXPECT_FALSE(app.GetMode(0));

    Click(400, 300);   // next: the greeting of the first start
    RunUntilClickWait();
    Click(400, 300);
    RunUntilClickWait();
    EXPECT_EQ(Shown(400, 200), 0xFADCC3u);   // Mio over the sky
    EXPECT_TRUE(MessageAreaShows(qRgb(255, 190, 200)));   // her line in her colour

    Click(400, 300);
    RunUntilClickWait();
    EXPECT_EQ(Shown(300, 0), 0xEBD7B4u);   // the room, after the rule wipe
    EXPECT_TRUE(MessageAreaShows(qRgb(170, 210, 255)));   // Ken in his

    // Holding Ctrl reads on to the end, where the game asks before it closes.
    QTest::keyPress(Surface(), Qt::Key_Control);
    RunUntilClickWait();
    EXPECT_TRUE(Closed());
    ASSERT_EQ(boxes.size(), 1u);   // the question before quitting, answered yes
    EXPECT_EQ(org::ToStdString(app.GetLastMessage()), "場面が変わりました。F7キーでクイックロードすると、セーブした場面に戻ります。");
    app.ExitInstance();
    app.SetPlatform(nullptr);
}

TEST_F(SampleGameQtTest, AQuickLoadBringsTheQuickSavedSceneBack)
{
    testsupport::TempFolderQtAppPlatform platform(dir);
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance());
    app.GetConfig().effectSpeed = 0;   // pictures change at once

    StartFromTitle();
    RunUntilClickWait();
    for (int line = 0; line < 2; ++line) {
        Click(400, 300);
        RunUntilClickWait();
    }
    ASSERT_EQ(Shown(300, 0), 0x4682D2u);   // Mio's line over the sky
    const QImage saved = Surface()->Picture();
    QTest::keyClick(Surface(), Qt::Key_F5);
    EXPECT_TRUE(testsupport::ReadFile(dir.HostOf("Save/data080.sav").c_str()).size() > 0);

    for (int line = 0; line < 2; ++line) {
        Click(400, 300);
        RunUntilClickWait();
    }
    ASSERT_EQ(Shown(300, 0), 0xEBD7B4u);   // two lines on, in the room
    ASSERT_TRUE(boxes.empty());

    QTest::keyClick(Surface(), Qt::Key_F7);
    RunUntilClickWait();
    EXPECT_EQ(Shown(300, 0), 0x4682D2u);
    EXPECT_EQ(Surface()->Picture(), saved);   // the same picture and text, pixel for pixel
    EXPECT_TRUE(boxes.empty());
    app.ExitInstance();
    app.SetPlatform(nullptr);
}

TEST_F(SampleGameQtTest, TheWheelOpensTheBacklogOnEarlierLines)
{
    testsupport::TempFolderQtAppPlatform platform(dir);
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance());
    app.GetConfig().effectSpeed = 0;

    StartFromTitle();
    RunUntilClickWait();
    for (int line = 0; line < 2; ++line) {
        Click(400, 300);
        RunUntilClickWait();
    }
    // White text in the top line's band: none in the scene (sky above the clouds), the first
    // narration line of the log once it is open.
    const auto whiteAbove = [this] {
        const QImage picture = Surface()->Picture();
        int count = 0;
        for (int y = 75; y < 106; ++y) {
            for (int x = 30; x < 590; ++x) {
                const QRgb p = picture.pixel(x, y);
                count += qRed(p) >= 250 && qGreen(p) >= 250 && qBlue(p) >= 250 ? 1 : 0;
            }
        }
        return count;
    };
    ASSERT_EQ(whiteAbove(), 0);
    QWheelEvent wheel(QPointF(400, 300), Surface()->mapToGlobal(QPointF(400, 300)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Surface(), &wheel);
    for (int pass = 0; pass < 50; ++pass) {
        app.OnIdle(0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_EQ(app.GetGamenCount(), 1);
    EXPECT_GT(whiteAbove(), 50);
    app.ExitInstance();
    app.SetPlatform(nullptr);
}

}  // namespace
