/*
 * Checks what CSystemProbe reports about the machine. The system tables it parses are replaced by
 * files in a temporary folder, handed over as SystemProbePaths, so exact results can be expected.
 * Screens, sound devices and library versions come through two source interfaces, either of which
 * may be null. Only the memory size, the kernel release and the disk sizes come from the running
 * machine, so they are checked only loosely.
 */
#include "platform/SystemProbe.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

using plat::CSystemProbe;
using plat::SystemProbePaths;

// Only names the files and creates none of them. A test that leaves one out thereby tests the
// missing file.
SystemProbePaths PathsIn(const testsupport::TempDir& dir)
{
    SystemProbePaths paths;
    paths.osRelease = dir.HostOf("os-release");
    paths.cpuInfo = dir.HostOf("cpuinfo");
    paths.mounts = dir.HostOf("mounts");
    paths.blockDevices = dir.HostOf("block");
    return paths;
}

// The value may stand in double quotes, single quotes or none, and blanks before the key are
// skipped. Without PRETTY_NAME the result is empty; NAME does not take its place.
TEST(SystemProbe, NamesTheSystemFromOsRelease)
{
    const struct {
        const char* file;   // nullptr: no file
        std::string name;   // CP932
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Alpine Linux v3.19'\n", "Alpine Linux v3.19"},
        {"  PRETTY_NAME=Arch\n", "Arch"},
        {"PRETTY_NAME=\"A \\\"quoted\\\" name\"", "A \"quoted\" name"},
        {u8"PRETTY_NAME=\"ゲーム OS\"\n", "ゲーム OS"},
        {"PRETTY_NAME=\"Caf\xC3\xA9 OS\"\n", "Caf? OS"},   // no CP932 form: only that character is lost
        {"NAME=Debian\n", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        if (c.file != nullptr) dir.WriteHostFile("os-release", c.file);
        CSystemProbe probe(nullptr, nullptr, PathsIn(dir));
        EXPECT_EQ(c.name, probe.OsName()) << (c.file != nullptr ? c.file : "(no file)");
    }
}

// Keys must match whole, since "model" comes before "model name" in the first case. The first
// processor's name wins, and 2893.202 MHz is reported as 2893. A file without a model name gives
// an empty string, while a missing file gives no value at all.
TEST(SystemProbe, ReadsTheProcessorFromCpuInfo)
{
    const struct {
        const char* file;
        std::optional<std::string> model;
        std::optional<uint32_t> mhz;
    } cases[] = {
        {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel\t\t: 85\ncpu MHz\t\t: 2893.202\n"
         "model name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n\nprocessor\t: 1\nmodel name\t: second\n",
         std::string("Intel(R) Xeon(R) CPU @ 2.20GHz"), 2893u},
        {"processor\t: 0\nBogoMIPS\t: 48.00\nCPU implementer\t: 0x41\n", std::string(), std::nullopt},
        {"cpu MHz : fast\nmodel name :\n", std::string(), std::nullopt},
        {nullptr, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        if (c.file != nullptr) dir.WriteHostFile("cpuinfo", c.file);
        CSystemProbe probe(nullptr, nullptr, PathsIn(dir));
        SCOPED_TRACE(c.file != nullptr ? c.file : "(no file)");
        EXPECT_EQ(c.model, probe.CpuModel());
        EXPECT_EQ(c.mhz, probe.CpuMHz());
    }
}

TEST(SystemProbe, ListsTheFixedDisksOnceEach)
{
    testsupport::TempDir dir;
    // Makes the mount points as real folders, because their space is asked from the file system.
    // "missing" is left out on purpose.
    for (const char* folder : {"a", "b", "c", "d", "e", "f", "with space"}) dir.WriteHostFile(std::string(folder) + "/x", "");
    // The kernel's block device folders: a partition's removable flag is its disk's.
    dir.WriteHostFile("block/sda/removable", "0\n");
    dir.WriteHostFile("block/sda/sda1/partition", "1\n");
    dir.WriteHostFile("block/sdb/removable", "1\n");
    dir.WriteHostFile("block/sdb/sdb1/partition", "1\n");
    // The mount table names partitions, but the removable flag lies in the disk's folder. It is
    // found by following sdb1 to sdb/sdb1 and going up one level to sdb.
    ASSERT_EQ(0, symlink("sda/sda1", dir.HostOf("block/sda1").c_str()));
    ASSERT_EQ(0, symlink("sdb/sdb1", dir.HostOf("block/sdb1").c_str()));
    const std::string root = dir.HostPath();
    dir.WriteHostFile("mounts",
                      "/dev/sda1 " + root + "/a ext4 rw 0 0\n" +
                      "/dev/sdb1 " + root + "/b vfat rw 0 0\n" +          // a removable stick
                      "/dev/loop3 " + root + "/c squashfs ro 0 0\n" +     // an image, not a disk
                      "tmpfs " + root + "/d tmpfs rw 0 0\n" +
                      "/dev/sr0 " + root + "/e iso9660 ro 0 0\n" +
                      "/dev/sda1 " + root + "/f ext4 rw 0 0\n" +          // the same disk again
                      "/dev/kuvtest9 " + root + "/missing ext4 rw 0 0\n" + // no space to ask
                      "/dev/kuvtest7 " + root + "/with\\040space ext4 rw 0 0\n");
    CSystemProbe probe(nullptr, nullptr, PathsIn(dir));
    // Of the eight mounts only /a and "/with space" remain. The mount table writes a space as
    // \040, which is octal for 32. The device kuvtest7 has no block folder and still counts as a
    // fixed disk.
    const std::vector<plat::DiskReport> disks = probe.Disks();
    ASSERT_EQ(2u, disks.size());
    EXPECT_EQ(root + "/a", disks[0].mountPoint);
    EXPECT_EQ(root + "/with space", disks[1].mountPoint);
    for (const plat::DiskReport& disk : disks) {
        EXPECT_GT(disk.totalBytes, 0u);
        EXPECT_LE(disk.freeBytes, disk.totalBytes);
    }

    SystemProbePaths none = PathsIn(dir);
    // A mount table that cannot be read gives an empty list.
    none.mounts = dir.HostOf("no-such-table");
    EXPECT_TRUE(CSystemProbe(nullptr, nullptr, none).Disks().empty());
}

TEST(SystemProbe, TakesScreensAndSoundFromItsSources)
{
    // Made-up versions that no installed library would report, so a match can only come from these
    // sources.
    struct FixedScreens : plat::IScreenSource {
        std::string LibraryVersion() override { return "Qt 9.9"; }
        std::vector<plat::ScreenReport> Screens() override { return {{"one", 1, 2, 3, 4}}; }
    } screens;
    struct FixedAudio : plat::IAudioDeviceSource {
        std::string LibraryVersion() override { return "SDL 9.9.9"; }
        std::vector<std::string> OutputDevices() override { return {"out a", "out b"}; }
    } audio;

    CSystemProbe probe(&screens, &audio);
    // The sound library comes first, although the screen source is the first constructor argument.
    EXPECT_EQ((std::vector<std::string>{"SDL 9.9.9", "Qt 9.9"}), probe.LibraryVersions());
    ASSERT_EQ(1u, probe.Screens().size());
    EXPECT_EQ("one", probe.Screens()[0].name);
    EXPECT_EQ(4, probe.Screens()[0].height);
    EXPECT_EQ((std::vector<std::string>{"out a", "out b"}), probe.SoundDevices());

    // Without sources the lists are empty, but what the probe reads by itself still works.
    CSystemProbe bare(nullptr, nullptr);
    EXPECT_TRUE(bare.LibraryVersions().empty());
    EXPECT_TRUE(bare.Screens().empty());
    EXPECT_TRUE(bare.SoundDevices().empty());
    // The running machine always has memory and a kernel.
    EXPECT_GT(bare.TotalMemory(), 0u);
    EXPECT_FALSE(bare.KernelRelease().empty());
}

}  // namespace
