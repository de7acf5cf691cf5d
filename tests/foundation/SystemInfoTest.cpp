#include "foundation/SystemInfo.h"

#include <string>

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "tests/support/TempDir.h"

namespace {

// The file system's own figures for a host folder, for comparison.
DiskSpace HostFigures(const std::string& hostFolder)
{
    struct statvfs info {};
    if (statvfs(hostFolder.c_str(), &info) != 0) return DiskSpace{0, 0};
    return DiskSpace{static_cast<uint64_t>(info.f_bavail) * info.f_frsize,
                     static_cast<uint64_t>(info.f_blocks) * info.f_frsize};
}

TEST(SystemInfoTest, DiskSpaceIsThatOfThePathsFileSystem)
{
    testsupport::TempDir temp;
    temp.WriteHostFile("save/x.sav", "x");
    const DiskSpace expected = HostFigures(temp.HostPath());
    ASSERT_GT(expected.totalBytes, 0u);

    // An existing folder, a folder that a setup program has yet to create, and a bare name
    // looked up in the current folder all give the figures of the file system below them.
    testsupport::ScopedCurrentDir inside(temp.HostOf("save"));
    const std::string paths[] = {
        temp.LogicalOf("save\\x.sav"),
        temp.LogicalOf("save\\"),
        temp.LogicalOf("new\\game\\folder\\x.sav"),
        "x.sav",
        "not\\yet\\x.sav",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const DiskSpace space = GetDiskSpace(path.c_str());
        EXPECT_EQ(space.totalBytes, expected.totalBytes);
        EXPECT_GT(space.freeBytes, 0u);
        EXPECT_LE(space.freeBytes, space.totalBytes);
    }
}

TEST(SystemInfoTest, DiskSpaceIsZeroWhenNoFolderCanBeAsked)
{
    // A drive part has no meaning here, so nothing can be asked about it.
    for (const char* path : {"C:\\game\\x.sav", "C:", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(path == nullptr ? "(null)" : path);
        const DiskSpace space = GetDiskSpace(path);
        EXPECT_EQ(space.freeBytes, 0u);
        EXPECT_EQ(space.totalBytes, 0u);
    }
}

TEST(SystemInfoTest, OsVersionIsNoneOfTheOldWindowsVersions)
{
    EXPECT_EQ(GetOSVersion(), 0);
}

}  // namespace
