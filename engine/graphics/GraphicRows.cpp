#include "engine/graphics/GraphicRows.h"

namespace kuv {

namespace {

// Four (or eight) pixels as 16-bit lanes or 32-bit pixels: GCC/Clang vector extensions, which
// become SSE2 on x86-64 and NEON on ARM. The lane arithmetic assumes little-endian pixels; other
// hosts take the plain per-pixel loops.
typedef uint16_t Lanes16 __attribute__((vector_size(16)));
typedef int16_t SignedLanes16 __attribute__((vector_size(16)));
typedef uint32_t Pixels4 __attribute__((vector_size(16)));

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool kVectorRows = false;
#else
constexpr bool kVectorRows = true;
#endif

// d + floor((t - d) * w / 256) for one channel; the shift of a negative product rounds down
// (GCC and Clang shift signed values arithmetically).
uint8_t Toward(int d, int t, int w)
{
    return static_cast<uint8_t>(d + (((t - d) * w) >> 8));
}

// The whole groups of pixels of a row that fit a vector of the given lane types, blended as
// DrawBlendRow says; returns how many pixels were done. Always inlined, so it takes the
// instruction set of the function it is inlined into.
template <typename U16, typename S16, typename U32, bool kWithOpacity>
inline __attribute__((always_inline)) int32_t BlendGroups(uint8_t* d, const uint8_t* s, int32_t width,
                                                          uint32_t opacity)
{
    constexpr int32_t kGroup = static_cast<int32_t>(sizeof(U32) / 4);
    const U16 scale = U16{} + static_cast<uint16_t>(opacity);
    int32_t x = 0;
    for (; x + kGroup <= width; x += kGroup, d += sizeof(U32), s += sizeof(U32)) {
        U32 dv, sv;
        std::memcpy(&dv, d, sizeof dv);
        std::memcpy(&sv, s, sizeof sv);
        // The pixel's weight in both of its 16-bit lanes. a = 0 needs no test: weight 0 gives
        // back d exactly. 255 x 255 still fits a lane.
        const U32 alpha = sv >> 24;
        U16 w = reinterpret_cast<U16>(alpha | (alpha << 16));
        if (kWithOpacity) w = (w * scale) >> 8;
        const U16 dl = reinterpret_cast<U16>(dv);
        const U16 sl = reinterpret_cast<U16>(sv);
        // Blue and red sit in the low byte of the lanes, green and alpha in the high byte. Each
        // channel is d * 256 + (s - d) * w: the true value lies in 0..65280, so lane arithmetic
        // modulo 65536 gives it exactly even where (s - d) * w alone wraps.
        const U16 low = ((dl << 8) + ((sl & 0x00FF) - (dl & 0x00FF)) * w) >> 8;
        const U16 high = ((dl & 0xFF00) + ((sl >> 8) - (dl >> 8)) * w) & 0xFF00;
        const U32 mixed = (reinterpret_cast<U32>(low | high) & kPixelColorMask) | (dv & kPixelAlphaMask);
        // Weights fit 15 bits, so a signed lane compare does.
        const U32 full = reinterpret_cast<U32>(reinterpret_cast<S16>(w) > 253);
        const U32 out = mixed ^ ((mixed ^ (sv | kPixelAlphaMask)) & full);
        std::memcpy(d, &out, sizeof out);
    }
    return x;
}

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels at a time where the processor has AVX2; the library itself is built for the
// baseline instruction set.
typedef uint16_t Lanes16x2 __attribute__((vector_size(32)));
typedef int16_t SignedLanes16x2 __attribute__((vector_size(32)));
typedef uint32_t Pixels8 __attribute__((vector_size(32)));

template <bool kWithOpacity>
__attribute__((target("avx2"))) int32_t BlendGroupsAvx2(uint8_t* d, const uint8_t* s, int32_t width, uint32_t opacity)
{
    return BlendGroups<Lanes16x2, SignedLanes16x2, Pixels8, kWithOpacity>(d, s, width, opacity);
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

template <bool kWithOpacity>
void BlendRow(uint8_t* d, const uint8_t* s, int32_t width, uint32_t opacity)
{
    int32_t x = 0;
    if (kVectorRows) {
#if defined(__x86_64__) || defined(__i386__)
        if (HasAvx2()) x = BlendGroupsAvx2<kWithOpacity>(d, s, width, opacity);
#endif
        x += BlendGroups<Lanes16, SignedLanes16, Pixels4, kWithOpacity>(d + size_t(x) * 4, s + size_t(x) * 4,
                                                                          width - x, opacity);
        d += size_t(x) * 4;
        s += size_t(x) * 4;
    }
    for (; x < width; ++x, d += 4, s += 4) {
        uint32_t a = s[3];
        if (kWithOpacity) a = (a * opacity) >> 8;
        if (a == 0) continue;
        if (a >= 254) {
            StorePixel(d, LoadPixel(s) | kPixelAlphaMask);
            continue;
        }
        const int w = static_cast<int>(a);
        d[0] = Toward(d[0], s[0], w);
        d[1] = Toward(d[1], s[1], w);
        d[2] = Toward(d[2], s[2], w);
    }
}

}  // namespace

namespace {

// Keeps the destination's bytes selected by keep and takes the rest from the source.
void MergeRow(uint8_t* d, const uint8_t* s, int32_t width, uint32_t keep)
{
    int32_t x = 0;
    if (kVectorRows) {
        const Pixels4 keepv = {keep, keep, keep, keep};
        for (; x + 4 <= width; x += 4, d += 16, s += 16) {
            Pixels4 dv, sv;
            std::memcpy(&dv, d, 16);
            std::memcpy(&sv, s, 16);
            dv = (dv & keepv) | (sv & ~keepv);
            std::memcpy(d, &dv, 16);
        }
    }
    for (; x < width; ++x, d += 4, s += 4) StorePixel(d, (LoadPixel(d) & keep) | (LoadPixel(s) & ~keep));
}

}  // namespace

void DrawColorRow(uint8_t* d, const uint8_t* s, int32_t width)
{
    MergeRow(d, s, width, kPixelAlphaMask);
}

void DrawAlphaRow(uint8_t* d, const uint8_t* s, int32_t width)
{
    MergeRow(d, s, width, kPixelColorMask);
}

void DrawBlendRow(uint8_t* d, const uint8_t* s, int32_t width, uint8_t opacity)
{
    // Full opacity skips the scaling of every weight.
    if (opacity == 255) BlendRow<false>(d, s, width, opacity);
    else BlendRow<true>(d, s, width, opacity);
}

void TintRow(uint8_t* d, int32_t width, uint8_t r, uint8_t g, uint8_t b, int level)
{
    for (int32_t x = 0; x < width; ++x, d += 4) {
        d[0] = Toward(d[0], b, level);
        d[1] = Toward(d[1], g, level);
        d[2] = Toward(d[2], r, level);
    }
}

}  // namespace kuv
