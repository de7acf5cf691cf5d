// CBtn: one image button of a screen, a plain record (it never makes a window). It draws one of
// four state cells - 0 normal, 1 hover, 2 pressed, 3 disabled - from its own image (a clone it
// owns) or, without one, from an image it only refers to.
#pragma once

#include <cstdint>

#include "platform/WinCompat.h"

namespace kuv {

class IGraphic;

// Where a state is drawn from and to.
struct BTN_CELL {
    int32_t dx = 0;   // destination on the target
    int32_t dy = 0;
    int32_t sx = 0;   // source inside the button image
    int32_t sy = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class CBtn {
public:
    static constexpr int kStateCount = 4;
    // Ints per state in the flat form SetCells takes: dx, dy, sx, sy, width, height.
    static constexpr int kCellInts = 6;

    CBtn() = default;
    // Gives the own image back to the image pool.
    ~CBtn();
    CBtn(const CBtn&) = delete;
    CBtn& operator=(const CBtn&) = delete;

    // The button gets its own clone of image from the image pool (the previous clone is given
    // back first). When the pool cannot clone, the log line "CBtn::SetBtnGrp(){ m_pBtnGrp ==
    // NULL }" is written, the button stays without an own image and the result is false.
    bool SetBtnGrp(IGraphic* image);
    // An image the button draws from when it has none of its own; not owned.
    void SetSharedGrp(IGraphic* image) { m_sharedGrp = image; }
    // Four cells in state order, kCellInts ints each; null leaves the cells alone.
    void SetCells(const int32_t cells[kStateCount * kCellInts]);
    const BTN_CELL& GetCell(int state) const { return m_cells[state & 3]; }
    IGraphic* GetOwnGrp() const { return m_ownGrp; }

    // Copies the state's source rectangle to its destination on target (plain copy) and returns
    // the destination rectangle in out (and as the result). A state outside 0-3, no target or no
    // image draws nothing and gives an empty rectangle.
    RECT* DrawState(RECT* out, IGraphic* target, int state) const;

private:
    IGraphic* m_ownGrp = nullptr;
    IGraphic* m_sharedGrp = nullptr;
    BTN_CELL m_cells[kStateCount];
};

}  // namespace kuv
