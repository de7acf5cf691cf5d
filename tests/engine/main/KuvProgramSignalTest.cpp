// The Kuv program ends on the signals of Ctrl+C, a service manager and the end of the session as
// after its own close: exit status 0 within a few seconds and the settings written, also once its
// sound has started, while the quit question is up and while a start-up error box is up.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/main/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using testsupport::IsEmptyFolder;
using testsupport::ProgramRun;
using testsupport::WaitFor;
using testsupport::WaitUntil;

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

const SignalCase kSignals[] = {{"Term", SIGTERM}, {"Int", SIGINT}, {"Hup", SIGHUP}};

class KuvProgramSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(KuvProgramSignalTest, ASignalEndsTheProgramThroughItsOrderlyExit)
{
    ProgramRun run;
    const fs::path& game = run.game;
    const fs::path& runtime = run.runtime;
    run.Start();
    const pid_t pid = run.pid;
    ASSERT_GT(pid, 0);

    // Running: the instance lock is in the runtime folder. Then time for the start script to get
    // its music going.
    EXPECT_TRUE(WaitUntil(std::chrono::seconds(20), [&] { return !IsEmptyFolder(runtime); }))
        << "no instance lock appeared";
    const int early = WaitFor(pid, std::chrono::milliseconds(1500));
    ASSERT_EQ(early, -1) << "ended before the signal, wait status " << early;

    // Whatever was written at start goes: the file must come from the exit.
    const int status = run.SignalAndWait(GetParam().signal);
    if (status == -1) {
        ADD_FAILURE() << "still running 5 s after the signal";
    } else {
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
    }
    EXPECT_TRUE(fs::exists(game / "config.inf")) << "the settings were not written at exit";
}

INSTANTIATE_TEST_SUITE_P(Signals, KuvProgramSignalTest, ::testing::ValuesIn(kSignals),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// States in which a dialog runs its own loop, reached from the start script.
struct DialogCase {
    const char* name;
    const char* script;   // "SNR/start.txt"; nullptr removes it
    int exitCode;         // a failed start still ends with 1
};

void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

// The quit question comes from the script's End 1 (the question is on by default); the global
// variable written first makes "Save/sys.sav" appear just before it. Without a start script the
// start-up error box comes up once the window exists.
const DialogCase kDialogs[] = {
    {"QuitQuestionOfEnd1", "[start]\r\n@G1=@G1+1\r\nEnd 1\r\n", 0},
    {"StartUpErrorBox", nullptr, 1},
};

class KuvProgramSignalInDialogTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(KuvProgramSignalInDialogTest, SigtermEndsTheProgramWhileTheDialogIsUp)
{
    ProgramRun run;
    const DialogCase& c = GetParam();
    const fs::path marker = c.script != nullptr ? run.game / "Save" / "sys.sav" : run.runtime;
    fs::remove_all(run.game / "Save");
    if (c.script != nullptr) {
        std::ofstream(run.game / "SNR" / "start.txt", std::ios::binary | std::ios::trunc) << c.script;
    } else {
        fs::remove(run.game / "SNR" / "start.txt");
    }
    run.Start();
    ASSERT_GT(run.pid, 0);

    ASSERT_TRUE(WaitUntil(std::chrono::seconds(20),
                          [&] { return c.script != nullptr ? fs::exists(marker) : !IsEmptyFolder(marker); }))
        << "the start did not get there";
    // Without the dialog the program would end by itself here (End 1 without the question, a
    // failed start); still running a second later, it is held by the dialog.
    const int early = WaitFor(run.pid, std::chrono::milliseconds(1000));
    ASSERT_EQ(early, -1) << "ended without the signal, wait status " << early;

    const int status = run.SignalAndWait(SIGTERM);
    ASSERT_NE(status, -1) << "still running 5 s after the signal";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    EXPECT_TRUE(fs::exists(run.game / "config.inf")) << "the settings were not written at exit";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, KuvProgramSignalInDialogTest, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
