// A close request while the game is busy - in a long transition or shake, a long timed or click
// wait, a script loop without a wait - is answered at once on the program's Qt window: the quit
// question, then the run ends as after any close (the event loop returns, the settings are
// written at exit and the instance lock is free for the next start).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QMessageBox>
#include <QTimer>

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/data/FileCtrl.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/GameMessageBox.h"
#include "platform/qt/InstanceLock.h"
#include "platform/qt/QtGameWindow.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/qt/QtGameFolder.h"
#include "tests/engine/qt/TempFolderQtAppPlatform.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "CloseWhileBusy";
const QRgb kPicture = qRgb(200, 40, 10);

struct BusyCase {
    const char* name;
    const char* script;
    bool inEffect;   // the close comes while a transition runs
};

void PrintTo(const BusyCase& c, std::ostream* out) { *out << c.name; }

// Every busy time is a minute: far longer than the test waits for the run to end.
const BusyCase kCases[] = {
    {"CrossFade", "[start]\r\nBG \"PIC\"\r\nGrpDraw 60000, 0\r\nCLK 0\r\n", true},
    {"Shake", "[start]\r\nBG \"PIC\"\r\nGrpDraw 0, 0\r\nVibration 60000, 3, -8, 8, -6, 6\r\nCLK 0\r\n", true},
    {"TimedWait", "[start]\r\nWait 60000\r\nCLK 0\r\n", false},
    {"ClickWait", "[start]\r\nCLK 0\r\n", false},
    {"LoopWithoutAWait", "[start]\r\n[a]\r\nGoto \"a\"\r\n", false},
};

class CloseWhileBusyQtTest : public ::testing::TestWithParam<BusyCase> {
protected:
    CloseWhileBusyQtTest()
    {
        dir.WriteHostFile("SNR/start.txt", GetParam().script);
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(kPicture);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(picture.save(&buffer, "PNG"));
        dir.WriteHostFile("GRP1/PIC.png", png.toStdString());
        plat::SetMessageBoxHookForTesting([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdString());
            return QMessageBox::Yes;
        });
    }
    ~CloseWhileBusyQtTest() override
    {
        org::g_Input.ReleaseAllKeys();
        plat::SetMessageBoxHookForTesting(nullptr);
    }

    testsupport::QtGameFolder game{kTitle};
    testsupport::TempDir& dir = game.dir;
    testsupport::LogCapture log;
    std::vector<std::string> boxes;
};

TEST_P(CloseWhileBusyQtTest, ACloseAnsweredYesEndsTheRunInAnOrderlyWay)
{
    testsupport::TempFolderQtAppPlatform platform(dir);
    kuv::CKuvApp app;
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance()) << ::testing::PrintToString(log.lines);
    app.GetMainWnd()->SetConfirmExit(true);
    auto* window = dynamic_cast<plat::CQtGameWindow*>(app.GetGameWindow());
    ASSERT_NE(window, nullptr);

    // The player closes the window half a second into the run; the question is answered Yes.
    bool inEffectAtClose = false;
    Clock::time_point closedAt{};
    QTimer::singleShot(500, [&] {
        inEffectAtClose = window->IsInEffect();
        closedAt = Clock::now();
        window->close();
    });
    // Only reached when the loop itself stays live; a stuck effect is caught by the time below.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { plat::QuitEventLoop(1); });
    watchdog.start(10000);

    const int result = plat::RunEventLoop([&app](int count) { return app.OnIdle(count); });
    const Clock::time_point ended = Clock::now();
    watchdog.stop();

    EXPECT_EQ(result, 0);
    EXPECT_EQ(inEffectAtClose, GetParam().inEffect) << ::testing::PrintToString(log.lines);
    ASSERT_NE(closedAt, Clock::time_point{});
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - closedAt).count(), 3000)
        << "ms from the close to the end of the run";
    EXPECT_EQ(boxes.size(), 1u);   // the quit question, once
    EXPECT_TRUE(window->IsDestroyed());
    if (GetParam().inEffect) {
        // The effect ended as when skipped: on its final picture, unshaken.
        const QImage shown = window->Surface()->Picture();
        for (const QPoint p : {QPoint(0, 0), QPoint(400, 300), QPoint(799, 599)})
            EXPECT_EQ(shown.pixel(p) & 0xFFFFFFu, kPicture & 0xFFFFFFu) << p.x() << "," << p.y();
    }

    // What the program does after its loop returns.
    app.ExitInstance();
    app.SetPlatform(nullptr);
    EXPECT_NE(dir.ReadHostFile("config.inf").find("[message_window]"), std::string::npos);
    plat::CInstanceLock next(kTitle, {}, dir.HostPath());
    EXPECT_EQ(next.Acquire(), plat::IInstanceLock::AcquireResult::kAcquired);
}

INSTANTIATE_TEST_SUITE_P(Busy, CloseWhileBusyQtTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.name); });

}  // namespace
