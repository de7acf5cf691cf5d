// Row kernels of the image object's blits and tints. Each works on width 32-bit pixels (bytes
// blue, green, red, alpha) of one row: no clipping, no per-pixel calls. The caller guarantees
// that both rows hold width pixels and that a source row is either the destination row itself or
// does not overlap it.
#pragma once

#include <cstdint>
#include <cstring>

namespace kuv {

// A pixel's bytes seen as one 32-bit value, whatever the host's byte order.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr uint32_t kPixelAlphaMask = 0x000000FFu;
#else
constexpr uint32_t kPixelAlphaMask = 0xFF000000u;
#endif
constexpr uint32_t kPixelColorMask = ~kPixelAlphaMask;

inline uint32_t LoadPixel(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void StorePixel(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

inline uint32_t MakePixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    const uint8_t bytes[4] = {b, g, r, a};
    return LoadPixel(bytes);
}

// Draw mode 1: blue, green and red from s; d keeps its alpha.
void DrawColorRow(uint8_t* d, const uint8_t* s, int32_t width);
// Draw mode 2: alpha from s; d keeps its colour.
void DrawAlphaRow(uint8_t* d, const uint8_t* s, int32_t width);
// Draw mode 3. a = source alpha, times opacity / 256 (rounded down) when opacity is below 255.
// a = 0 leaves the pixel; a >= 254 copies blue, green, red and sets alpha 255; otherwise each
// colour channel becomes d + floor((s - d) * a / 256) and alpha stays.
void DrawBlendRow(uint8_t* d, const uint8_t* s, int32_t width, uint8_t opacity);
// Each colour channel c toward its target t: c + floor((t - c) * level / 256); alpha stays.
void TintRow(uint8_t* d, int32_t width, uint8_t r, uint8_t g, uint8_t b, int level);

}  // namespace kuv
