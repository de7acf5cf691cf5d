// The controls of a settings page: what each is (fixed) and what it shows now, in the order the
// page declares them. The pages keep their controls here so their handlers read and change them
// by id as a dialog's handlers would; State() of a page is the table's States().
#pragma once

#include <string>
#include <vector>

#include "platform/PropSheet.h"

namespace kuv {

class CPageCtlTable {
public:
    // Declares a control (ids are unique on a page; a second Add of an id is ignored). The state
    // starts enabled and visible, a slider or progress bar at 0-0.
    void Add(int id, plat::PageCtlKind kind, plat::PageRect rect, const std::string& text);

    const std::vector<plat::PageCtlDef>& Defs() const { return m_defs; }
    std::vector<plat::PageCtlState> States() const { return m_states; }

    // The control's state; null for an id the page does not have.
    plat::PageCtlState* Find(int id);
    const plat::PageCtlState* Find(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }

    // The operations below do nothing for an unknown id; the queries then answer false / 0.
    void Enable(int id, bool on);
    bool IsEnabled(int id) const;
    void Show(int id, bool on);
    void SetCheck(int id, bool on);
    bool IsChecked(int id) const;
    // Range and page size of a slider; the position is held inside the new range.
    void SetRange(int id, int min, int max, int page);
    // The position, held inside the control's range.
    void SetPos(int id, int pos);
    int GetPos(int id) const;
    void SetText(int id, const std::string& text);

private:
    std::vector<plat::PageCtlDef> m_defs;
    std::vector<plat::PageCtlState> m_states;
};

}  // namespace kuv
