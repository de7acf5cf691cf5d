/*
 * Tests plat::CInputFile, a reader that opens regular files by logical name and refuses other
 * kinds of entry. The tests follow the order of use: Open, then GetSize and repeated Read calls
 * until 0, then Close. They also pin down the state after a failure or a second Open, where Read
 * must tell a closed file (-1) from the end of the data (0).
 */
#include "platform/InputFile.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

TEST(InputFileTest, RegularFileReadsWholeWithItsSize)
{
    testsupport::TempDir dir;
    // With the "end" added below, the file has 70003 bytes: 17 full buffers of 4096 and 371 bytes
    // more. The different tail shows up a lost or repeated last piece.
    const std::string bytes(70000, 'x');
    dir.WriteHostFile("Data/Big.bin", bytes + "end");

    plat::CInputFile file;
    ASSERT_TRUE(file.Open(dir.LogicalOf("data\\BIG.bin").c_str()));
    EXPECT_EQ(file.GetSize(), 70003u);
    std::string read;
    char buffer[4096];
    for (;;) {
        const int64_t got = file.Read(buffer, sizeof buffer);
        // Must come before the append: a result of -1 cast to size_t would be a huge length.
        ASSERT_GE(got, 0);
        if (got == 0) break;
        read.append(buffer, static_cast<size_t>(got));
    }
    EXPECT_EQ(read, bytes + "end");
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(buffer, sizeof buffer), -1);
}

TEST(InputFileTest, RefusesEverythingButARegularFile)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("target.txt", "data");
    ASSERT_EQ(symlink(dir.HostOf("target.txt").c_str(), dir.HostOf("link.txt").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.HostOf("pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.HostOf("folder").c_str(), 0700), 0);

    struct Case {
        // Owns the name, since LogicalOf returns a temporary and a stored pointer into it would
        // dangle.
        std::string logical;
        const char* what;
    };
    const Case cases[] = {
        {dir.LogicalOf("link.txt"), "a symbolic link to a file"},
        {dir.LogicalOf("pipe"), "a FIFO without a writer (must not block)"},
        {dir.LogicalOf("folder"), "a folder"},
        {dir.LogicalOf("missing.txt"), "a missing file"},
        {"\\dev\\null", "a device"},
        {"", "an empty name"},
    };
    for (const Case& c : cases) {
        // A new object for each case, so the closed state and zero size cannot be left over from
        // an earlier one.
        plat::CInputFile file;
        EXPECT_FALSE(file.Open(c.logical.c_str())) << c.what;
        EXPECT_FALSE(file.IsOpen()) << c.what;
        EXPECT_EQ(file.GetSize(), 0u) << c.what;
    }
    plat::CInputFile file;
    // The same object is used for the successful open below, so a refused name must not leave it
    // unusable.
    EXPECT_FALSE(file.Open(nullptr));
    // The link's target itself is an ordinary file.
    EXPECT_TRUE(file.Open(dir.LogicalOf("target.txt").c_str()));
}

TEST(InputFileTest, OpeningAgainClosesTheFirstFile)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("a.txt", "first");
    dir.WriteHostFile("b.txt", "second!");
    plat::CInputFile file;
    ASSERT_TRUE(file.Open(dir.LogicalOf("a.txt").c_str()));
    ASSERT_TRUE(file.Open(dir.LogicalOf("b.txt").c_str()));
    char buffer[16];
    // Seven bytes can only be "second!"; the first file holds five.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 7);
    EXPECT_EQ(std::string(buffer, 7), "second!");
    // A failed open leaves nothing open.
    EXPECT_FALSE(file.Open(dir.LogicalOf("none").c_str()));
    EXPECT_EQ(file.Read(buffer, sizeof buffer), -1);
}

}  // namespace
