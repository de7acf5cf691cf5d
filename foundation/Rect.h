// org::CRect: a rectangle {left, top, right, bottom}. All four zero means empty, and an empty
// rectangle takes the other's values in a union, which makes dirty-area accumulation simple.
#pragma once

#include <cstdint>

#include "platform/WinCompat.h"

namespace org {

class CRect {
public:
    CRect() = default;
    CRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    CRect(const CRect&) = default;
    CRect& operator=(const CRect&) = default;
    explicit CRect(const RECT& rect) : CRect(rect.left, rect.top, rect.right, rect.bottom) {}
    virtual ~CRect() = default;

    void SetRect(int32_t l, int32_t t, int32_t r, int32_t b);
    void GetRect(RECT* out) const;
    RECT ToRECT() const { return {left, top, right, bottom}; }
    bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }

    // An all-zero rectangle takes the other's values; otherwise the bounding box. The other side
    // is not special: a union with an all-zero other pulls left and top to 0.
    void Union(const RECT& other);
    void Union(const CRect& other);
    // False for null. Disjoint rectangles (touching edges are not disjoint) leave this all zero.
    // Returns true when the result is all zero.
    bool Intersect(const CRect* other);

    bool operator==(const CRect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const CRect& other) const { return !(*this == other); }

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

}  // namespace org
