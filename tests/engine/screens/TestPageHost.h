// A page host for the settings pages' tests: a clock the test sets, the focus the test gives,
// timers recorded (and refused on request), fixed system colours.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/PropSheet.h"

namespace testsupport {

class TestPageHost : public plat::IPropPageHost {
public:
    bool StartTimer(int timerId, int intervalMs) override
    {
        ++startCalls;
        if (refuseTimers) return false;
        timers[timerId] = intervalMs;
        return true;
    }
    void StopTimer(int timerId) override { timers.erase(timerId); }
    uint32_t NowMs() override { return now; }
    int FocusId() override { return focus; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    uint32_t FaceColour() override { return face; }
    uint32_t ButtonTextColour() override { return buttonText; }

    bool refuseTimers = false;
    int startCalls = 0;
    std::map<int, int> timers;  // running timers: id -> interval
    uint32_t now = 1000;
    int focus = 0;
    std::string clipboard;
    uint32_t face = 0xF0F0F0;
    uint32_t buttonText = 0x000000;
};

// The state the page reports for a control; fails the test when the page reports none.
inline plat::PageCtlState StateOf(const plat::IPropPage& page, int id)
{
    const std::vector<plat::PageCtlState> states = page.State();
    const auto found = std::find_if(states.begin(), states.end(),
                                    [id](const plat::PageCtlState& s) { return s.id == id; });
    if (found == states.end()) {
        ADD_FAILURE() << "no state for control " << id;
        return plat::PageCtlState{};
    }
    return *found;
}

}  // namespace testsupport
