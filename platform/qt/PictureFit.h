// Where the game picture sits on a surface that may be larger than the picture (full screen):
// scaled as large as fits with its aspect kept, centred, the rest black bars. Maps pointer
// positions back to game coordinates and game rectangles forward to surface rectangles.
#pragma once

#include <cstdint>

#include "platform/WinCompat.h"

namespace plat {

class PictureFit {
public:
    PictureFit() = default;
    // A picture of pictureW x pictureH shown on a surface of surfaceW x surfaceH.
    PictureFit(int32_t pictureW, int32_t pictureH, int32_t surfaceW, int32_t surfaceH);

    // The picture's rectangle on the surface.
    int32_t Left() const { return m_left; }
    int32_t Top() const { return m_top; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // True when the picture is shown pixel for pixel (no scaling).
    bool IsUnscaled() const { return m_width == m_pictureW && m_height == m_pictureH; }

    // The game pixel under a surface position (fractions of a surface pixel allowed).
    // clampToPicture: positions on the black bars count as the nearest edge pixel of the picture.
    // Without it the mapping goes on linearly past the edges (negative or beyond the picture).
    POINT ToGame(double surfaceX, double surfaceY, bool clampToPicture) const;

    // The surface pixels that show the game rectangle, rounded outwards and widened by `margin`
    // pixels (smooth scaling spreads each game pixel into its neighbours), clipped to the picture.
    RECT ToSurface(const RECT& game, int32_t margin) const;

    // The game pixels that a surface rectangle shows, rounded outwards, clipped to the picture.
    RECT ToGameRect(const RECT& surface) const;

private:
    int32_t m_pictureW = 0, m_pictureH = 0;
    int32_t m_left = 0, m_top = 0, m_width = 0, m_height = 0;
};

}  // namespace plat
