/*
 * Checks plat::WriteFileAtomic, which replaces a file as a whole or leaves the old one as it was.
 * Each failure test compares the old contents afterwards, and most also list the folder to catch a
 * temporary file left behind. Later tests cover the mode the new file gets, depending on what
 * stood at the destination, and the removal of temporary files that killed writes left.
 */
#include "platform/HostPath.h"

#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

class WriteFileAtomicTest : public ::testing::Test {
protected:
    // Each test starts with this one file in a fresh folder; the failure tests expect to find it
    // unchanged.
    void SetUp() override { dir.WriteHostFile("save/sys.sav", "old contents"); }

    bool Write(const char* relative, const std::string& bytes)
    {
        return plat::WriteFileAtomic(dir.LogicalOf(relative).c_str(), bytes.data(), bytes.size());
    }

    // Names in the folder, so a left-over temporary file shows.
    std::vector<std::string> Names(const char* relative)
    {
        std::vector<plat::FolderEntry> entries;
        EXPECT_TRUE(plat::ListFolder(dir.LogicalOf(relative).c_str(), entries));
        std::vector<std::string> names;
        for (const plat::FolderEntry& entry : entries) names.push_back(entry.name);
        return names;
    }

    testsupport::TempDir dir;
};

TEST_F(WriteFileAtomicTest, CreatesAndReplacesFiles)
{
    // The length is given because the zero byte would otherwise end the string after "a". It shows
    // that the data is written by size and not up to a terminator.
    const std::string binary("a\0b\xFF", 4);
    struct Case {
        const char* logical;
        std::string bytes;
        const char* host;   // where the bytes end up
    };
    const std::vector<Case> cases = {
        {"save\\sys.sav", "new", "save/sys.sav"},            // shorter than before: no tail left
        {"SAVE\\SYS.SAV", binary, "save/sys.sav"},           // the existing file, not a new one
        {"save\\セーブ01.dat", "slot", u8"save/セーブ01.dat"},
        {"save\\empty.dat", "", "save/empty.dat"},
    };
    // The cases share one folder and run in order. The second replaces what the first wrote to
    // sys.sav, so four writes leave three names.
    for (const Case& c : cases) {
        ASSERT_TRUE(Write(c.logical, c.bytes)) << c.logical;
        EXPECT_EQ(dir.ReadHostFile(c.host), c.bytes) << c.logical;
    }
    EXPECT_EQ(Names("save"), (std::vector<std::string>{"empty.dat", "sys.sav", "セーブ01.dat"}));
}

TEST_F(WriteFileAtomicTest, FailureLeavesTheOldFileAlone)
{
    dir.WriteHostFile("save/folder/inside.txt", "x");
    EXPECT_FALSE(Write("nofolder\\sys.sav", "new"));
    // The destination here is a folder with a file inside, and both must survive the refused
    // write.
    EXPECT_FALSE(Write("save\\folder", "new")) << "a folder is never replaced";
    EXPECT_EQ(dir.ReadHostFile("save/folder/inside.txt"), "x");
    // A null buffer with a size of 5 is refused before the old file is touched.
    EXPECT_FALSE(plat::WriteFileAtomic(dir.LogicalOf("save\\sys.sav").c_str(), nullptr, 5));
    EXPECT_FALSE(plat::WriteFileAtomic("C:\\sys.sav", "new", 3));
    EXPECT_EQ(dir.ReadHostFile("save/sys.sav"), "old contents");
    EXPECT_EQ(Names("save"), (std::vector<std::string>{"folder", "sys.sav"}));
}

TEST_F(WriteFileAtomicTest, FailsInAFolderWithoutWriteAccess)
{
    // Root may write regardless of the mode, so the call would succeed and the test would prove
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    ASSERT_EQ(chmod(dir.HostOf("save").c_str(), 0555), 0);
    const bool written = Write("save\\sys.sav", "new");
    // Access is given back before any check, so the folder is writable again however the checks
    // turn out.
    chmod(dir.HostOf("save").c_str(), 0755);
    EXPECT_FALSE(written);
    EXPECT_EQ(dir.ReadHostFile("save/sys.sav"), "old contents");
}

// A file-size limit makes a write fail halfway, as a full disk would.
TEST_F(WriteFileAtomicTest, AShortWriteIsAFailureAndLeavesNoTemporaryFile)
{
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without privileges.
    small.rlim_cur = 1024;
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write return an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 64 * 1024 is 65536 bytes against a limit of 1024, so the write cannot complete.
    const bool written = Write("save\\sys.sav", std::string(64 * 1024, 'n'));
    // The limit and the handler are restored before the checks, since they apply to the whole
    // process, including any output file of the test runner.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(dir.ReadHostFile("save/sys.sav"), "old contents");
    EXPECT_EQ(Names("save"), (std::vector<std::string>{"sys.sav"}));
}

}  // namespace

