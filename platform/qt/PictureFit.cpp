/*
 * Computes the largest centred rectangle of the picture's aspect in the constructor, then converts
 * points and rectangles with that result. Points round down to the pixel that contains them;
 * rectangles round their low edges down and their high edges up, so partly covered pixels are
 * included. Products are taken in 64 bits or in double before the division.
 */
#include "platform/qt/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// C++ division truncates toward zero, which would be wrong left of or above the picture: -7 / 2
// gives -3, corrected here to -4.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

int32_t Clamp32(int64_t v, int64_t lo, int64_t hi) { return static_cast<int32_t>(std::clamp(v, lo, hi)); }

}  // namespace

PictureFit::PictureFit(int32_t pictureW, int32_t pictureH, int32_t surfaceW, int32_t surfaceH)
    : m_pictureW(std::max(pictureW, 1)), m_pictureH(std::max(pictureH, 1))
{
    const int64_t sw = std::max(surfaceW, 1), sh = std::max(surfaceH, 1);
    // Compare the aspects without division: the width limits when sw/pw <= sh/ph.
    if (sw * m_pictureH <= sh * m_pictureW) {
        m_width = static_cast<int32_t>(sw);
        m_height = static_cast<int32_t>(std::max<int64_t>(1, (sw * m_pictureH + m_pictureW / 2) / m_pictureW));
    } else {
        // For 640 x 480 on 1920 x 1080 the height limits: height 1080, width (1080 * 640 + 240) /
        // 480 = 1440, left 240, top 0. Adding half the divisor rounds to nearest, and the minimum
        // of 1 keeps a very thin picture from vanishing.
        m_height = static_cast<int32_t>(sh);
        m_width = static_cast<int32_t>(std::max<int64_t>(1, (sh * m_pictureW + m_pictureH / 2) / m_pictureH));
    }
    m_left = static_cast<int32_t>((sw - m_width) / 2);
    m_top = static_cast<int32_t>((sh - m_height) / 2);
}

POINT PictureFit::ToGame(double surfaceX, double surfaceY, bool clampToPicture) const
{
    // A default-constructed fit has no size to divide by; positions then map to the origin.
    if (m_width <= 0 || m_height <= 0) return POINT{0, 0};
    double gx = std::floor((surfaceX - m_left) * m_pictureW / m_width);
    double gy = std::floor((surfaceY - m_top) * m_pictureH / m_height);
    // Far-off positions (a drag far outside the window) must not overflow the conversion.
    gx = std::clamp(gx, -1e9, 1e9);
    gy = std::clamp(gy, -1e9, 1e9);
    if (clampToPicture) {
        gx = std::clamp(gx, 0.0, static_cast<double>(m_pictureW - 1));
        gy = std::clamp(gy, 0.0, static_cast<double>(m_pictureH - 1));
    }
    return POINT{static_cast<int32_t>(gx), static_cast<int32_t>(gy)};
}

RECT PictureFit::ToSurface(const RECT& game, int32_t margin) const
{
    // The margin is added before clipping, so it cannot reach onto the black bars.
    const int64_t left = m_left + FloorDiv(int64_t{game.left} * m_width, m_pictureW) - margin;
    const int64_t top = m_top + FloorDiv(int64_t{game.top} * m_height, m_pictureH) - margin;
    const int64_t right = m_left + CeilDiv(int64_t{game.right} * m_width, m_pictureW) + margin;
    const int64_t bottom = m_top + CeilDiv(int64_t{game.bottom} * m_height, m_pictureH) + margin;
    return RECT{Clamp32(left, m_left, m_left + m_width), Clamp32(top, m_top, m_top + m_height),
                Clamp32(right, m_left, m_left + m_width), Clamp32(bottom, m_top, m_top + m_height)};
}

RECT PictureFit::ToGameRect(const RECT& surface) const
{
    const int64_t left = FloorDiv((int64_t{surface.left} - m_left) * m_pictureW, m_width);
    const int64_t top = FloorDiv((int64_t{surface.top} - m_top) * m_pictureH, m_height);
    const int64_t right = CeilDiv((int64_t{surface.right} - m_left) * m_pictureW, m_width);
    const int64_t bottom = CeilDiv((int64_t{surface.bottom} - m_top) * m_pictureH, m_height);
    return RECT{Clamp32(left, 0, m_pictureW), Clamp32(top, 0, m_pictureH), Clamp32(right, 0, m_pictureW),
                Clamp32(bottom, 0, m_pictureH)};
}

}  // namespace plat
