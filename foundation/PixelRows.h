// Row operations on 32-bit pixels (bytes blue, green, red, alpha) that the transitions run over
// the whole screen once per frame. They work on raw rows: no clipping, no per-pixel calls.
// Strides are in bytes and may be larger than the row (or negative, to walk a bottom-up image);
// the caller guarantees that every row it names lies inside its image.
//
// Global namespace, like the drawing code that calls them.
#pragma once

#include <cstddef>
#include <cstdint>

// Copies, for each of rows rows, width pixels from source to destination, then steps both by
// their strides. False (nothing written) when a pointer is null or width or rows is not positive.
// Destination and source may be the same rows.
bool CopyPixelRows(int32_t width, int32_t rows, void* destination, ptrdiff_t destinationStride,
                   const void* source, ptrdiff_t sourceStride);

// Blends from towards to by level/256 into destination:
//   level 0 (or less):    destination = from, all four bytes;
//   level 255 (or more):  destination = to, all four bytes;
//   other levels:         blue, green, red = from + floor((to - from) * level / 256), the alpha
//                         byte of the destination stays as it was.
// Level 254 does not reach the to image; only 255 does. False when a pointer is null or width or
// rows is not positive. The destination may be the same image as to or from (not a shifted part
// of one).
bool BlendPixelRows(int32_t width, int32_t rows, void* destination, ptrdiff_t destinationStride,
                    const void* to, ptrdiff_t toStride, const void* from, ptrdiff_t fromStride,
                    int level);
