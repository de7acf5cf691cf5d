// Short builders for the controls a settings page declares and reports (platform/PropSheet.h).
#pragma once

#include <string>
#include <utility>

#include "platform/PropSheet.h"

namespace kuv {

// Fields not set here keep the defaults of PageCtlDef.
inline plat::PageCtlDef PageCtl(int id, plat::PageCtlKind kind, int x, int y, int w, int h,
                                std::string text = std::string())
{
    plat::PageCtlDef def;
    def.id = id;
    def.kind = kind;
    def.rect = plat::PageRect{x, y, w, h};
    def.text = std::move(text);
    return def;
}

// The base of RangeState and CheckState, which add their own fields to it.
inline plat::PageCtlState CtlState(int id, bool enabled = true)
{
    plat::PageCtlState state;
    state.id = id;
    state.enabled = enabled;
    return state;
}

// Stores the numbers as given; unlike CPageCtlTable::SetRange it neither orders the limits nor
// holds pos between them.
inline plat::PageCtlState RangeState(int id, int min, int max, int page, int pos, bool enabled = true)
{
    plat::PageCtlState state = CtlState(id, enabled);
    state.min = min;
    state.max = max;
    state.page = page;
    state.pos = pos;
    return state;
}

inline plat::PageCtlState CheckState(int id, bool checked, bool enabled = true)
{
    plat::PageCtlState state = CtlState(id, enabled);
    state.checked = checked;
    return state;
}

// Red lands in bits 16 to 23, so (255, 128, 0) gives 0xFF8000, the reverse of a Win32 COLORREF.
// Each part keeps its low byte only: 256 becomes 0.
inline uint32_t Rgb(int red, int green, int blue)
{
    return (static_cast<uint32_t>(red & 0xFF) << 16) | (static_cast<uint32_t>(green & 0xFF) << 8) |
           static_cast<uint32_t>(blue & 0xFF);
}

}  // namespace kuv
