/*
 * Runs the folder functions on a scratch directory on disk. Paths go in as LogicalOf names with
 * backslashes, while the folders made are mostly looked up through HostOf names with forward
 * slashes and a plain stat, so MakeDirectories isn't judged by DirectoryExists alone.
 */
#include "installer/core/Directories.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

bool IsHostFolder(const std::string& host)
{
    struct stat info;
    // A failed stat leaves info unfilled, so the && must come first. stat follows links, so a link
    // to a folder counts as one.
    return stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(DirectoriesTest, MakeDirectoriesBuildsEveryMissingLevel)
{
    testsupport::TempDir dir;
    // The trailing backslash adds no fourth, empty level.
    EXPECT_TRUE(inst::MakeDirectories(dir.LogicalOf("a\\b\\c\\").c_str()));
    EXPECT_TRUE(IsHostFolder(dir.HostOf("a")));
    EXPECT_TRUE(IsHostFolder(dir.HostOf("a/b")));
    EXPECT_TRUE(IsHostFolder(dir.HostOf("a/b/c")));
    // Already there, and a sibling below an existing level.
    EXPECT_TRUE(inst::MakeDirectories(dir.LogicalOf("a\\b\\c").c_str()));
    EXPECT_TRUE(inst::MakeDirectories(dir.LogicalOf("a\\d").c_str()));
    EXPECT_TRUE(IsHostFolder(dir.HostOf("a/d")));
    // Hidden folders on the way (~/.local/share) are folders like any other.
    EXPECT_TRUE(inst::MakeDirectories(dir.LogicalOf(".local\\share\\applications").c_str()));
    EXPECT_TRUE(inst::DirectoryExists(dir.LogicalOf(".local").c_str()));
}

TEST(DirectoriesTest, AFileInTheWayFailsAndNothingIsMadeBelowIt)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("file", "x");
    EXPECT_FALSE(inst::MakeDirectories(dir.LogicalOf("file\\sub").c_str()));
    // A name already present counts as success only when it is a folder.
    EXPECT_FALSE(inst::MakeDirectories(dir.LogicalOf("file").c_str()));
    EXPECT_FALSE(inst::DirectoryExists(dir.LogicalOf("file").c_str()));
    EXPECT_FALSE(inst::MakeDirectories(nullptr));
    EXPECT_FALSE(inst::MakeDirectories(""));
}

TEST(DirectoriesTest, DirectoryExistsTakesNoDotNames)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("sub/x", "x");
    EXPECT_TRUE(inst::DirectoryExists(dir.LogicalOf("sub").c_str()));
    EXPECT_TRUE(inst::DirectoryExists(dir.LogicalOf("sub\\").c_str()));
    // On the host, "sub/." and "sub/.." would both resolve to existing folders, so false here
    // means the dot name itself is refused.
    EXPECT_FALSE(inst::DirectoryExists(dir.LogicalOf("sub\\.").c_str()));
    EXPECT_FALSE(inst::DirectoryExists(dir.LogicalOf("sub\\..").c_str()));
    EXPECT_FALSE(inst::DirectoryExists(dir.LogicalOf("sub\\x").c_str()));
    EXPECT_FALSE(inst::DirectoryExists(dir.LogicalOf("none").c_str()));
}

}  // namespace
