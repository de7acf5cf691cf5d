// SIGTERM, SIGINT and SIGHUP end the engine on the program's Qt window from every state, through
// the program's own answer to them (CQuitSignals with EndOnQuitSignal): the run ends within a few
// seconds and ExitInstance writes the settings - also while a modal box or sheet runs its own
// loop (the quit question from the menu or from End 1, the save and the settings sheet), while a
// transition or a movie runs and while a start-up error box is up.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTimer>

#include "engine/BuildSettings.h"
#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainMenu.h"
#include "engine/app/MainWnd.h"
#include "engine/main/QuitOnSignal.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/QtGameWindow.h"
#include "platform/qt/QuitSignals.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/SampleGameFiles.h"
#include "tests/engine/qt/QtGameFolder.h"
#include "tests/engine/qt/TempFolderQtAppPlatform.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Trigger { None, MenuEnd, SaveSheet, SettingsSheet };
enum class Reached { Started, Effect, Movie, Modal };

struct StateCase {
    const char* name;
    const char* script;   // nullptr: no start script, so the start fails with a box
    Trigger trigger;      // what the player does once the run has started
    Reached reached;      // when the signal is sent
};

const StateCase kStates[] = {
    {"Reading", "[start]\r\nCLK 0\r\n", Trigger::None, Reached::Started},
    {"Effect", "[start]\r\nBG \"PIC\"\r\nGrpDraw 60000, 0\r\nCLK 0\r\n", Trigger::None, Reached::Effect},
    {"Movie", "[start]\r\nPlayMovie 0, 0, 800, 600, \"OPENING.mpg\"\r\nCLK 0\r\n", Trigger::None, Reached::Movie},
    {"QuitQuestionFromMenu", "[start]\r\nCLK 0\r\n", Trigger::MenuEnd, Reached::Modal},
    {"QuitQuestionFromEnd1", "[start]\r\nEnd 1\r\n", Trigger::None, Reached::Modal},
    {"SaveSheet", "[start]\r\nEnableMenu 3, 1\r\nCLK 0\r\n", Trigger::SaveSheet, Reached::Modal},
    {"SettingsSheet", "[start]\r\nCLK 0\r\n", Trigger::SettingsSheet, Reached::Modal},
    {"StartUpBox", nullptr, Trigger::None, Reached::Modal},
};

struct SignalCase {
    const char* name;
    int signal;
};

const SignalCase kSignals[] = {{"Term", SIGTERM}, {"Int", SIGINT}, {"Hup", SIGHUP}};

void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }
void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

using Param = std::tuple<StateCase, SignalCase>;

std::string NameOf(const ::testing::TestParamInfo<Param>& info)
{
    return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

bool Ignored(int signal)
{
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

class QuitSignalStatesQtTest : public ::testing::TestWithParam<Param> {
protected:
    QuitSignalStatesQtTest()
    {
        const StateCase& state = std::get<0>(GetParam());
        if (state.script != nullptr) dir.WriteHostFile("SNR/start.txt", state.script);
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(qRgb(10, 20, 30));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(picture.save(&buffer, "PNG"));
        dir.WriteHostFile("GRP1/PIC.png", png.toStdString());
        if (state.reached == Reached::Movie) {
            dir.WriteHostFile("System/DirectShow.so", testsupport::SampleGameFile("System/DirectShow.so"));
            dir.WriteHostFile("OPENING.mpg", testsupport::SampleGameFile("OPENING.mpg"));
        }
    }
    ~QuitSignalStatesQtTest() override { org::g_Input.ReleaseAllKeys(); }

    testsupport::QtGameFolder game{"QuitSignalStates"};
    testsupport::TempDir& dir = game.dir;
    testsupport::LogCapture log;
};

TEST_P(QuitSignalStatesQtTest, ASignalEndsTheRunThroughTheOrderlyExit)
{
    const StateCase& state = std::get<0>(GetParam());
    const int signal = std::get<1>(GetParam()).signal;
    if (Ignored(signal)) GTEST_SKIP() << "the signal is ignored by whoever started the tests";
    if (state.reached == Reached::Movie && !IsVideoEnabled()) GTEST_SKIP() << "this edition plays no movies";

    testsupport::TempFolderQtAppPlatform platform(dir);
    kuv::CKuvApp app;
    app.SetPlatform(&platform);
    bool signalled = false;
    plat::CQuitSignals quitSignals([&](int) {
        signalled = true;
        kuv::EndOnQuitSignal(app);
    });
    ASSERT_TRUE(quitSignals.IsActive());

    // The signal goes once the state is reached; the check runs from the event loop, also from
    // the nested loops of modal dialogs and from the frames of an effect.
    Clock::time_point sentAt{};
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        bool reached = true;
        if (state.reached == Reached::Modal) reached = QApplication::activeModalWidget() != nullptr;
        if (state.reached == Reached::Movie) reached = app.GetWait(kuv::WAIT_MOVIE);
        if (state.reached == Reached::Effect) {
            auto* window = dynamic_cast<plat::CQtGameWindow*>(app.GetGameWindow());
            reached = window != nullptr && window->IsInEffect();
        }
        if (!reached) return;
        probe.stop();
        sentAt = Clock::now();
        ::raise(signal);
    });
    // A run that does not end is ended here as a failure, so it cannot hang the test.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        plat::QuitEventLoop(1);
    });
    watchdog.start(15000);

    Clock::time_point ended{};
    if (state.script == nullptr) {
        probe.start();
        EXPECT_FALSE(app.InitInstance());
        ended = Clock::now();
    } else {
        ASSERT_TRUE(app.InitInstance()) << ::testing::PrintToString(log.lines);
        app.GetMainWnd()->SetConfirmExit(true);
        QTimer::singleShot(0, [&] {
            switch (state.trigger) {
            case Trigger::MenuEnd: app.GetMainWnd()->OnCommand(kuv::CMD_GAME_END); break;
            case Trigger::SaveSheet: app.GetMainWnd()->OnCommand(kuv::CMD_SAVE); break;
            case Trigger::SettingsSheet: app.GetMainWnd()->OnCommand(kuv::CMD_CONFIG); break;
            case Trigger::None: break;
            }
        });
        probe.start();
        EXPECT_EQ(plat::RunEventLoop([&app](int count) { return app.OnIdle(count); }), 0);
        ended = Clock::now();
    }
    watchdog.stop();
    probe.stop();

    ASSERT_TRUE(signalled) << "the state was not reached; log: " << ::testing::PrintToString(log.lines);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - sentAt).count(), 3000)
        << "ms from the signal to the end of the run";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog is still up";

    std::remove(dir.HostOf("config.inf").c_str());
    app.ExitInstance();
    app.SetPlatform(nullptr);
    EXPECT_NE(dir.ReadHostFile("config.inf").find("[message_window]"), std::string::npos)
        << "the settings were not written at exit";
    if (state.script == nullptr) {
        // Ending the box's loop leaves Qt's request to quit standing until a main loop has run;
        // the tests that follow in this program need their dialogs to run.
        QTimer::singleShot(0, [] { plat::QuitEventLoop(0); });
        plat::RunEventLoop([](int) { return 0; });
    }
}

INSTANTIATE_TEST_SUITE_P(States, QuitSignalStatesQtTest,
                         ::testing::Combine(::testing::ValuesIn(kStates), ::testing::ValuesIn(kSignals)), NameOf);

}  // namespace
