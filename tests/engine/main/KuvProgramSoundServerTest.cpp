// The Kuv program on a sound server that stops answering while its music plays: SDL's close of
// the device then never returns, and the program still ends on a signal, soon after the output
// has given up waiting for it, with its settings and its system save written.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "tests/engine/main/ProgramRun.h"
#include "tests/support/PulseServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::IsEmptyFolder;
using testsupport::PulseServer;
using testsupport::ProgramRun;
using testsupport::WaitFor;
using testsupport::WaitUntil;

TEST(KuvProgramSoundServerTest, ASignalEndsTheProgramWhileTheSoundServerHoldsTheDevice)
{
    ProgramRun run;
    PulseServer server;
    if (!server.Installed()) GTEST_SKIP() << "pulseaudio is not installed";
    ASSERT_TRUE(server.Running()) << "the private sound server did not start";
    run.soundServer = server.Address();
    run.Start();
    ASSERT_GT(run.pid, 0);

    // The title's music plays on the server.
    WaitUntil(std::chrono::seconds(20), [&] { return !IsEmptyFolder(run.runtime) && server.SinkInputs() >= 1; });
    ASSERT_GE(server.SinkInputs(), 1) << "no music reached the sound server";
    ASSERT_EQ(WaitFor(run.pid, std::chrono::milliseconds(500)), -1) << "ended before the signal";

    server.Freeze();
    // What is written at start goes: the files must come from the exit.
    fs::remove(run.game / "Save" / "sys.sav");
    const auto signalled = Clock::now();
    // About two seconds on an idle machine: the output's wait for the held close, then _exit. The
    // limit leaves room for a loaded one; without the _exit the program never ends.
    const int status = run.SignalAndWait(SIGTERM, std::chrono::seconds(10));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - signalled);
    server.Thaw();

    ASSERT_NE(status, -1) << "still running 10 s after the signal";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_TRUE(fs::exists(run.game / "config.inf")) << "the settings were not written";
    EXPECT_TRUE(fs::exists(run.game / "Save" / "sys.sav")) << "the system save was not written";
    // The close was held by the server, and given up on after the output's wait.
    EXPECT_GE(took.count(), 1500) << "the server did not hold the close: the test did not reach its case";
}

}  // namespace
