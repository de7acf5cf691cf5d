/*
 * Keeps two parallel vectors, the fixed definitions and the current states, that grow together in
 * Add and so share one order. Every later operation looks the state up by id through a linear Find
 * and leaves the definitions alone. A slider needs SetRange before SetPos, because positions are
 * held inside the range current at the time.
 */
#include "engine/screens/PageCtlTable.h"

#include <algorithm>

namespace kuv {

void CPageCtlTable::Add(int id, plat::PageCtlKind kind, plat::PageRect rect, const std::string& text)
{
    if (Has(id)) return;
    m_defs.push_back(plat::PageCtlDef{id, kind, rect, text});
    plat::PageCtlState state;
    state.id = id;
    m_states.push_back(state);
}

// The pointer goes into the vector, so a later Add may invalidate it.
plat::PageCtlState* CPageCtlTable::Find(int id)
{
    for (plat::PageCtlState& state : m_states) {
        if (state.id == id) return &state;
    }
    return nullptr;
}

const plat::PageCtlState* CPageCtlTable::Find(int id) const
{
    for (const plat::PageCtlState& state : m_states) {
        if (state.id == id) return &state;
    }
    return nullptr;
}

void CPageCtlTable::Enable(int id, bool on)
{
    if (plat::PageCtlState* state = Find(id)) state->enabled = on;
}

bool CPageCtlTable::IsEnabled(int id) const
{
    const plat::PageCtlState* state = Find(id);
    return state != nullptr && state->enabled;
}

void CPageCtlTable::Show(int id, bool on)
{
    if (plat::PageCtlState* state = Find(id)) state->visible = on;
}

void CPageCtlTable::SetCheck(int id, bool on)
{
    if (plat::PageCtlState* state = Find(id)) state->checked = on;
}

bool CPageCtlTable::IsChecked(int id) const
{
    const plat::PageCtlState* state = Find(id);
    return state != nullptr && state->checked;
}

void CPageCtlTable::SetRange(int id, int min, int max, int page)
{
    plat::PageCtlState* state = Find(id);
    if (state == nullptr) return;
    // Swapped limits are put in order, which std::clamp needs here and in SetPos.
    state->min = std::min(min, max);
    state->max = std::max(min, max);
    state->page = page;
    // A position of 50 becomes 30 under a range of 0 to 30, and widening the range later does not
    // bring 50 back.
    state->pos = std::clamp(state->pos, state->min, state->max);
}

void CPageCtlTable::SetPos(int id, int pos)
{
    // Before any SetRange the range is 0-0, so every position ends up as 0.
    if (plat::PageCtlState* state = Find(id)) state->pos = std::clamp(pos, state->min, state->max);
}

int CPageCtlTable::GetPos(int id) const
{
    const plat::PageCtlState* state = Find(id);
    return state != nullptr ? state->pos : 0;
}

void CPageCtlTable::SetText(int id, const std::string& text)
{
    if (plat::PageCtlState* state = Find(id)) state->text = text;
}

}  // namespace kuv
