// The Kuv program ends on the signals of Ctrl+C, a service manager and the end of the session as
// after its own close: exit status 0 within a few seconds and the settings written, also once its
// sound has started.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

const SignalCase kSignals[] = {{"Term", SIGTERM}, {"Int", SIGINT}, {"Hup", SIGHUP}};

// Waits up to `limit` for the child to end; its wait status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds limit)
{
    const auto until = Clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0 || Clock::now() >= until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool IsEmptyFolder(const fs::path& folder)
{
    std::error_code error;
    return fs::is_empty(folder, error) || error;
}

class KuvProgramSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(KuvProgramSignalTest, ASignalEndsTheProgramThroughItsOrderlyExit)
{
    testsupport::TempDir dir;
    const fs::path game = fs::path(dir.HostPath()) / "game";
    const fs::path config = fs::path(dir.HostPath()) / "config";
    const fs::path runtime = fs::path(dir.HostPath()) / "runtime";
    fs::copy(KUV_SAMPLE_GAME_DIR, game, fs::copy_options::recursive);
    fs::remove(game / "config.inf");
    fs::create_directories(config);
    fs::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(game.c_str()) != 0) ::_exit(126);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execl(KUV_PROGRAM_PATH, KUV_PROGRAM_PATH, static_cast<char*>(nullptr));
        ::_exit(127);
    }

    // Running: the instance lock is in the runtime folder. Then time for the start script to get
    // its music going.
    const auto startLimit = Clock::now() + std::chrono::seconds(20);
    while (IsEmptyFolder(runtime) && Clock::now() < startLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(IsEmptyFolder(runtime)) << "no instance lock appeared";
    const int early = WaitFor(pid, std::chrono::milliseconds(1500));
    ASSERT_EQ(early, -1) << "ended before the signal, wait status " << early;

    // Whatever was written at start goes: the file must come from the exit.
    fs::remove(game / "config.inf");
    ASSERT_EQ(::kill(pid, GetParam().signal), 0);
    int status = WaitFor(pid, std::chrono::seconds(5));
    if (status == -1) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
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

}  // namespace
