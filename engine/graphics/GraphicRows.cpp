/*
 * Hands each row to the pixel kernels; the mask given to mergeRow marks the bytes the destination
 * keeps, not those it takes.
 */
#include "engine/graphics/GraphicRows.h"

#include "foundation/PixelKernels.h"

namespace kuv {

void DrawColorRow(uint8_t* d, const uint8_t* s, int32_t width)
{
    org::PixelKernels().mergeRow(d, s, width, kPixelAlphaMask);
}

void DrawAlphaRow(uint8_t* d, const uint8_t* s, int32_t width)
{
    org::PixelKernels().mergeRow(d, s, width, kPixelColorMask);
}

void DrawBlendRow(uint8_t* d, const uint8_t* s, int32_t width, uint8_t opacity)
{
    org::PixelKernels().alphaBlendRow(d, s, width, opacity);
}

void TintRow(uint8_t* d, int32_t width, uint8_t r, uint8_t g, uint8_t b, int level)
{
    // A negative level would wrap to a huge unsigned value here.
    org::PixelKernels().tintRow(d, width, MakePixel(r, g, b, 0), static_cast<uint32_t>(level));
}

}  // namespace kuv