namespace {

TEST(WriteFileAtomicPermissionsTest, ReplacementKeepsTheOldModeAndNewFilesFollowTheUmask)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("kept.ini", "old");
    // 0640 differs from the 0644 a new file would get under umask 022, so the check can tell a
    // kept mode from a fresh one.
    ASSERT_EQ(chmod(dir.HostOf("kept.ini").c_str(), 0640), 0);
    ASSERT_TRUE(plat::WriteFileAtomic(dir.LogicalOf("kept.ini").c_str(), "new", 3));
    struct stat st;
    ASSERT_EQ(stat(dir.HostOf("kept.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const mode_t mask = umask(022);
    ASSERT_TRUE(plat::WriteFileAtomic(dir.LogicalOf("fresh.ini").c_str(), "x", 1));
    umask(mask);
    ASSERT_EQ(stat(dir.HostOf("fresh.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// Only a regular file hands its mode on: a save that was a link (to a device or to another
// file), or a FIFO, is replaced by a plain file with the usual mode, not the 0666 of what it was.
TEST(WriteFileAtomicPermissionsTest, WhatIsNotARegularFileGetsTheUsualMode)
{
    // make puts something other than a regular file at the given path and returns whether that
    // worked.
    struct Case {
        const char* name;
        bool (*make)(const std::string& host);
    };
    const Case cases[] = {
        {"link to a device", [](const std::string& host) { return symlink("/dev/zero", host.c_str()) == 0; }},
        {"FIFO", [](const std::string& host) { return mkfifo(host.c_str(), 0600) == 0 && chmod(host.c_str(), 0666) == 0; }},
        {"link to a regular file",
         [](const std::string& host) {
             const std::string target = host + ".target";
             const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
             // chmod sets 0666 exactly, whereas a mode given to open is reduced by the umask. A
             // result of 0644 can then not have been copied from the target.
             return fd >= 0 && close(fd) == 0 && chmod(target.c_str(), 0666) == 0 &&
                    symlink(target.c_str(), host.c_str()) == 0;
         }},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        ASSERT_TRUE(c.make(dir.HostOf("sys.sav"))) << c.name;
        const mode_t mask = umask(022);
        const bool written = plat::WriteFileAtomic(dir.LogicalOf("sys.sav").c_str(), "new", 3);
        umask(mask);
        ASSERT_TRUE(written) << c.name;
        struct stat st;
        // lstat looks at the name itself. With stat, a link left in place would pass as the
        // regular file it points to.
        ASSERT_EQ(lstat(dir.HostOf("sys.sav").c_str(), &st), 0) << c.name;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << c.name;
        EXPECT_EQ(st.st_mode & 07777, 0644u) << c.name;
        EXPECT_EQ(dir.ReadHostFile("sys.sav"), "new") << c.name;
    }
}

// What killed writes left: in a folder of its own every temporary file goes; in a folder others
// write to as well, only those whose contents the caller knows as its own.
TEST(RemoveStaleAtomicTempsTest, RemovesTheTemporaryFilesOfKilledWritesThatAreOwn)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("desk/.kuvtmp-own001", "[Desktop Entry]\nName=Game\n");
    dir.WriteHostFile("desk/.kuvtmp-other1", "[Desktop Entry]\nName=Another\n");
    // A folder whose name fits the pattern. It stays through both calls, as only files are
    // removed.
    dir.WriteHostFile("desk/.kuvtmp-dir001/.keep", "");
    dir.WriteHostFile("desk/Game.desktop", "[Desktop Entry]\nName=Game\n");
    // The line breaks on both sides make the whole line match, so "Name=Another" is not taken for
    // the caller's own.
    const auto isOwn = [](const std::string& bytes) { return bytes.find("\nName=Game\n") != std::string::npos; };

    // The result is the number of files removed. With the predicate only own001 goes; the second
    // call has none and takes other1 too. Game.desktop has matching contents but not the temporary
    // name, so it stays.
    EXPECT_EQ(plat::RemoveStaleAtomicTemps(dir.LogicalOf("desk").c_str(), isOwn), 1);
    EXPECT_EQ(dir.ListNames("desk"), (std::vector<std::string>{".kuvtmp-dir001", ".kuvtmp-other1", "Game.desktop"}));
    EXPECT_EQ(plat::RemoveStaleAtomicTemps(dir.LogicalOf("desk").c_str()), 1);
    EXPECT_EQ(dir.ListNames("desk"), (std::vector<std::string>{".kuvtmp-dir001", "Game.desktop"}));
}

}  // namespace
