/*
 * Checks the folder functions of plat: listing one folder, walking a tree, naming the current and
 * program folders, and measuring disk space. Each test fills its own temporary folder through
 * UTF-8 host names, so the expected lists are complete and an extra entry fails as surely as a
 * lost one. Results come back as logical CP932 names, which decides both the sort order and which
 * entries can appear.
 */
#include "platform/HostPath.h"

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

TEST(HostPathFolderTest, ListFolderSortsByCp932AndSkipsUnnamableEntries)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("b.txt", "123");
    dir.WriteHostFile("a.txt", "1");
    dir.WriteHostFile("A.txt", "12");
    dir.WriteHostFile(u8"ソ.txt", "1234");
    dir.WriteHostFile("sub/inner.txt", "");
    dir.WriteHostFile(u8"é.txt", "");        // no CP932 form
    dir.WriteHostFile(u8"x¥.txt", "");       // no exact CP932 form
    dir.WriteHostFile("\xFF.bin", "");        // not UTF-8
    // A link to a folder is listed as a folder of size 0, while a link without a target is
    // dropped. Of the ten entries at the top level, four are skipped: this kind of link and the
    // three names without a CP932 form.
    ASSERT_EQ(symlink("sub", dir.HostOf("linked").c_str()), 0);
    ASSERT_EQ(symlink("gone", dir.HostOf("dangling").c_str()), 0);

    std::vector<plat::FolderEntry> entries;
    ASSERT_TRUE(plat::ListFolder(dir.Logical().c_str(), entries));
    struct Expected {
        const char* name;
        bool isFolder;
        uint64_t size;
    };
    // Byte order puts "A" (41) before "a" (61), and "ソ" (83 5C) after the ASCII names. The sizes 1
    // to 4 differ, so a size attached to the wrong name is noticed.
    const std::vector<Expected> expected = {
        {"A.txt", false, 2}, {"a.txt", false, 1}, {"b.txt", false, 3},
        {"linked", true, 0}, {"sub", true, 0},    {"ソ.txt", false, 4},
    };
    // Must stop the test on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].name) << i;
        EXPECT_EQ(entries[i].isFolder, expected[i].isFolder) << expected[i].name;
        EXPECT_EQ(entries[i].size, expected[i].size) << expected[i].name;
    }
}

TEST(HostPathFolderTest, ListFolderFailsOnMissingFoldersAndFiles)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("file.txt", "x");
    // Starts with a leftover entry to show that a failed listing empties the vector.
    std::vector<plat::FolderEntry> entries = {{"stale", false, 0}};
    EXPECT_FALSE(plat::ListFolder(dir.LogicalOf("missing").c_str(), entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(plat::ListFolder(dir.LogicalOf("file.txt").c_str(), entries));
    // ".." is applied to the text before the disk is looked at, so stepping up from a file works
    // and names the temporary folder.
    ASSERT_TRUE(plat::ListFolder(dir.LogicalOf("FILE.TXT\\..").c_str(), entries));
    EXPECT_EQ(entries.size(), 1u);
}

TEST(HostPathFolderTest, WalkFilesGoesDepthFirstAndDoesNotFollowFolderLinks)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("b.txt", "");
    dir.WriteHostFile("c.txt", "");
    dir.WriteHostFile("a/z.txt", "");
    dir.WriteHostFile("a/b/c.txt", "");
    dir.WriteHostFile(u8"ソ/表.txt", "");
    dir.WriteHostFile("empty/.keep", "");
    // Following this link would lead back into "a" without end.
    ASSERT_EQ(symlink("..", dir.HostOf("a/loop").c_str()), 0);          // a cycle
    ASSERT_EQ(symlink("../b.txt", dir.HostOf("a/filelink").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", dir.HostOf("a/dangling").c_str()), 0);

    std::vector<std::string> names;
    ASSERT_TRUE(plat::WalkFiles(dir.Logical().c_str(), names));
    // Names are relative to the starting folder. The contents of "a" come before "b.txt", folders
    // give no entry of their own, and a link to a file counts as a file.
    const std::vector<std::string> expected = {
        "a\\b\\c.txt", "a\\filelink", "a\\z.txt", "b.txt", "c.txt", "empty\\.keep", "ソ\\表.txt",
    };
    EXPECT_EQ(names, expected);

    // Reuses the filled vector: the new result replaces the old one, and the names no longer carry
    // the "a" prefix.
    ASSERT_TRUE(plat::WalkFiles(dir.LogicalOf("A").c_str(), names));
    EXPECT_EQ(names, (std::vector<std::string>{"b\\c.txt", "filelink", "z.txt"}));
    EXPECT_FALSE(plat::WalkFiles(dir.LogicalOf("missing").c_str(), names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(plat::WalkFiles(dir.LogicalOf("b.txt").c_str(), names));
}

TEST(HostPathFolderTest, CurrentAndProgramFoldersAreLogicalNames)
{
    testsupport::TempDir dir;
    dir.WriteHostFile(u8"ソ/x.txt", "");
    {
        testsupport::ScopedCurrentDir inside(dir.HostOf(u8"ソ"));
        std::string current;
        ASSERT_TRUE(plat::GetCurrentFolder(current));
        ASSERT_GE(current.size(), 3u);
        // Three bytes: the separator and the two CP932 bytes of "ソ". The second of those is 5C,
        // the same value as a backslash, so splitting at the last such byte would cut the
        // character in half.
        EXPECT_EQ(current.substr(current.size() - 3), "\\ソ");
        EXPECT_TRUE(plat::FileExists((current + "\\x.txt").c_str()));
    }

    std::string program;
    ASSERT_TRUE(plat::GetProgramFolder(program));
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.front(), '\\');
    // Without a trailing separator, callers can append "\\" and a name, as the next check does
    // with the test program's own file.
    EXPECT_NE(program.back(), '\\');
    EXPECT_TRUE(plat::FileExists((program + "\\platform_tests").c_str())) << program;
}

TEST(HostPathFolderTest, DiskSpaceOfAnExistingFolder)
{
    testsupport::TempDir dir;
    uint64_t freeBytes = 0;
    uint64_t totalBytes = 0;
    ASSERT_TRUE(plat::GetDiskSpace(dir.Logical().c_str(), freeBytes, totalBytes));
    EXPECT_GT(totalBytes, 0u);
    // Free space may be zero on a full disk, so it is compared with the total and not required to
    // be positive.
    EXPECT_LE(freeBytes, totalBytes);
    EXPECT_FALSE(plat::GetDiskSpace(dir.LogicalOf("missing").c_str(), freeBytes, totalBytes));
}

}  // namespace
