/*
 * Copies or blends rows of 4-byte pixels, checking arguments once and then stepping each image by
 * its own stride. BlendPixelRows hands the two end levels to CopyPixelRows and leaves the levels
 * between to the blendRow kernel of the pixel path in use.
 */
#include "foundation/PixelRows.h"

#include <cstring>

#include "foundation/PixelKernels.h"

// Rows are copied in order from the first. Within one image, a copy shifted one row down would
// read rows it had already overwritten.
bool CopyPixelRows(int32_t width, int32_t rows, void* destination, ptrdiff_t destinationStride,
                   const void* source, ptrdiff_t sourceStride)
{
    if (destination == nullptr || source == nullptr || width <= 0 || rows <= 0)
        return false;
    auto* d = static_cast<uint8_t*>(destination);
    auto* s = static_cast<const uint8_t*>(source);
    // Widened before multiplying, so a large width does not overflow 32 bits.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // memmove: copying an image onto itself is allowed.
    for (int32_t y = 0; y < rows; ++y)
        std::memmove(d + y * destinationStride, s + y * sourceStride, rowBytes);
    return true;
}

bool BlendPixelRows(int32_t width, int32_t rows, void* destination, ptrdiff_t destinationStride,
                    const void* to, ptrdiff_t toStride, const void* from, ptrdiff_t fromStride,
                    int level)
{
    if (destination == nullptr || to == nullptr || from == nullptr || width <= 0 || rows <= 0)
        return false;
    if (level <= 0)
        return CopyPixelRows(width, rows, destination, destinationStride, from, fromStride);
    // The kernel divides by 256, so at 255 it would stop short: from 0 to 255 gives 255 * 255 /
    // 256 = 254. Copying reaches the exact image, alpha included.
    if (level >= 255)
        return CopyPixelRows(width, rows, destination, destinationStride, to, toStride);

    auto* d = static_cast<uint8_t*>(destination);
    auto* t = static_cast<const uint8_t*>(to);
    auto* f = static_cast<const uint8_t*>(from);
    const auto blendRow = org::PixelKernels().blendRow;
    for (int32_t y = 0; y < rows; ++y)
        blendRow(d + y * destinationStride, t + y * toStride, f + y * fromStride, width, static_cast<uint32_t>(level));
    return true;
}
