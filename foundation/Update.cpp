/*
 * Keeps a bounding box and a flag in step: adding an area sets both, clearing zeroes both.
 */
#include "foundation/Update.h"

void CUpdate::AddUpdateRect(const RECT* rect)
{
    if (rect != nullptr) {
        if (rect->right <= rect->left || rect->bottom <= rect->top) return;
        m_updateRect.Union(*rect);
    } else {
        m_updateRect.SetRect(0, 0, kWholeArea, kWholeArea);
    }
    m_update = 1;
}

void CUpdate::ClearUpdate()
{
    m_update = 0;
    m_updateRect.SetRect(0, 0, 0, 0);
}
