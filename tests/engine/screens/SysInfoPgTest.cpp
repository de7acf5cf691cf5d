/*
 * Checks the system report page with a probe whose answers the test chooses. BuildReport turns
 * those answers into one text of headed sections; the page shows it after OnInitDialog and copies
 * it to the host's clipboard on request. The cases cover size rounding, a full machine, and
 * answers that are empty or absent, where the headings must stay in place.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/screens/SysInfoPg.h"
#include "tests/engine/screens/TestPageHost.h"

namespace {

using kuv::CSysInfoPg;
using testsupport::StateOf;
using testsupport::TestPageHost;

// Answers what the test sets; an untouched probe knows nothing.
class FakeProbe : public plat::ISystemProbe {
public:
    std::string OsName() override { return os; }
    std::string KernelRelease() override { return kernel; }
    std::optional<std::string> CpuModel() override { return cpuModel; }
    std::optional<uint32_t> CpuMHz() override { return mhz; }
    uint64_t TotalMemory() override { return memory; }
    std::vector<plat::DiskReport> Disks() override { return disks; }
    std::vector<std::string> LibraryVersions() override { return versions; }
    std::vector<plat::ScreenReport> Screens() override { return screens; }
    std::vector<std::string> SoundDevices() override { return sound; }

    std::string os, kernel;
    // No value and an empty string are different answers: without a value the brand line is
    // dropped, while an empty or blank string prints it as unknown.
    std::optional<std::string> cpuModel;
    std::optional<uint32_t> mhz;
    uint64_t memory = 0;
    std::vector<plat::DiskReport> disks;
    std::vector<std::string> versions;
    std::vector<plat::ScreenReport> screens;
    std::vector<std::string> sound;
};

FakeProbe Machine()
{
    FakeProbe probe;
    probe.os = "Debian GNU/Linux 12 (bookworm)";
    probe.kernel = "6.1.0-18-amd64";
    probe.cpuModel = "  Intel(R) Core(TM) i5 CPU";
    probe.mhz = 2400;
    probe.memory = 536870912;
    // Exact sizes, so the added one shows: 10G prints as 11G and 20G as 21G. 1023 stays below the
    // first unit and prints as 1024, while 1024 becomes 1K and prints as 2K.
    probe.disks = {{"/", 10737418240ull, 21474836480ull}, {"/home", 1023, 1024}};
    probe.versions = {"SDL 2.26.5", "Qt 6.4.2"};
    probe.screens = {{"HDMI-1", 0, 0, 1920, 1080}, {"DP-2", 1920, 0, 1280, 1024}};
    probe.sound = {"Built-in Audio", "USB Headset", "HDMI Output"};
    return probe;
}

TEST(SysInfoPg, SizesAreDividedDownToAUnitAndWrittenOneHigher)
{
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "1"},
        {1023, "1024"},
        {1024, "2K"},
        {536870912, "513M"},         // exactly 512M
        {536000000, "512M"},         // 523437K, then 511M
        {1099511627776ull, "2T"},    // 1T
        {1125899906842624ull, "1025T"},  // 1024T: no unit above T
    };
    // Each division by 1024 drops its remainder and one is added at the end, after the unit is
    // settled. That is why 1023 gives "1024" with no unit and not "1K".
    for (const auto& c : cases) EXPECT_EQ(c.text, CSysInfoPg::FormatSize(c.bytes)) << c.bytes;
}

TEST(SysInfoPg, ReportsEverySectionFromTheProbe)
{
    FakeProbe probe = Machine();
    CSysInfoPg page(probe);
    TestPageHost host;
    page.OnInitDialog(host);
    // The blanks before the CPU name are trimmed. Devices in the sound section are joined by bare
    // line breaks, so the first alone is indented, unlike the disks, libraries and screens.
    const std::string expected =
        "【OS】\r\n    Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64\r\n"
        "【CPU】\r\n    ブランド名：Intel(R) Core(TM) i5 CPU\r\n    周波数：2400MHz\r\n"
        "【メモリ】\r\n    513M\r\n"
        "【ハードディスク】\r\n    /ドライブ    空き容量：11G    総容量：21G\r\n"
        "    /homeドライブ    空き容量：1024    総容量：2K\r\n"
        "【DirectX】\r\n    SDL 2.26.5\r\n    Qt 6.4.2\r\n"
        "【グラフィック】\r\n    HDMI-1 1920x1080 (0, 0)\r\n    DP-2 1280x1024 (1920, 0)\r\n"
        "【サウンド】\r\n    Built-in Audio\r\nUSB Headset\r\nHDMI Output\r\n";
    EXPECT_EQ(expected, StateOf(page, CSysInfoPg::IDC_REPORT).text);

    EXPECT_TRUE(host.clipboard.empty());
    // The clipboard must receive the very text on show, and nothing before the button is pressed.
    page.OnButton(CSysInfoPg::IDC_COPY);
    EXPECT_EQ(expected, host.clipboard);
}

TEST(SysInfoPg, LeavesOutWhatTheSystemCannotTell)
{
    // With no answers at all, each section keeps its heading and an indented line. Memory 0 leaves
    // that line blank, although FormatSize(0) would give "1".
    FakeProbe nothing;
    EXPECT_EQ("【OS】\r\n    \r\n"
              "【CPU】\r\n    周波数：不明\r\n"
              "【メモリ】\r\n    \r\n"
              "【ハードディスク】\r\n    \r\n"
              "【DirectX】\r\n    \r\n"
              "【グラフィック】\r\n    \r\n"
              "【サウンド】\r\n    \r\n",
              CSysInfoPg::BuildReport(nothing));

    const struct {
        std::optional<std::string> model;
        std::optional<uint32_t> mhz;
        const char* text;
    } cpus[] = {
        {std::string(""), 800, "ブランド名：不明\r\n    周波数：800MHz"},
        {std::string("   "), std::nullopt, "ブランド名：不明\r\n    周波数：不明"},
        {std::string("ARMv8 Processor"), std::nullopt, "ブランド名：ARMv8 Processor\r\n    周波数：不明"},
        {std::nullopt, 3999, "周波数：3999MHz"},
    };
    for (const auto& cpu : cpus) {
        FakeProbe probe;
        probe.cpuModel = cpu.model;
        probe.mhz = cpu.mhz;
        EXPECT_EQ(cpu.text, CSysInfoPg::GetCpuText(probe));
    }

    FakeProbe kernelOnly;
    kernelOnly.kernel = "6.1.0";
    // With no system name the kernel release stands alone, without the space that otherwise joins
    // the two.
    EXPECT_EQ("6.1.0", CSysInfoPg::GetOsText(kernelOnly));
}

}  // namespace
