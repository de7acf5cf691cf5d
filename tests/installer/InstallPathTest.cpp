#include "installer/core/InstallPath.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/Mounts.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using namespace inst;

// A mount table where the temporary folder's "disc" is an iso9660 mount and nothing else is
// optical.
class InstallPathTest : public ::testing::Test {
protected:
    InstallPathTest() : home("HOME", dir.HostOf("home").c_str())
    {
        dir.WriteHostFile("home/.keep", "");
        dir.WriteHostFile("disc/.keep", "");
        dir.WriteHostFile("mounts", "/dev/sda1 / ext4 rw 0 0\n/dev/sr0 " + dir.HostOf("disc") +
                                        " iso9660 ro 0 0\n");
    }

    int Validate(const std::string& path) const
    {
        const plat::CMountTable mounts(dir.HostOf("mounts"));
        return ValidateInstallPath(path.c_str(), mounts);
    }

    testsupport::TempDir dir;
    testsupport::ScopedEnv home;
};

TEST_F(InstallPathTest, ResultCodesOfDestinations)
{
    const std::string base = dir.Logical();
    const struct {
        std::string path;
        int expected;
    } cases[] = {
        {base + "\\Games\\Title", kPathValid},
        {base + "\\Games\\Title\\", kPathValid},
        {base + "\\home\\Games\\ゲーム", kPathValid},   // a trail byte 0x5C is no separator: ム is 0x83 0x80
        {base + "\\home\\ソフト", kPathValid},            // ソ is 0x83 0x5C
        {"\\", kPathBadForm},
        {"Games\\Title", kPathBadForm},
        {"C:\\Games", kPathBadForm},
        {"C:Game", kPathBadForm},
        {"", kPathBadForm},
        {base + "\\home", kPathBadForm},          // the home folder itself
        {base + "\\home\\", kPathBadForm},
        {base + "\\dir \\x", kPathBadForm},       // a name ending in a blank
        {base + "\\ dir\\x", kPathBadForm},
        {base + "\\.x", kPathBadForm},            // hidden or "." / ".." names
        {base + "\\a\\..\\b", kPathBadForm},
        {base + "\\x.", kPathBadForm},
        {base + "\\a:b", kPathBadCharacter},
        {base + "\\a*b", kPathBadCharacter},
        {base + "\\a/b", kPathBadCharacter},
        {base + "\\a|b", kPathBadCharacter},
        {base + "\\a\"b", kPathBadCharacter},
        {base + "\\a\\\\b", kPathBadCharacter},   // doubled separator
        {base + "\\a\tb", kPathBadCharacter},     // control byte
        {base + "\\a\x81", kPathBadCharacter},    // lone lead byte
        {base + "\\a\x85\x40", kPathBadCharacter},   // a pair with no CP932 character
        {"\\" + std::string(kMaxInstallPath, 'a'), kPathTooLong},
        {base + "\\disc", kPathOpticalDisc},
        {base + "\\disc\\sub\\new", kPathOpticalDisc},   // not there yet: its nearest folder decides
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Validate(c.path), c.expected) << c.path;
    }
    EXPECT_EQ(Validate("\\" + std::string(kMaxInstallPath - 1, 'a')), kPathValid);
    EXPECT_EQ(ValidateInstallPath(nullptr), kPathBadForm);
}

TEST_F(InstallPathTest, HomeReachedThroughALinkIsStillHome)
{
    ASSERT_EQ(symlink(dir.HostOf("home").c_str(), dir.HostOf("link").c_str()), 0);
    EXPECT_EQ(Validate(dir.Logical() + "\\link"), kPathBadForm);
    EXPECT_EQ(Validate(dir.Logical() + "\\link\\Games"), kPathValid);
}

TEST(PathSplitTest, DriveAndFolderParts)
{
    EXPECT_STREQ(CPathSplit::GetDrive("C:\\Games\\Title\\x.exe").GetBuf(), "C:");
    EXPECT_STREQ(CPathSplit::GetDir("C:\\Games\\Title\\x.exe").GetBuf(), "\\Games\\Title\\");
    EXPECT_STREQ(CPathSplit::GetDrive("\\home\\me").GetBuf(), "");
}

}  // namespace
