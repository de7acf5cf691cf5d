/*
 * Words a system probe's facts as one text report and shows it in an edit control. OnInitDialog
 * keeps the sheet's host and fills the edit; the copy button later sends the text held by the edit
 * to that host's clipboard, without asking the probe again. BuildReport runs through a table of
 * headings and static section functions, which need nothing but the probe.
 */
#include "engine/screens/SysInfoPg.h"

namespace kuv {

namespace {

// Serves both after a heading and between the entries of a section, so all of them line up under
// the heading.
constexpr const char* kIndent = "\r\n    ";

std::string Join(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts) {
        // Tests the text so far, not the part: leading empty parts add nothing, but a later one
        // still brings its separator. "", "a", "", "b" joined with "-" give "a--b".
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

}  // namespace

CSysInfoPg::CSysInfoPg(plat::ISystemProbe& probe) : m_probe(probe)
{
    m_controls.Add(IDC_REPORT, plat::PageCtlKind::Edit, {10, 10, 400, 300}, "");
    m_controls.Add(IDC_COPY, plat::PageCtlKind::Button, {250, 320, 160, 26}, "クリップボードにコピー");
}

std::string CSysInfoPg::Caption() const { return "スペック情報"; }

std::vector<plat::PageCtlDef> CSysInfoPg::Controls() const { return m_controls.Defs(); }

std::vector<plat::PageCtlState> CSysInfoPg::State() const { return m_controls.States(); }

void CSysInfoPg::OnInitDialog(plat::IPropPageHost& host)
{
    m_host = &host;
    m_controls.SetText(IDC_REPORT, BuildReport(m_probe));
}

void CSysInfoPg::OnButton(int id)
{
    if (id == IDC_COPY) CopyToClipboard();
}

void CSysInfoPg::CopyToClipboard()
{
    const plat::PageCtlState* report = m_controls.Find(IDC_REPORT);
    // Until OnInitDialog has run there is no host, and the button does nothing.
    if (m_host != nullptr && report != nullptr) m_host->SetClipboardText(report->text);
}

std::string CSysInfoPg::BuildReport(plat::ISystemProbe& probe)
{
    struct Section {
        const char* heading;
        std::string (*text)(plat::ISystemProbe&);
    };
    // The table's order is the report's order. A section whose function returns an empty text
    // still gets its heading.
    static constexpr Section kSections[] = {
        {"【OS】", GetOsText},           {"【CPU】", GetCpuText},
        {"【メモリ】", GetMemoryText},   {"【ハードディスク】", GetDiskText},
        {"【DirectX】", GetDirectXText}, {"【グラフィック】", GetDisplayText},
        {"【サウンド】", GetSoundText},
    };
    std::string report;
    for (const Section& section : kSections) {
        report += section.heading;
        report += kIndent;
        report += section.text(probe);
        report += "\r\n";
    }
    return report;
}

std::string CSysInfoPg::GetOsText(plat::ISystemProbe& probe)
{
    std::vector<std::string> parts;
    // The loop takes copies because the elements of a braced list are const and could not be moved
    // from.
    for (std::string part : {probe.OsName(), probe.KernelRelease()}) {
        if (!part.empty()) parts.push_back(std::move(part));
    }
    return Join(parts, " ");
}

std::string CSysInfoPg::GetCpuText(plat::ISystemProbe& probe)
{
    std::string text;
    // No model drops the brand line altogether, while a model of nothing but spaces keeps the line
    // and reads as unknown. The clock line is written in either case.
    if (const std::optional<std::string> model = probe.CpuModel()) {
        const size_t start = model->find_first_not_of(' ');
        text += "ブランド名：";
        text += start == std::string::npos ? std::string("不明") : model->substr(start);
        text += kIndent;
    }
    text += "周波数：";
    const std::optional<uint32_t> mhz = probe.CpuMHz();
    text += mhz ? std::to_string(*mhz) + "MHz" : std::string("不明");
    return text;
}

std::string CSysInfoPg::GetMemoryText(plat::ISystemProbe& probe)
{
    const uint64_t bytes = probe.TotalMemory();
    // A total of 0 counts as unknown and leaves the section empty; FormatSize would turn it into
    // "1".
    return bytes != 0 ? FormatSize(bytes) : std::string();
}

std::string CSysInfoPg::GetDiskText(plat::ISystemProbe& probe)
{
    std::vector<std::string> disks;
    for (const plat::DiskReport& disk : probe.Disks()) {
        disks.push_back(disk.mountPoint + "ドライブ    空き容量：" + FormatSize(disk.freeBytes) + "    総容量：" +
                        FormatSize(disk.totalBytes));
    }
    return Join(disks, kIndent);
}

std::string CSysInfoPg::GetDirectXText(plat::ISystemProbe& probe)
{
    std::vector<std::string> versions;
    for (std::string version : probe.LibraryVersions()) {
        if (!version.empty()) versions.push_back(std::move(version));
    }
    return Join(versions, kIndent);
}

std::string CSysInfoPg::GetDisplayText(plat::ISystemProbe& probe)
{
    std::vector<std::string> screens;
    for (const plat::ScreenReport& screen : probe.Screens()) {
        screens.push_back(screen.name + " " + std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                          " (" + std::to_string(screen.x) + ", " + std::to_string(screen.y) + ")");
    }
    return Join(screens, kIndent);
}

std::string CSysInfoPg::GetSoundText(plat::ISystemProbe& probe)
{
    // The devices after the first start a line of their own without the section's indent.
    return Join(probe.SoundDevices(), "\r\n");
}

std::string CSysInfoPg::FormatSize(uint64_t bytes)
{
    static constexpr const char* kUnits[] = {"", "K", "M", "G", "T"};
    int unit = 0;
    // The division drops the remainder: 1536 bytes become 1 and are written as "2K". The limit on
    // unit keeps the index inside kUnits, so sizes beyond 1023T stay in T.
    while (bytes > 1023 && unit < 4) {
        bytes /= 1024;
        ++unit;
    }
    return std::to_string(bytes + 1) + kUnits[unit];
}

}  // namespace kuv
