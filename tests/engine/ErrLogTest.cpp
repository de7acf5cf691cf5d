/*
 * Checks the error log on its two routes: WriteErrLog, which formats a line and hands it to the
 * installed sink, and CErrLogFile, which appends lines with a time prefix to a file. The tests
 * pass fixed times, so whole file contents can be compared. Each works in a temporary folder of
 * its own.
 */
#include "engine/ErrLog.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/BuildSettings.h"
#include "platform/HostPath.h"
#include "tests/support/TempDir.h"

namespace {

class CapturingSink : public kuv::IErrLogSink {
public:
    void OnErrLog(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// std::tm counts years from 1900 and months from 0, so January 2026 is stored as 126 and 0.
std::tm Time(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(ErrLogTest, SinkSeesFormattedLinesAndReleaseBuildsWriteNoFile)
{
    testsupport::TempDir dir;
    // The log name is relative, so the current folder decides where a file would appear.
    testsupport::ScopedCurrentDir inDir(dir.HostPath());
    CapturingSink sink;
    kuv::SetErrLogSink(&sink);
    WriteErrLog("CKuvApp::InitInstance(){ %s == %d }\n", "GetSystemInfo()", 0);
    // The sink is a local object and must be removed before it goes away; the next write also
    // proves that it is no longer called.
    kuv::SetErrLogSink(nullptr);
    WriteErrLog("not seen\n");

    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], "CKuvApp::InitInstance(){ GetSystemInfo() == 0 }\n");
    EXPECT_EQ(plat::FileExists("ErrLog.txt"), IsDebug());
}

TEST(ErrLogTest, LogFileAppendsAcrossRunsWithATimePrefix)
{
    testsupport::TempDir dir;
    const std::string name = dir.LogicalOf("ErrLog.txt");
    {
        kuv::CErrLogFile firstRun(name);
        EXPECT_TRUE(firstRun.Write(Time(2026, 1, 2, 3, 4, 5), "first\n"));
    }
    {
        // A second object on the same name stands for a new run and must keep the first line.
        kuv::CErrLogFile secondRun(name);
        EXPECT_TRUE(secondRun.Write(Time(2026, 12, 31, 23, 59, 58), "second\n"));
    }
    EXPECT_EQ(dir.ReadHostFile("ErrLog.txt"),
              "2026/01/02 03:04:05 first\n2026/12/31 23:59:58 second\n");
}

TEST(ErrLogTest, WritesFromManyThreadsKeepWholeLines)
{
    testsupport::TempDir dir;
    kuv::CErrLogFile log(dir.LogicalOf("ErrLog.txt"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&log] {
            for (int i = 0; i < 50; ++i) log.Write(Time(2026, 1, 1, 0, 0, 0), "0123456789\n");
        });
    }
    for (auto& thread : threads) thread.join();
    const std::string expectedLine = "2026/01/01 00:00:00 0123456789\n";
    const std::string contents = dir.ReadHostFile("ErrLog.txt");
    // 4 threads with 50 writes each give 200 lines of 31 bytes, 6200 in all. With the size
    // settled, stepping by one line length finds any mixed line.
    ASSERT_EQ(contents.size(), expectedLine.size() * 200);
    for (size_t at = 0; at < contents.size(); at += expectedLine.size()) {
        ASSERT_EQ(contents.compare(at, expectedLine.size(), expectedLine), 0) << "at " << at;
    }
}

TEST(ErrLogTest, AnUnopenableFileDropsWrites)
{
    testsupport::TempDir dir;
    kuv::CErrLogFile log(dir.LogicalOf("missing\\ErrLog.txt"));
    EXPECT_FALSE(log.Write(Time(2026, 1, 1, 0, 0, 0), "lost\n"));
    // The second write must fail as well, not just the first.
    EXPECT_FALSE(log.Write(Time(2026, 1, 1, 0, 0, 0), "lost\n"));
}

}  // namespace
