// The pixel work of one glyph on a 32-bit image (rows of width x 4 bytes: blue, green, red,
// alpha): coverage from grey levels, the black outline, the colour and the drop shadow.
// Every pixel written lies inside the image rectangle; whatever falls outside is dropped, so no
// part of a glyph, its outline or its shadow ever wraps onto a neighbouring row.
#pragma once

#include <cstdint>

#include "foundation/Color3.h"
#include "platform/GlyphSource.h"

namespace kuv {

struct GlyphTarget {
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

struct GlyphPaint {
    COLOR3 color;
    bool antialias = true;   // false: levels below 32 vanish, the others are full
    bool outline = false;    // a black rim one pixel wide
    bool shadow = false;     // a dark copy at (2, 2), or (3, 3) beside an outline
    bool layer = false;      // the target is a transparent text layer (see GlyphBlit.cpp)
};

// Draws the glyph with its bitmap's top-left pixel at (left, top). The bitmap must hold pitch x
// height levels with width <= pitch.
void BlitGlyph(const GlyphTarget& target, const plat::GlyphBitmap& glyph, int64_t left, int64_t top,
               const GlyphPaint& paint);

}  // namespace kuv
