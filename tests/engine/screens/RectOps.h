// Rectangles compare and print in test messages.
#pragma once

#include <ostream>

#include "platform/WinCompat.h"

// Equality is edge by edge, so two empty rectangles at different places still differ.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    // Prints edges, not a size: the 8 x 8 square at (16, 0) gives {16,0,24,8}.
    return out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
