// Whether a picture holds a usable cell, and showing a cell that may be missing. A cell file
// answers every name (a missing one reads as all zero), so a cell counts as there only when it
// has a size and lies inside the picture.
#pragma once

#include <cstdint>

#include "engine/graphics/Graphic.h"
#include "engine/graphics/SpriteCtrl2.h"

namespace kuv {

inline bool HasUsableCell(const IGraphic* image, const char* cellName)
{
    CELL_RECT cell{};
    if (image == nullptr || !image->GetCell(cellName, &cell)) return false;
    return cell.width > 0 && cell.height > 0 && cell.sx >= 0 && cell.sy >= 0 &&
           int64_t{cell.sx} + cell.width <= image->GetWidth() && int64_t{cell.sy} + cell.height <= image->GetHeight();
}

// Shows the named cell of image number through the entry (opaque, redrawn). A cell the picture
// does not hold leaves the entry empty, so that nothing is drawn there rather than an older cell
// or a whole screen refused for one missing look. False when the entry was emptied.
inline bool ShowCellOrNothing(ver2::CSpriteCtrl& sprites, int32_t entry, int32_t number, bool visible,
                              const char* cellName)
{
    if (HasUsableCell(sprites.GetGraphic(number), cellName) &&
        sprites.SetEntryCell(entry, number, visible ? 1 : 0, 255, cellName, true)) {
        return true;
    }
    sprites.DeleteEntry(entry);
    return false;
}

}  // namespace kuv
