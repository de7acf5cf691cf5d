// CUpdate: the dirty-area record every drawable object carries. Owners add rectangles; the frame
// loop reads the union, repaints it and clears the record.
#pragma once

#include <cstdint>

#include "foundation/Rect.h"

class CUpdate {
public:
    // The whole area: larger than any window; the repaint clips it to the client area.
    static constexpr int32_t kWholeArea = 0xffff;

    CUpdate() = default;
    virtual ~CUpdate() = default;

    // Unions rect into the dirty area and sets the flag; null marks the whole area (and sets the
    // flag). A rectangle without area (right <= left or bottom <= top) is ignored altogether:
    // it has nothing to repaint, and letting it into the bounding box would stretch the box
    // towards its corner (or, as the first rectangle after a clear, make the box inverted).
    void AddUpdateRect(const RECT* rect);
    void ClearUpdate();
    bool IsUpdate() const { return m_update != 0; }
    const org::CRect& GetUpdateRect() const { return m_updateRect; }

protected:
    int32_t m_update = 0;
    org::CRect m_updateRect;
};
