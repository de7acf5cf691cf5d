#include "foundation/PixelRows.h"

#include <cstring>

namespace {

// Sixteen bytes (four pixels) seen as eight 16-bit lanes or four 32-bit pixels. Vector extensions
// of GCC and Clang: SSE2 on x86-64, NEON on ARM, plain code elsewhere.
typedef uint16_t Lanes16 __attribute__((vector_size(16)));
typedef uint32_t Pixels4 __attribute__((vector_size(16)));

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr uint32_t kAlphaMask = 0x000000FFu;
#else
constexpr uint32_t kAlphaMask = 0xFF000000u;
#endif

// from + floor((to - from) * level / 256) equals (from * (256 - level) + to * level) >> 8: both
// terms are non-negative and the sum stays below 65536, so each channel fits a 16-bit lane and
// channels never carry into each other.
void BlendRow(uint8_t* d, const uint8_t* t, const uint8_t* f, size_t width, uint16_t toWeight)
{
    const uint16_t fromWeight = static_cast<uint16_t>(256 - toWeight);
    size_t x = 0;
    for (; x + 4 <= width; x += 4, d += 16, t += 16, f += 16) {
        Lanes16 fv, tv;
        Pixels4 dv;
        std::memcpy(&fv, f, 16);
        std::memcpy(&tv, t, 16);
        std::memcpy(&dv, d, 16);
        // Blue and red sit in one byte of each lane, green and alpha in the other.
        const Lanes16 low = ((fv & 0x00FF) * fromWeight + (tv & 0x00FF) * toWeight) >> 8;
        const Lanes16 high = ((fv >> 8) * fromWeight + (tv >> 8) * toWeight) & 0xFF00;
        Pixels4 out = reinterpret_cast<Pixels4>(low | high);
        out = (out & ~kAlphaMask) | (dv & kAlphaMask);
        std::memcpy(d, &out, 16);
    }
    for (; x < width; ++x, d += 4, t += 4, f += 4) {
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<uint8_t>((f[c] * fromWeight + t[c] * toWeight) >> 8);
    }
}

}  // namespace

bool CopyPixelRows(int32_t width, int32_t rows, void* destination, ptrdiff_t destinationStride,
                   const void* source, ptrdiff_t sourceStride)
{
    if (destination == nullptr || source == nullptr || width <= 0 || rows <= 0)
        return false;
    auto* d = static_cast<uint8_t*>(destination);
    auto* s = static_cast<const uint8_t*>(source);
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
    if (level >= 255)
        return CopyPixelRows(width, rows, destination, destinationStride, to, toStride);

    auto* d = static_cast<uint8_t*>(destination);
    auto* t = static_cast<const uint8_t*>(to);
    auto* f = static_cast<const uint8_t*>(from);
    for (int32_t y = 0; y < rows; ++y) {
        BlendRow(d + y * destinationStride, t + y * toStride, f + y * fromStride,
                 static_cast<size_t>(width), static_cast<uint16_t>(level));
    }
    return true;
}
