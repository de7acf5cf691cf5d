/*
 * Drives plat::COutputFile against real files in a temporary folder. Create opens a temporary file
 * beside the destination, WriteAt fills it at given offsets, and Commit moves it to the
 * destination's name, while Discard or the destructor drops it. The tests look at the folder from
 * outside to show that the old file stays whole until a commit succeeds. The rest covers the
 * helpers around it: the execute bit, folder paths that meet symbolic links, and the names that
 * mark temporary files.
 */
#include "platform/OutputFile.h"

#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/FileFaults.h"
#include "tests/support/TempDir.h"

namespace {

// Uses lstat, so a link would report its own mode and not its target's. The mask 07777 drops the
// file type and keeps the permission, setuid, setgid and sticky bits. A failed lstat gives 0,
// which equals neither mode expected below.
mode_t ModeOf(const std::string& host)
{
    struct stat st;
    return lstat(host.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// umask sets the mask of the whole process and returns the previous one, so one call both sets and
// saves it. The destructor puts it back even when an ASSERT leaves the test early.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(umask(mask)) {}
    ~ScopedUmask() { umask(m_old); }

private:
    mode_t m_old;
};

TEST(OutputFileTest, TheDestinationChangesOnlyAtCommit)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("game.dat", "old contents");
    // An ordinary user could not open this file for writing, so the commit has to replace it by
    // name instead of writing into it.
    ASSERT_EQ(chmod(dir.HostOf("game.dat").c_str(), 0444), 0);   // read-only, as from a disc
    plat::COutputFile file;
    ASSERT_TRUE(file.Create(dir.LogicalOf("game.dat").c_str(), false));
    // Written out of order: each block lands at its own offset.
    ASSERT_TRUE(file.WriteAt(4, "5678", 4));
    ASSERT_TRUE(file.WriteAt(0, "1234", 4));
    ASSERT_TRUE(file.WriteAt(4, "abcd", 4));   // a retry of the same block overwrites it
    EXPECT_EQ(dir.ReadHostFile("game.dat"), "old contents");
    EXPECT_EQ(dir.ListNames().size(), 2u);   // the temporary file beside it
    ASSERT_TRUE(file.Commit());
    // Bytes 0 to 3 hold "1234" and bytes 4 to 7 the retried "abcd". The old file had 12 bytes, so
    // a result of exactly 8 also shows that no old tail is left.
    EXPECT_EQ(dir.ReadHostFile("game.dat"), "1234abcd");
    EXPECT_EQ(dir.ListNames(), std::vector<std::string>{"game.dat"});
    EXPECT_FALSE(file.IsOpen());
}

// The data must be on disk before the new file takes the destination's name: a commit whose
// flush fails keeps the old file and leaves no temporary one.
TEST(OutputFileTest, ACommitWhoseFlushFailsKeepsTheOldFile)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("game.dat", "old contents");
    testsupport::ScopedFileFaults faults;
    faults.FailFsync(EIO);
    plat::COutputFile file;
    ASSERT_TRUE(file.Create(dir.LogicalOf("game.dat").c_str(), false));
    ASSERT_TRUE(file.WriteAt(0, "new", 3));
    // Cleared so that the EIO read after Commit must come from this commit. Removing the temporary
    // file after the failed flush must not change errno either.
    errno = 0;
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(faults.FsyncCalls(), 1);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(dir.ReadHostFile("game.dat"), "old contents");
    EXPECT_EQ(dir.ListNames(), std::vector<std::string>{"game.dat"});
}

TEST(OutputFileTest, DiscardingLeavesTheOldFileAndNoTemporaryFile)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("keep.dat", "old");
    {
        // The inner block ends before the folder is checked, so the destructor has run by then
        // without any call to Discard.
        plat::COutputFile dropped;   // the destructor discards
        ASSERT_TRUE(dropped.Create(dir.LogicalOf("keep.dat").c_str(), false));
        ASSERT_TRUE(dropped.WriteAt(0, "new", 3));
        EXPECT_FALSE(dropped.TemporaryName().empty());
    }
    plat::COutputFile discarded;
    ASSERT_TRUE(discarded.Create(dir.LogicalOf("new.dat").c_str(), false));
    EXPECT_TRUE(discarded.Discard());
    EXPECT_TRUE(discarded.TemporaryName().empty());
    // After Discard there is no temporary file to write to or to commit, so both calls fail and
    // new.dat never appears in the listing.
    EXPECT_FALSE(discarded.WriteAt(0, "x", 1));
    EXPECT_FALSE(discarded.Commit());
    EXPECT_EQ(dir.ListNames(), std::vector<std::string>{"keep.dat"});
    EXPECT_EQ(dir.ReadHostFile("keep.dat"), "old");
}

