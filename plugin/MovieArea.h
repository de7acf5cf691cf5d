// Where the movie's widget goes on the game surface.
#pragma once

#include <cstdint>

#include "platform/WinCompat.h"

namespace vidplay {

// The surface rectangle that shows the game rectangle (x, y, width, height) of a picture of
// pictureW x pictureH drawn on a surface of surfaceW x surfaceH (scaled to fit with its aspect
// kept, as the game surface draws it). Only the part inside the picture counts. False when
// nothing of it is inside (empty or negative sizes, off the picture) or the sizes are not
// positive; `area` is then left as it was. All arithmetic is 64-bit.
bool MovieAreaOnSurface(int32_t x, int32_t y, int32_t width, int32_t height, int32_t pictureW, int32_t pictureH,
                        int32_t surfaceW, int32_t surfaceH, RECT& area);

}  // namespace vidplay
