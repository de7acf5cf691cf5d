/*
 * Checks the path helpers on the program's backslash paths, and the calls that ask the system for
 * the program's name, the home folder, free space and a program start. Paths are cut purely as
 * text, with double-byte characters kept whole. The other tests work on real files in a temporary
 * folder, which they name in host spelling when preparing it and in logical spelling when calling
 * the helpers.
 */
#include "installer/core/PathOps.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::TempDir;

TEST(PathOpsTest, PartsOfPaths)
{
    const struct {
        const char* path;
        const char* directory;   // null: none
        const char* name;        // null: none
    } cases[] = {
        {"\\home\\me\\Game\\Kuv", "\\home\\me\\Game", "Kuv"},
        {"C:\\Games\\Title\\Installer.exe", "C:\\Games\\Title", "Installer.exe"},
        {"data\\bg.png", "data", "bg.png"},
        {"\\home\\me\\Game\\", "\\home\\me\\Game", nullptr},
        {"Kuv", nullptr, "Kuv"},
        {"\\ソフト\\表.txt", "\\ソフト", "表.txt"},   // trail bytes 0x5C are no separators
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The preset text shows that a path without a directory part leaves the output as it was,
        // besides returning false.
        org::CString directory("old");
        EXPECT_EQ(inst::GetDirectoryPart(directory, c.path), c.directory != nullptr) << c.path;
        EXPECT_STREQ(directory.GetBuf(), c.directory != nullptr ? c.directory : "old") << c.path;
        org::CString name("old");
        EXPECT_EQ(inst::GetFileNamePart(name, c.path), c.name != nullptr) << c.path;
        // This form has no result flag: a path without a name gives an empty string.
        EXPECT_STREQ(inst::GetFileNamePartString(c.path).GetBuf(), c.name != nullptr ? c.name : "") << c.path;
    }

    org::CString folder("\\home\\me\\");
    EXPECT_TRUE(inst::RemoveTrailingBackslash(folder));
    EXPECT_STREQ(folder.GetBuf(), "\\home\\me");
    // A second call finds nothing to remove and still returns true, so the result does not tell
    // whether the text changed.
    EXPECT_TRUE(inst::RemoveTrailingBackslash(folder));
    EXPECT_STREQ(folder.GetBuf(), "\\home\\me");
    org::CString soft("\\ソ");   // ends in the byte 0x5C of a double-byte character
    EXPECT_TRUE(inst::RemoveTrailingBackslash(soft));
    EXPECT_STREQ(soft.GetBuf(), "\\ソ");
}

TEST(PathOpsTest, TheRunningProgramsNameAndBuffersThatMustFit)
{
    // The name has 15 characters, so with its terminating zero it fills these 16 bytes exactly.
    // One byte less must fail without writing a cut-off name.
    char name[16];
    ASSERT_TRUE(inst::GetModuleBaseName(name, sizeof(name)));
    EXPECT_STREQ(name, "installer_tests");
    char small[15] = "untouched";
    EXPECT_FALSE(inst::GetModuleBaseName(small, sizeof(small)));   // 15 characters need 16 bytes
    EXPECT_STREQ(small, "untouched");
    org::CString file;
    ASSERT_TRUE(inst::GetModuleFileNameString(file));
    EXPECT_STREQ(file.GetBuf(), "installer_tests");

    TempDir dir;
    // The drive root is taken from HOME, so pointing HOME at the temporary folder makes the
    // expected answer known.
    testsupport::ScopedEnv home("HOME", dir.HostPath().c_str());
    char root[260];
    ASSERT_TRUE(inst::GetSystemDriveRoot(root, sizeof(root)));
    EXPECT_EQ(std::string(root), dir.Logical());
}

TEST(PathOpsTest, FreeSpaceOfAFolderStillToBeMadeIsThatOfItsNearestFolder)
{
    TempDir dir;
    struct statvfs info;
    ASSERT_EQ(statvfs(dir.HostPath().c_str(), &info), 0);
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize, so both are needed
    // to get bytes.
    const uint64_t expected = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    // None of the three folders exists, so the measurement has to climb to the temporary folder
    // itself.
    const uint64_t measured = inst::GetFreeDiskSpace(dir.LogicalOf("not\\yet\\made").c_str());
    // Other programs write meanwhile: allow 64 MiB of drift.
    EXPECT_GT(measured, 0u);
    // Both values are unsigned; the smaller is taken from the larger because a negative difference
    // would wrap to a huge number.
    EXPECT_LT(measured > expected ? measured - expected : expected - measured, 64ull << 20);
    EXPECT_EQ(inst::GetFreeDiskSpace(nullptr), 0u);
    EXPECT_EQ(inst::GetFreeDiskSpace("relative\\name"), 0u);
}

TEST(PathOpsTest, RunProgramStartsInTheProgramsFolderByDefault)
{
    TempDir dir;
    // The script writes its argument count and working folder to out.tmp and then renames it. The
    // loop below therefore finds either no file called out or a finished one, never half a line.
    dir.WriteHostFile("bin/tool", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$PWD\" > '" + dir.HostOf("out.tmp") + "'\nmv '" +
                                      dir.HostOf("out.tmp") + "' '" + dir.HostOf("out") + "'\n");
    chmod(dir.HostOf("bin/tool").c_str(), 0755);
    ASSERT_TRUE(inst::RunProgram(dir.LogicalOf("bin\\tool").c_str(), nullptr));
    std::string out;
    // The script may still be running when RunProgram returns, so its output is polled for, up to
    // 500 times 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && out.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        out = dir.ReadHostFile("out");
    }
    EXPECT_EQ(out, "0|" + dir.HostOf("bin"));

    // A missing file, a file that is no program and a null path are all reported through the
    // return value, so a caller learns at once that nothing was started.
    EXPECT_FALSE(inst::RunProgram(dir.LogicalOf("bin\\missing").c_str(), nullptr));
    dir.WriteHostFile("bin/plain", "not a program");
    EXPECT_FALSE(inst::RunProgram(dir.LogicalOf("bin\\plain").c_str(), nullptr));
    EXPECT_FALSE(inst::RunProgram(nullptr, nullptr));
}

}  // namespace
