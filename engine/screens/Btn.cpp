/*
 * Holds a button's image and state cells and copies the cell of a given state onto a target. The
 * owned clone comes from g_GrpCtrl and is returned there on replacement or destruction; the shared
 * image is only borrowed.
 */
#include "engine/screens/Btn.h"

#include "engine/ErrLog.h"
#include "engine/graphics/GrpCtrl.h"

namespace kuv {

CBtn::~CBtn()
{
    g_GrpCtrl.Delete(m_ownGrp);
}

bool CBtn::SetBtnGrp(IGraphic* image)
{
    // The old clone goes first, so after a failed Clone DrawState falls back to the shared image.
    g_GrpCtrl.Delete(m_ownGrp);
    m_ownGrp = g_GrpCtrl.Clone(image);
    if (m_ownGrp == nullptr) {
        WriteErrLog("CBtn::SetBtnGrp(){ m_pBtnGrp == NULL }\n");
        return false;
    }
    m_ownGrp->SetName("CBtn clone");
    return true;
}

void CBtn::SetCells(const int32_t cells[kStateCount * kCellInts])
{
    if (cells == nullptr) return;
    for (int state = 0; state < kStateCount; ++state) {
        const int32_t* c = cells + state * kCellInts;
        m_cells[state] = BTN_CELL{c[0], c[1], c[2], c[3], c[4], c[5]};
    }
}

RECT* CBtn::DrawState(RECT* out, IGraphic* target, int state) const
{
    RECT area{0, 0, 0, 0};
    IGraphic* source = m_ownGrp != nullptr ? m_ownGrp : m_sharedGrp;
    if (state >= 0 && state < kStateCount && target != nullptr && source != nullptr) {
        const BTN_CELL& c = m_cells[state];
        target->Draw(source, c.dx, c.dy, c.width, c.height, c.sx, c.sy, DRAW_COPY);
        // Right and bottom are exclusive: dx 10 with width 32 gives right 42.
        area = RECT{c.dx, c.dy, c.dx + c.width, c.dy + c.height};
    }
    if (out != nullptr) *out = area;
    return out;
}

}  // namespace kuv
