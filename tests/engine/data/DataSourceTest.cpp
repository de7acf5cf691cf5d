/*
 * Checks how the lookup finds the game's disc: a folder recorded in the registry is tried first,
 * then the optical discs in a mount table. Discs are plain folders in a temporary directory and
 * the mount table is an ordinary file there, so a test needs no real drive. The lookup is built
 * once with the registry and the table, and tests change both afterwards, so each call has to see
 * their present state.
 */
#include "engine/data/DataSource.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/InstallType.h"
#include "foundation/RegistryStore.h"
#include "tests/support/TempDir.h"

namespace {

const char kTitle[] = "ゲーム";
const char kKey[] = "Software\\brand\\code";

class DataSourceTest : public ::testing::Test {
protected:
    DataSourceTest()
        : registry(dir.LogicalOf("reg").c_str()),
          mounts(dir.HostOf("mounts")),
          lookup(registry, mounts, kTitle, "brand", "code")
    {
        dir.WriteHostFile("mounts", "");
    }

    // A disc folder with the setup program's Installer.ini and the engine's Kuv.inf.
    void MakeDisc(const std::string& folder, const std::string& title, int number)
    {
        // Both files carry the title, but only Installer.ini carries the disc number.
        dir.WriteHostFile(folder + "/Installer.ini",
                          "[SYSTEM]\r\nTITLE=" + title + "\r\nDISC=" + std::to_string(number) + "\r\n");
        dir.WriteHostFile(folder + "/Kuv.inf", "[game]\r\ntitle=" + title + "\r\n");
    }

    void Mount(const std::string& folder, const std::string& type)
    {
        // The table is read back and rewritten with the new line last, so discs keep the order of
        // the Mount calls.
        const std::string line = "/dev/sr0 " + dir.HostOf(folder) + " " + type + " ro 0 0\n";
        dir.WriteHostFile("mounts", dir.ReadHostFile("mounts") + line);
    }

    // Declaration order matters: dir supplies the paths for registry and mounts, and lookup is
    // built from both.
    testsupport::TempDir dir;
    org::CRegistryStore registry;
    plat::CMountTable mounts;
    kuv::CDataSourceLookup lookup;
};

TEST(InstallTypeTest, TextRule)
{
    EXPECT_EQ(org::FormatInstallTypes({true, false, true, false, false, true, false}), "1010010");
    struct Case {
        const char* text;
        bool minimal;
    } cases[] = {{"1111", false}, {"1011", true}, {"0", true}, {"", false}, {"1x0", false}, {nullptr, false}};
    // Minimal means only the digits 0 and 1 with at least one 0, so "1x0" fails despite its 0.
    for (const auto& c : cases) EXPECT_EQ(org::IsMinimalInstallation(c.text), c.minimal) << (c.text ? c.text : "null");
}

TEST_F(DataSourceTest, InstallTypeFromTheRegistry)
{
    EXPECT_EQ(lookup.GetInstType(), -1);
    registry.SetValue(org::RegHive::kCurrentUser, kKey, "INST_TYPE", "1111");
    EXPECT_EQ(lookup.GetInstType(), 1);
    registry.SetValue(org::RegHive::kCurrentUser, kKey, "INST_TYPE", "1101");
    EXPECT_EQ(lookup.GetInstType(), 0);
}

TEST_F(DataSourceTest, RecordedFolderHoldingDiscOneWins)
{
    MakeDisc("src", kTitle, 1);
    // The setup program records folders without a trailing separator; the prefix gets one.
    registry.SetValue(org::RegHive::kCurrentUser, kKey, "SRC_DIR", dir.LogicalOf("src").c_str());
    std::string prefix;
    ASSERT_TRUE(lookup.FindDisc(prefix));
    EXPECT_EQ(prefix, dir.LogicalOf("src") + "\\");
}

TEST_F(DataSourceTest, CheckDiscWantsTheExactTitle)
{
    MakeDisc("upper", "ゲームX", 1);
    MakeDisc("two", kTitle, 2);
    MakeDisc("short", "x", 1);
    // The result is the disc number, or 0 when the folder is no disc of this title.
    EXPECT_EQ(lookup.CheckDisc(dir.LogicalOf("upper")), 0);
    EXPECT_EQ(lookup.CheckDisc(dir.LogicalOf("two")), 2);
    EXPECT_EQ(lookup.CheckDisc(dir.LogicalOf("missing")), 0);

    kuv::CDataSourceLookup shortTitle(registry, mounts, "x", "brand", "code");
    EXPECT_EQ(shortTitle.CheckDisc(dir.LogicalOf("short")), 0);   // one byte is too short
}

TEST_F(DataSourceTest, MountedDiscsAreSearchedWhenNoFolderIsRecorded)
{
    MakeDisc("other", "別のゲーム", 1);
    MakeDisc("disc", kTitle, 1);
    MakeDisc("hdd", kTitle, 1);
    Mount("other", "iso9660");
    Mount("hdd", "ext4");   // not an optical disc
    Mount("disc", "udf");
    std::string prefix;
    // hdd has the right title and number and is mounted before disc, so it would win if the file
    // system type were ignored.
    ASSERT_TRUE(lookup.FindDisc(prefix));
    EXPECT_EQ(prefix, dir.LogicalOf("disc") + "\\");
}

TEST_F(DataSourceTest, NoDiscAnywhere)
{
    MakeDisc("disc2", kTitle, 2);
    Mount("disc2", "iso9660");
    registry.SetValue(org::RegHive::kCurrentUser, kKey, "SRC_DIR", dir.LogicalOf("nowhere").c_str());
    std::string prefix = "unchanged";
    // The recorded folder does not exist and the mounted disc is number 2, so neither step yields
    // disc one.
    EXPECT_FALSE(lookup.FindDisc(prefix));
    EXPECT_EQ(prefix, "unchanged");
}

}  // namespace
