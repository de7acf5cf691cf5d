// Whether a picture holds a usable cell. A cell file answers every name (a missing one reads as
// all zero), so a cell counts as there only when it has a size and lies inside the picture.
#pragma once

#include <cstdint>

#include "engine/graphics/Graphic.h"

namespace kuv {

inline bool HasUsableCell(const IGraphic* image, const char* cellName)
{
    CELL_RECT cell{};
    if (image == nullptr || !image->GetCell(cellName, &cell)) return false;
    return cell.width > 0 && cell.height > 0 && cell.sx >= 0 && cell.sy >= 0 &&
           int64_t{cell.sx} + cell.width <= image->GetWidth() && int64_t{cell.sy} + cell.height <= image->GetHeight();
}

}  // namespace kuv
