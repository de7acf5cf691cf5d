// The script's End closes the Kuv program by itself: with End 0 as the start script's last line
// the program ends at once with status 0, and no script-error box holds it up afterwards (such a
// box would keep the program waiting for an answer).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "tests/engine/main/ProgramRun.h"

namespace {

using testsupport::ProgramRun;
using testsupport::WaitFor;

TEST(KuvProgramEndTest, EndZeroEndsTheProgramWithoutAScriptErrorBox)
{
    const char* const scripts[] = {
        "[start]\r\nEnd 0\r\n",
        "[start]\r\nEnd 0",           // the last line without its line end
        "[start]\r\nEnd 0\r\n未読\r\n",   // a line after End does not run
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        ProgramRun run;
        std::ofstream(run.game / "SNR" / "start.txt", std::ios::binary | std::ios::trunc) << script;
        run.Start();
        ASSERT_GT(run.pid, 0);
        const int status = WaitFor(run.pid, std::chrono::seconds(20));
        ASSERT_NE(status, -1) << "still running 20 s after the start: held by a box";
        run.pid = -1;
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
