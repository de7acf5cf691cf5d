/*
 * Checks that MakeFolders creates each missing level of a logical path and fails on an empty or
 * null path or where a file is in the way.
 */
#include "platform/UserFolders.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/HostPath.h"
#include "tests/support/TempDir.h"

namespace {

TEST(UserFoldersTest, MakeFoldersMakesEveryMissingLevelOwnerOnly)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("Existing/file", "");
    dir.WriteHostFile("plain", "");
    // The existing folder is found ignoring case; the new ones are made as named.
    ASSERT_TRUE(plat::MakeFolders(dir.LogicalOf("existing\\ソフト\\kuv\\").c_str()));
    struct stat st;
    ASSERT_EQ(stat(dir.HostOf(u8"Existing/ソフト/kuv").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Mode 0700 needs no fixed umask here, since the usual masks take no bits from the owner.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(plat::MakeFolders(dir.LogicalOf("Existing").c_str())) << "already there";

    EXPECT_FALSE(plat::MakeFolders(dir.LogicalOf("plain\\sub").c_str())) << "a file in the way";
    // Unlike an existing folder, an existing file at the full path is a failure.
    EXPECT_FALSE(plat::MakeFolders(dir.LogicalOf("plain").c_str()));
    EXPECT_FALSE(plat::MakeFolders(""));
    EXPECT_FALSE(plat::MakeFolders(nullptr));
}

}  // namespace
