// The pixel work of one transition frame, on plain pixel memory. Every function works on the
// part that all its pictures (and the rule) have in common - the smallest width and height - and
// touches nothing outside it, so pictures of different or odd sizes are safe. Pixels are four
// bytes blue, green, red, alpha.
#pragma once

#include <cstdint>

#include "engine/effect/EffectParams.h"
#include "engine/graphics/Graphic.h"
#include "platform/WinCompat.h"

namespace kuv {

// Pixel memory of one picture.
struct PIXEL_VIEW {
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;   // bytes from one row to the next
};

PIXEL_VIEW ViewOf(const IGraphic* image);

// One frame of a colour fade: a channel of value i becomes (base[c] + i x scale) / 255, base
// indexed blue, green, red; base + 255 x scale never passes 255 x 255.
struct FADE_STEP {
    uint16_t base[3] = {};
    uint16_t scale = 0;
};
// Fade out at progress p (0-255): (c x p + i x (255 - p)) / 255.
FADE_STEP FadeOutStep(int32_t p, uint8_t r, uint8_t g, uint8_t b);
// Fade in at progress u (0-255): (c x (255 - u) + i x u) / 255, which never passes 255.
FADE_STEP FadeInStep(int32_t u, uint8_t r, uint8_t g, uint8_t b);

// The same steps written out as per-channel tables, indexed blue, green, red.
using FADE_TABLES = uint8_t[3][256];
void MakeFadeOutTables(int32_t p, uint8_t r, uint8_t g, uint8_t b, FADE_TABLES& tables);
void MakeFadeInTables(int32_t u, uint8_t r, uint8_t g, uint8_t b, FADE_TABLES& tables);

// Rewrites half of the pixels, those whose (x + y) mod 2 is parity: blue, green and red of the
// destination = the step applied to the source; the destination alpha stays.
void FadeCheckerFrame(const PIXEL_VIEW& dst, const PIXEL_VIEW& src, const FADE_STEP& step, int parity);

// Blends every second row, starting at row firstRow (0 or 1), from toward to by level (as
// BlendPixelRows: 0 gives from and 255 gives to, all four bytes).
void CrossFadeRows(const PIXEL_VIEW& dst, const PIXEL_VIEW& from, const PIXEL_VIEW& to, int32_t level,
                   int32_t firstRow);

// Rule wipe at u (0-255): each pixel (all four bytes) is to where w' < u, else from, w' being
// 256 - w without reverse and w with it.
void RuleWipeFrame(const PIXEL_VIEW& dst, const PIXEL_VIEW& from, const PIXEL_VIEW& to, const EFFECT_RULE& rule,
                   bool reverse, int32_t u);
// Rule fade at s (-256 to 255): D = w' + s held to 0-255 (w' = w without reverse, 256 - w with
// it); each byte (all four) = (to x D + from x (255 - D)) >> 8.
void RuleFadeFrame(const PIXEL_VIEW& dst, const PIXEL_VIEW& from, const PIXEL_VIEW& to, const EFFECT_RULE& rule,
                   bool reverse, int32_t s);
// Delayed rule fade at elapsed ms: d = elapsed - w' x timePerLevel (w' as for the wipe); d < 0
// gives from, d >= fadeTime gives to, otherwise level = min(255, d x 255 / fadeTime) and colour =
// (to x level + from x (255 - level)) >> 8. Alpha 0 everywhere.
void RuleDelayFadeFrame(const PIXEL_VIEW& dst, const PIXEL_VIEW& from, const PIXEL_VIEW& to,
                        const EFFECT_RULE& rule, bool reverse, int64_t elapsed, int64_t timePerLevel,
                        int64_t fadeTime);

// Mosaic of block size g (at least 1): g x g blocks from the top-left, each filled with the
// source pixel at (min(block x + g / 2, width - 1), min(block y + g / 2, height - 1)); blocks at
// the right and bottom edges are cut off.
void MosaicFrame(const PIXEL_VIEW& dst, const PIXEL_VIEW& src, int32_t g);

// Stretches the source rectangle (which may reach outside the source; its pixels are held to the
// source's edges) over the whole destination, nearest pixel. A reversed rectangle mirrors.
void StretchFrame(const PIXEL_VIEW& dst, const PIXEL_VIEW& src, const RECT& source);

}  // namespace kuv
