// The row kernels under every whole-screen pixel loop: blends, draws, tints and the rule
// transitions. Each works on width 32-bit pixels (bytes blue, green, red, alpha) of one row and
// does no clipping. A destination row is either the same row as a source or does not overlap it.
//
// The kernels are built twice from one source: for the baseline instruction set (SSE2 on
// x86-64, plain vector code elsewhere), the portable path, and for AVX2. The AVX2 path is taken
// when the processor has it, unless the environment sets KUV_PIXEL_PATH=portable when the
// kernels are first used. Both paths give the same bytes.
#pragma once

#include <cstdint>

namespace org {

struct PIXEL_KERNELS {
    // Colour of d = f + floor((t - f) x level / 256) per channel; the alpha byte of d stays.
    // level 0-256.
    void (*blendRow)(uint8_t* d, const uint8_t* t, const uint8_t* f, int32_t width, uint32_t level);
    // Colour of d moves toward the colour of pixel: c + floor((p - c) x level / 256); alpha stays.
    void (*tintRow)(uint8_t* d, int32_t width, uint32_t pixel, uint32_t level);
    // d = (d & keep) | (s & ~keep), keep being a mask of one pixel.
    void (*mergeRow)(uint8_t* d, const uint8_t* s, int32_t width, uint32_t keep);
    // a = alpha of s, times opacity / 256 (rounded down) when opacity is below 255. a = 0 leaves
    // d; a >= 254 copies the colour of s and sets alpha 255; otherwise the colour of d moves
    // toward s by a / 256 as in blendRow and alpha stays.
    void (*alphaBlendRow)(uint8_t* d, const uint8_t* s, int32_t width, uint32_t opacity);
    // A glyph's row painted onto d, from one byte per pixel: the coverage, the rim's alpha (null
    // without a rim) and the coverage whose shadow falls on the pixel (null without a shadow),
    // applied in that order. Rim: where covered, or where the rim's alpha r is more than the
    // pixel's, the pixel becomes black with alpha r. Shadow s: where alpha < s / 2, on a layer
    // black with alpha s / 2; elsewhere c - ceil(c x s / 256) per colour channel and alpha +
    // (s - alpha) x s / 256. Colour of coverage a > 0: on a layer, a clear pixel takes alpha a
    // and any other the colour x a / 256 and alpha 255; elsewhere every channel, alpha too,
    // moves toward the colour (alpha toward a) by a / 256 as in blendRow. color is a pixel whose
    // alpha is ignored.
    void (*glyphRow)(uint8_t* d, int32_t width, const uint8_t* coverage, const uint8_t* rim, const uint8_t* shadow,
                     uint32_t color, bool layer);
    // The pixels x of the row with x % 2 == first: each colour channel v of s becomes
    // (base[channel] + v x scale) / 255 in d, base indexed blue, green, red, with
    // base + 255 x scale at most 65025; d keeps its alpha, and its other pixels.
    void (*fadeCheckerRow)(uint8_t* d, const uint8_t* s, int32_t width, int32_t first, const uint16_t* base,
                           uint32_t scale);
    // d = t (all four bytes) where (w ^ flip) > threshold, else f. One rule byte per pixel.
    void (*ruleWipeRow)(uint8_t* d, const uint8_t* t, const uint8_t* f, const uint8_t* w, int32_t width,
                        uint32_t flip, int32_t threshold);
    // D = (reverse ? 256 - w : w) + shift held to 0-255; each byte of d (all four) =
    // (t x D + f x (255 - D)) >> 8.
    void (*ruleFadeRow)(uint8_t* d, const uint8_t* t, const uint8_t* f, const uint8_t* w, int32_t width,
                        bool reverse, int32_t shift);
    // weights[w] holds tw in its low and fw in its high 16 bits, tw + fw <= 256; each colour byte
    // of d = (t x tw + f x fw) >> 8 and the alpha byte of d is 0.
    void (*ruleMixRow)(uint8_t* d, const uint8_t* t, const uint8_t* f, const uint8_t* w, int32_t width,
                       const uint32_t* weights);
};

enum class PixelPath { Portable, Avx2 };

// The kernels of the path in use.
const PIXEL_KERNELS& PixelKernels();

PixelPath GetPixelPath();
// False when this processor (or this build) cannot run the path.
bool HasPixelPath(PixelPath path);
// Switches every later call to the path, so that tests and benchmarks can run both in one
// process; false, and nothing changes, when the path cannot run here. Not for use while other
// threads draw.
bool SetPixelPath(PixelPath path);
const char* PixelPathName(PixelPath path);

}  // namespace org
