// CSysInfoPg: the settings sheet's system information page "スペック情報": a report of the OS, the
// processor, memory, disks, media libraries, screens and sound devices, and a button that copies
// it to the clipboard. The facts come from a plat::ISystemProbe; the page only words them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/screens/PageCtlTable.h"
#include "platform/PropSheet.h"
#include "platform/SystemProbe.h"

namespace kuv {

class CSysInfoPg : public plat::IPropPage {
public:
    enum : int { IDC_REPORT = 1000, IDC_COPY = 1001 };

    // probe: the caller's, alive as long as the page; asked when the page is first shown.
    explicit CSysInfoPg(plat::ISystemProbe& probe);

    std::string Caption() const override;
    std::vector<plat::PageCtlDef> Controls() const override;
    // Builds the report into the edit.
    void OnInitDialog(plat::IPropPageHost& host) override;
    std::vector<plat::PageCtlState> State() const override;
    // "クリップボードにコピー": the whole report goes to the clipboard.
    void OnButton(int id) override;

    // The report: seven headed sections, each ended by CR LF.
    static std::string BuildReport(plat::ISystemProbe& probe);
    static std::string GetOsText(plat::ISystemProbe& probe);
    static std::string GetCpuText(plat::ISystemProbe& probe);
    static std::string GetMemoryText(plat::ISystemProbe& probe);
    static std::string GetDiskText(plat::ISystemProbe& probe);
    static std::string GetDirectXText(plat::ISystemProbe& probe);
    static std::string GetDisplayText(plat::ISystemProbe& probe);
    static std::string GetSoundText(plat::ISystemProbe& probe);
    // A byte count divided by 1024 while above 1023 (at most four times), written as that number
    // plus 1 and the unit "", "K", "M", "G" or "T".
    static std::string FormatSize(uint64_t bytes);

private:
    void CopyToClipboard();

    plat::ISystemProbe& m_probe;
    plat::IPropPageHost* m_host = nullptr;
    CPageCtlTable m_controls;
};

}  // namespace kuv
