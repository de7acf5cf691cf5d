// Paths as a player types and reads them, against the program's own spelling: the destination
// check gives the same result code to both spellings of every destination.
#include "installer/core/PlayerPath.h"

#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "installer/core/InstallPath.h"
#include "platform/Mounts.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using namespace inst;

TEST(PlayerPathTest, BothSpellingsOfADestinationGetTheSameResult)
{
    testsupport::TempDir dir;
    testsupport::ScopedEnv homeEnv("HOME", dir.HostOf("home").c_str());
    dir.WriteHostFile("home/Games/.keep", "");
    dir.WriteHostFile("disc/.keep", "");
    dir.WriteHostFile("mounts", "/dev/sda1 / ext4 rw 0 0\n/dev/sr0 " + dir.HostOf("disc") + " iso9660 ro 0 0\n");
    ASSERT_EQ(symlink(dir.HostOf("home/Games").c_str(), dir.HostOf("home/linked").c_str()), 0);
    const plat::CMountTable mounts(dir.HostOf("mounts"));

    const std::string hostHome = dir.HostOf("home");   // POSIX spelling (UTF-8)
    const std::string home = dir.LogicalOf("home");    // the program's spelling
    const struct {
        std::string posix;
        std::string internal;
        int expected;
    } cases[] = {
        {hostHome + "/Games/x", home + "\\Games\\x", kPathValid},
        {"~/Games/x", home + "\\Games\\x", kPathValid},
        {"~/Games/x/", home + "\\Games\\x\\", kPathValid},
        {"Games/x", "Games\\x", kPathBadForm},                         // relative
        {"~user/x", "~user\\x", kPathBadForm},                         // another user: relative
        {hostHome + "/Games/../x", home + "\\Games\\..\\x", kPathBadForm},
        {"/", "\\", kPathBadForm},                                     // the root
        {"~", home, kPathBadForm},                                     // the home folder
        {hostHome + "/", home + "\\", kPathBadForm},
        {dir.HostOf("disc") + "/x", dir.LogicalOf("disc") + "\\x", kPathOpticalDisc},   // a mounted disc
        {hostHome + "/linked", home + "\\linked", kPathBadForm},       // a folder that is a link
        {hostHome + "/linked/x", home + "\\linked\\x", kPathValid},    // below it: the link is above
        {hostHome + "/Ga\tmes", home + "\\Ga\tmes", kPathBadCharacter},   // a control character
        {hostHome + "/a,b", home + "\\a,b", kPathBadCharacter},
        {hostHome + u8"/ゲーム\U0001F600", home + u8"\\ゲーム\U0001F600", kPathBadCharacter},   // no CP932 form
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.posix);
        std::string fromPosix;
        std::string fromInternal;
        EXPECT_EQ(c.expected, ValidatePlayerPath(c.posix, fromPosix, mounts));
        EXPECT_EQ(c.expected, ValidatePlayerPath(c.internal, fromInternal, mounts)) << c.internal;
        // Both come to the same logical name: the internal spelling, which passes unchanged.
        EXPECT_EQ(fromPosix, fromInternal);
        if (c.expected != kPathBadCharacter) {
            EXPECT_EQ(c.internal, fromInternal);
        }
    }
}

TEST(PlayerPathTest, ShownWithSlashesAndReadBackUnchanged)
{
    // ソ is 0x83 0x5C in CP932: its second byte is no separator.
    const std::string logical = "\\home\\me\\Games\\\x83\x5c\x83\x74\x83\x67\\x";
    EXPECT_EQ("/home/me/Games/\x83\x5c\x83\x74\x83\x67/x", ToPlayerPath(logical));
    std::string back;
    ASSERT_TRUE(FromPlayerPath(u8"/home/me/Games/ソフト/x", back));
    EXPECT_EQ(logical, back);
    EXPECT_FALSE(FromPlayerPath(u8"/home/\U0001F600", back));
}

}  // namespace