TEST(OutputFileTest, ALinkAtTheDestinationIsReplacedNotFollowed)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("outside/target.txt", "not yours");
    dir.WriteHostFile("install/x", "");
    // The link points out of the install folder. Writing through it would change target.txt, which
    // the test checks is untouched.
    ASSERT_EQ(symlink(dir.HostOf("outside/target.txt").c_str(), dir.HostOf("install/game.dat").c_str()), 0);
    plat::COutputFile file;
    ASSERT_TRUE(file.Create(dir.LogicalOf("install\\game.dat").c_str(), false));
    ASSERT_TRUE(file.WriteAt(0, "data", 4));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(dir.ReadHostFile("outside/target.txt"), "not yours");
    EXPECT_EQ(dir.ReadHostFile("install/game.dat"), "data");
    struct stat st;
    // lstat is needed here: stat would follow a surviving link and report the regular file behind
    // it.
    ASSERT_EQ(lstat(dir.HostOf("install/game.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(OutputFileTest, PermissionsFollowTheUmaskWithExecuteBitsOnRequest)
{
    testsupport::TempDir dir;
    // Fixes the expected modes whatever the caller's umask is: 0666 without the bits of 022 is
    // 0644, and 0777 without them is 0755.
    const ScopedUmask mask(022);
    for (const bool executable : {false, true}) {
        const std::string name = executable ? "program" : "data";
        plat::COutputFile file;
        ASSERT_TRUE(file.Create(dir.LogicalOf(name).c_str(), executable));
        // Nothing is written between Create and Commit, so this also shows that an empty file can
        // be committed.
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(ModeOf(dir.HostOf(name)), executable ? 0755u : 0644u) << name;
        EXPECT_EQ(plat::HasExecuteBit(dir.LogicalOf(name).c_str()), executable);
    }
    EXPECT_FALSE(plat::HasExecuteBit(dir.LogicalOf("missing").c_str()));
}

TEST(OutputFileTest, CreateFailsWithoutTheFolder)
{
    testsupport::TempDir dir;
    plat::COutputFile file;
    EXPECT_FALSE(file.Create(dir.LogicalOf("no\\such\\file").c_str(), false));
    EXPECT_FALSE(file.Create(nullptr, false));
    EXPECT_FALSE(file.IsOpen());
}

}  // namespace

namespace {

TEST(OutputFileTest, FolderPathsBelowARootMustNotRunThroughLinks)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("real/root/a/b/x", "");
    dir.WriteHostFile("real/root/file", "");
    dir.WriteHostFile("outside/x", "");
    ASSERT_EQ(symlink(dir.HostOf("outside").c_str(), dir.HostOf("real/root/a/linked").c_str()), 0);
    // One link lies below the root and one leads to the root. Only the first may make a path fail.
    ASSERT_EQ(symlink(dir.HostOf("real/root").c_str(), dir.HostOf("rootlink").c_str()), 0);
    struct Case {
        const char* root;
        const char* relative;
        bool plain;
    };
    const Case cases[] = {
        {"real\\root", "a\\b", true},
        {"real\\root", "a/b/", true},
        {"real\\root", "", true},
        {"real\\root", "a\\new\\deeper", true},      // missing folders are made later, as folders
        {"real\\root", "a\\linked", false},
        {"real\\root", "a\\linked\\sub", false},
        {"real\\root", "file\\sub", false},
        {"rootlink", "a\\b", true},                  // the root itself may be reached by a link
        {"rootlink", "a\\linked", false},
    };
    for (const Case& c : cases) {
        // The root and the relative part are passed apart because links are judged only in the
        // relative part. An empty relative part names the root itself and passes, while a regular
        // file in the middle of the path fails.
        EXPECT_EQ(plat::IsPlainFolderPath(dir.LogicalOf(c.root).c_str(), c.relative), c.plain)
            << c.root << " " << c.relative;
    }
    EXPECT_FALSE(plat::IsPlainFolderPath(nullptr, "a"));
}

}  // namespace

// What a killed copy leaves is known by its name alone: the temporary files are named so, and
// no other name passes, above all none a game could ship.
TEST(OutputFileTest, TemporaryFilesCarryTheNameThatTellsThemApart)
{
    testsupport::TempDir dir;
    plat::COutputFile output;
    ASSERT_TRUE(output.Create(dir.LogicalOf("game.dat").c_str(), false));
    const std::vector<std::string> names = dir.ListNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(plat::IsOutputTempName(names[0])) << names[0];

    // The accepted form is ".kuv-", digits, a hyphen, digits and ".part", in lower case and with
    // nothing before or after. The refused names break this form in different places, down to the
    // empty name.
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {".kuv-1234-0.part", true},
        {".kuv-1-99.part", true},
        {"kuv-1234-0.part", false},      // not hidden
        {".kuv-1234.part", false},       // no serial
        {".kuv--0.part", false},
        {".kuv-12a4-0.part", false},
        {".kuv-1234-0.part2", false},
        {".kuv-1234-0.partial", false},
        {".kuv-1234-0.part.txt", false},
        {".KUV-1234-0.PART", false},
        {".kuv-1234-0-1.part", false},
        {".kuv-copy-done", false},
        {".kuvtmp-ab12CD", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::IsOutputTempName(c.name), c.ours) << c.name;
    EXPECT_EQ(plat::OutputTempName(77, 5), ".kuv-77-5.part");
}
