/*
 * Tests plat::CMountTable, which reads a mount table from a text file, lists the optical mounts
 * and tells whether a folder lies on one. The table path is passed in, so the tests write their
 * own table and nothing has to be mounted. Listing works from the text alone, while the folder
 * question needs real folders, because names are matched ignoring case and links are followed.
 */
#include "platform/Mounts.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

// Returns the path without symbolic links, or an empty string on failure. realpath allocates its
// result with malloc, hence std::free as the deleter.
std::string RealPath(const std::string& host)
{
    std::unique_ptr<char, void (*)(void*)> real(realpath(host.c_str(), nullptr), std::free);
    return real ? std::string(real.get()) : std::string();
}

TEST(MountsTest, ListsTheVisibleOpticalMountsAsLogicalFolders)
{
    testsupport::TempDir dir;
    // Fields are device, mount point, type, options and two numbers; blanks inside a name are
    // octal, so "\\040" is a space. The type decides, not the device: sr6 is left out for being
    // ext4. Lines that do not parse are passed over.
    dir.WriteHostFile("mounts",
                      "/dev/sda1 / ext4 rw,relatime 0 0\n"
                      "/dev/sr0 /media/me/GAME\\040DISC iso9660 ro,nosuid 0 0\n"
                      "garbage\n"
                      "\n"
                      "/dev/sr1 /media/me/\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88 udf ro 0 0\n"
                      "/dev/sr2 /mnt/a\\134b iso9660 ro 0 0\n"          // '\' in a name: no logical form
                      "/dev/sr3 /mnt/covered/disc iso9660 ro 0 0\n"
                      "tmpfs /mnt/covered tmpfs rw 0 0\n"                // hides the disc below it
                      "/dev/sr4 /mnt/twice iso9660 ro 0 0\n"
                      "/dev/sr5 /mnt/twice udf ro 0 0\n"                 // only the top one counts
                      "/dev/sr6 /mnt/noiso ext4 ro 0 0\n"
                      "/dev/sr7 /mnt/last udf ro 0 0");                  // no final line feed
    plat::CMountTable table(dir.HostOf("mounts"));
    std::vector<std::string> mounts{"stale"};
    ASSERT_TRUE(table.ListOpticalMounts(mounts));
    // Keeps the order of the table, and "\\mnt\\twice" appears once although two discs are mounted
    // there.
    EXPECT_EQ(mounts, (std::vector<std::string>{"\\media\\me\\GAME DISC", "\\media\\me\\ソフト",
                                                "\\mnt\\twice", "\\mnt\\last"}));

    plat::CMountTable missing(dir.HostOf("none"));
    EXPECT_FALSE(missing.ListOpticalMounts(mounts));
    EXPECT_TRUE(mounts.empty());
}

TEST(MountsTest, TellsWhetherAFolderLiesOnAnOpticalDisc)
{
    testsupport::TempDir dir;
    for (const char* folder : {"disc/data/hd", "disc2", "hd/x", "covered/disc", "with space/x"}) {
        dir.WriteHostFile(std::string(folder) + "/file", "");
    }
    ASSERT_EQ(symlink("disc/data", dir.HostOf("link").c_str()), 0);
    // The table must hold link-free paths. If the temporary folder itself were reached through a
    // link, the entries would not match the resolved folders.
    const std::string root = RealPath(dir.HostPath());
    ASSERT_FALSE(root.empty());
    dir.WriteHostFile("mounts",
                      "/dev/sda1 / ext4 rw 0 0\n"
                      "/dev/sr0 " + root + "/disc iso9660 ro 0 0\n"
                      "/dev/sdb1 " + root + "/disc/data/hd ext4 rw 0 0\n"
                      "/dev/sr1 " + root + "/covered/disc udf ro 0 0\n"
                      "tmpfs " + root + "/covered tmpfs rw 0 0\n"
                      "/dev/sr2 " + root + "/with\\040space udf ro 0 0\n");
    plat::CMountTable table(dir.HostOf("mounts"));
    struct Case {
        const char* folder;   // relative to the temporary folder
        bool optical;
    };
    // The innermost mount decides: "disc\\data\\hd" lies below the disc but on its own ext4 mount.
    // "disc2" merely shares leading letters with "disc", so paths must be compared by whole
    // components. "link" counts because its target is on the disc, and a folder that does not
    // exist is on none.
    const std::vector<Case> cases = {
        {"disc", true},          {"DISC\\DATA", true},   {"link", true},
        {"disc\\data\\hd", false}, {"disc2", false},      {"hd\\x", false},
        {"covered\\disc", false}, {"with space\\x", true}, {"disc\\missing", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.IsOnOpticalDisc(dir.LogicalOf(c.folder).c_str()), c.optical) << c.folder;
    }
    EXPECT_FALSE(table.IsOnOpticalDisc(nullptr));
    plat::CMountTable missing(dir.HostOf("none"));
    // An unreadable table gives the same false as a folder on a hard disk; the caller cannot tell
    // the two apart.
    EXPECT_FALSE(missing.IsOnOpticalDisc(dir.LogicalOf("disc").c_str()));
}

}  // namespace
