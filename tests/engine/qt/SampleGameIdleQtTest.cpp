// The sample game in the program's own event loop on the Qt window: while the player reads the
// first message, nothing wakes the engine (no frame passes at all), and a click still brings the
// next message at once.
#include <gtest/gtest.h>

#include <string>

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/data/FileCtrl.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/GameMessageBox.h"
#include "platform/qt/QtGameWindow.h"
#include "tests/engine/SampleGameFiles.h"
#include "tests/engine/qt/TempFolderQtAppPlatform.h"
#include "tests/support/ScopedEnv.h"

namespace {

TEST(SampleGameIdleQtTest, WhileTheFirstMessageIsReadTheLoopSleepsAndAClickMovesOn)
{
    testsupport::TempDir dir;
    testsupport::ScopedEnv configHome("XDG_CONFIG_HOME", dir.HostOf("config").c_str());
    testsupport::ScopedEnv runtimeDir("XDG_RUNTIME_DIR", dir.HostPath().c_str());
    testsupport::ScopedCurrentDir inFolder(dir.HostPath());
    kuv::CFileCtrl::ResetForTesting();
    ASSERT_TRUE(testsupport::CopySampleGame(dir));
    dir.WriteHostFile("Kuv.inf", testsupport::SampleGameFile("Kuv.inf"));
    dir.WriteHostFile("System/Graphic.so", testsupport::SampleGameFile("System/Graphic.so"));
    // The opening movie plays (in editions with movies) through the plug-in under the players'
    // default library name, as the sample ships it.
    dir.WriteHostFile("System/DirectShow.so", testsupport::SampleGameFile("System/DirectShow.so"));
    // Static: the hook may outlive this body when an assertion ends it early.
    static int boxes;
    boxes = 0;
    plat::SetMessageBoxHookForTesting([](QMessageBox&) {
        ++boxes;
        return QMessageBox::Yes;
    });

    testsupport::TempFolderQtAppPlatform platform(dir);
    kuv::CKuvApp app;
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance());
    app.GetConfig().effectSpeed = 64;   // transitions run, a quarter as long

    // The test looks at the game from timers of its own; their ticks are events too, so each
    // brings one pass. Reading: 1 s with one look at its end.
    int passes = 0;
    int passesWhileReading = -1;
    std::string afterClick;
    bool frameTimerWhenRead = true;
    const auto frameTimer = [&app] { return app.GetMainWnd()->IsTimerRunning(kuv::TIMER_SLOT_FRAME); };
    const auto atClickWait = [&app] { return app.GetWait(kuv::WAIT_CLICK) && !app.GetWait(kuv::WAIT_TEXT); };

    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { plat::QuitEventLoop(1); });
    // Generous: on a loaded machine the start alone takes several seconds.
    watchdog.start(120000);

    QTimer look;
    look.setInterval(50);
    // The reading second. A timer object, so that it ends with the test.
    QTimer reading;
    reading.setSingleShot(true);
    reading.setInterval(1000);
    int phase = 0;
    int passesAtRead = 0;
    QObject::connect(&look, &QTimer::timeout, [&] {
        switch (phase) {
        case 0:   // the first message stands in full, once the title's start button was pressed
            if (app.GetGamenCount() > 0) {
                auto* window = dynamic_cast<plat::CQtGameWindow*>(app.GetGameWindow());
                QTest::mouseClick(window->Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 320));
                return;
            }
            // Reading starts once nothing moves any more: whatever still ran when the message
            // stood (slower frames on a loaded machine) has stopped the frame timer.
            if (!atClickWait() || frameTimer()) return;
            phase = 1;
            look.stop();
            passesAtRead = passes;
            reading.start();
            return;
        case 2:   // the next message stands in full
            if (!atClickWait() || org::ToStdString(app.GetLastMessage()) != "初めての起動です。") return;
            frameTimerWhenRead = frameTimer();
            afterClick = org::ToStdString(app.GetLastMessage());
            plat::QuitEventLoop(0);
            return;
        default: return;
        }
    });
    QObject::connect(&reading, &QTimer::timeout, [&] {
        passesWhileReading = passes - passesAtRead - 1;   // less the pass after the last look
        auto* window = dynamic_cast<plat::CQtGameWindow*>(app.GetGameWindow());
        QTest::mouseClick(window->Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
        phase = 2;
        look.start();
    });
    look.start();

    const int result = plat::RunEventLoop([&](int count) {
        ++passes;
        return app.OnIdle(count);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(passesWhileReading, 0);   // with the 10 ms frame timer running it would be some 100
    EXPECT_EQ(afterClick, "初めての起動です。");
    EXPECT_FALSE(frameTimerWhenRead);
    EXPECT_EQ(boxes, 0);

    app.ExitInstance();
    app.SetPlatform(nullptr);
    plat::SetMessageBoxHookForTesting(nullptr);
    kuv::CFileCtrl::ResetForTesting();
}

}  // namespace
