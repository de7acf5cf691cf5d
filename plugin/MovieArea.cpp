/*
 * Clips the movie's rectangle to the picture in game pixels, then has PictureFit map what is left
 * onto the surface.
 */
#include "plugin/MovieArea.h"

#include <algorithm>

#include "platform/qt/PictureFit.h"

namespace vidplay {

bool MovieAreaOnSurface(int32_t x, int32_t y, int32_t width, int32_t height, int32_t pictureW, int32_t pictureH,
                        int32_t surfaceW, int32_t surfaceH, RECT& area)
{
    if (width <= 0 || height <= 0 || pictureW <= 0 || pictureH <= 0 || surfaceW <= 0 || surfaceH <= 0) return false;
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    // Widened before the addition, so x + width cannot overflow. With x = -10, width = 100 and a
    // 640-wide picture, left is 0 and right is 90.
    const int64_t right = std::min<int64_t>(int64_t{x} + width, pictureW);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + height, pictureH);
    if (left >= right || top >= bottom) return false;

    const plat::PictureFit fit(pictureW, pictureH, surfaceW, surfaceH);
    // The clipped edges lie between 0 and the picture's size, so they fit 32 bits again.
    const RECT game{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                    static_cast<int32_t>(bottom)};
    const RECT onSurface = fit.ToSurface(game, 0);
    if (onSurface.left >= onSurface.right || onSurface.top >= onSurface.bottom) return false;
    area = onSurface;
    return true;
}

}  // namespace vidplay
