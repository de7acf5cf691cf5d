/*
 * Grows a rectangle to cover others or cuts it down to a common area, changing it in place, with
 * all four zero standing for empty.
 */
#include "foundation/Rect.h"

#include <algorithm>

namespace org {

void CRect::SetRect(int32_t l, int32_t t, int32_t r, int32_t b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
}

void CRect::GetRect(RECT* out) const
{
    if (out != nullptr) *out = ToRECT();
}

void CRect::Union(const RECT& other)
{
    Union(CRect(other));
}

void CRect::Union(const CRect& other)
{
    if (IsZero()) {
        SetRect(other.left, other.top, other.right, other.bottom);
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

// The result is true for empty, not for a hit. {0,0,10,10} with {10,0,20,10} becomes {10,0,10,10}
// and gives false although it has no width; with {11,0,20,10} it becomes all zero and gives true.
bool CRect::Intersect(const CRect* other)
{
    if (other == nullptr) return false;
    const bool disjoint = other->right < left || other->bottom < top || right < other->left ||
                          bottom < other->top;
    if (disjoint) {
        SetRect(0, 0, 0, 0);
    } else {
        SetRect(std::max(left, other->left), std::max(top, other->top), std::min(right, other->right),
                std::min(bottom, other->bottom));
    }
    return IsZero();
}

}  // namespace org
