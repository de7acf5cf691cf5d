// A property sheet run without a window, for engine tests: the pages are shown as the player
// opens their tabs (OnInitDialog once, over a fake host whose clock, focus and timers the test
// sets and fires), and the run ends as the real sheet ends: OnOK or OnCancel on every page that
// was shown, in page order, then OnDestroy on each of them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/PropSheet.h"

namespace testsupport {

class FakePropPageHost : public plat::IPropPageHost {
public:
    // The running timers, id -> interval.
    std::map<int, int> timers;
    bool startTimerFails = false;
    uint32_t now = 0;
    int focusId = 0;
    std::string clipboard;
    uint32_t face = 0xF0F0F0;
    uint32_t buttonText = 0x000000;

    bool StartTimer(int timerId, int intervalMs) override
    {
        if (startTimerFails) return false;
        timers[timerId] = intervalMs;
        return true;
    }
    void StopTimer(int timerId) override { timers.erase(timerId); }
    uint32_t NowMs() override { return now; }
    int FocusId() override { return focusId; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    uint32_t FaceColour() override { return face; }
    uint32_t ButtonTextColour() override { return buttonText; }
};

class FakePropSheetRun {
public:
    explicit FakePropSheetRun(plat::IPropSheet& sheet) : m_sheet(sheet) {}

    plat::IPropSheet& Sheet() { return m_sheet; }

    // The page of index, initialised on its first showing. Shows page 0 when index is outside
    // the sheet.
    plat::IPropPage& Show(int index)
    {
        if (index < 0 || index >= m_sheet.PageCount()) index = 0;
        auto& host = m_hosts[index];
        if (!host) {
            host = std::make_unique<FakePropPageHost>();
            m_shown.push_back(index);
            m_sheet.Page(index).OnInitDialog(*host);
        }
        return m_sheet.Page(index);
    }
    bool WasShown(int index) const { return m_hosts.count(index) != 0; }
    // The host of a page already shown (null otherwise).
    FakePropPageHost* Host(int index)
    {
        auto it = m_hosts.find(index);
        return it != m_hosts.end() ? it->second.get() : nullptr;
    }
    // Fires a running timer of a shown page; false when it does not run.
    bool FireTimer(int index, int timerId)
    {
        FakePropPageHost* host = Host(index);
        if (host == nullptr || host->timers.count(timerId) == 0) return false;
        m_sheet.Page(index).OnTimer(timerId);
        return true;
    }
    // Ends the run once: OK or Cancel to the shown pages in page order, then their OnDestroy.
    void Close(bool ok)
    {
        if (m_closed) return;
        m_closed = true;
        std::vector<int> shown = m_shown;
        std::sort(shown.begin(), shown.end());
        for (int index : shown) {
            if (ok)
                m_sheet.Page(index).OnOK();
            else
                m_sheet.Page(index).OnCancel();
        }
        for (int index : shown) m_sheet.Page(index).OnDestroy();
    }

private:
    plat::IPropSheet& m_sheet;
    std::map<int, std::unique_ptr<FakePropPageHost>> m_hosts;
    std::vector<int> m_shown;
    bool m_closed = false;
};

}  // namespace testsupport
