// The transition effects' numbers and their parameter records.
//
// Each effect takes one typed record. Callers that build a record word by word (the application's
// parameter blocks, script commands) fill it through the word setters below, which know at which
// word of an effect's block each field stands; images and rule bytes are pointers and have their
// own setters.
//
// Times are milliseconds as the caller means them: each effect scales them itself by the effect
// time rule (EffectTime.h), so callers pass them unscaled.
#pragma once

#include <cstdint>

#include "engine/graphics/Graphic.h"
#include "platform/WinCompat.h"

namespace kuv {

enum : int {
    EFFECT_FADEIN = 0,
    EFFECT_FADEOUT = 1,
    EFFECT_OVERLAP = 2,
    EFFECT_CUTIN = 3,
    EFFECT_BRAIND = 4,
    EFFECT_VIBRATION = 5,
    EFFECT_STRETCH = 6,
    EFFECT_GRAYSCALEWIPE = 7,
    EFFECT_GRAYSCALEFADE = 8,
    EFFECT_GRAYSCALEDELAYFADE = 9,
    EFFECT_MOSAICIN = 10,
    EFFECT_MOSAICOUT = 11,
};

// A grey rule: one byte per pixel (1-255), rows top to bottom without gaps. Used only when its
// size is the size of the effect's images.
struct EFFECT_RULE {
    const uint8_t* bytes = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

// 0 fade in from a colour, 1 fade out to a colour.
struct FADE_PARAM {
    int32_t time = 0;
    IGraphic* image = nullptr;
    uint8_t r = 0, g = 0, b = 0;
};

// 2 cross-fade.
struct CROSSFADE_PARAM {
    int32_t time = 0;
    IGraphic* from = nullptr;
    IGraphic* to = nullptr;
};

// 3 cut-in: the moving image slides over the base image from (x0, y0) to (x1, y1).
struct CUTIN_PARAM {
    int32_t time = 0;
    IGraphic* base = nullptr;
    IGraphic* moving = nullptr;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// 4 blind: stripes of stripeSize pixels open one after another, stripeDelay apart, each over
// stripeTime. Direction bit 0: bands of rows (else columns); (direction / 2) mod 4: the mode.
struct BLIND_PARAM {
    int32_t stripeTime = 0;
    IGraphic* from = nullptr;
    IGraphic* to = nullptr;
    int32_t stripeSize = 0;
    int32_t stripeDelay = 0;
    int32_t direction = 0;
};

// 5 shake: 2 x count frames alternating between the offsets (x2, y2) and (x1, y1).
struct VIBRATION_PARAM {
    int32_t time = 0;
    IGraphic* image = nullptr;
    int32_t count = 0;
    int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// 6 zoom: the source rectangle moves from start to end, stretched over the whole picture, or over
// an area of width x height from the window's corner when both are given (a picture larger than
// the window, such as the zoom view's double-size one).
struct STRETCH_PARAM {
    int32_t time = 0;
    RECT start{0, 0, 0, 0};
    RECT end{0, 0, 0, 0};
    IGraphic* image = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

// 7 rule wipe and 8 rule fade. Reverse 0 changes the brightest rule pixels first.
struct RULE_PARAM {
    int32_t time = 0;
    IGraphic* from = nullptr;
    IGraphic* to = nullptr;
    EFFECT_RULE rule;
    int32_t reverse = 0;
};

// 9 delayed rule fade: a pixel starts to fade timePerLevel x its rule level after the start and
// takes fadeTime to finish.
struct DELAYFADE_PARAM {
    IGraphic* from = nullptr;
    IGraphic* to = nullptr;
    EFFECT_RULE rule;
    int32_t reverse = 0;
    int32_t timePerLevel = 0;
    int32_t fadeTime = 0;
};

// 10 mosaic in and 11 mosaic out.
struct MOSAIC_PARAM {
    int32_t time = 0;
    IGraphic* image = nullptr;
};

// One record for every effect; the effect number says which member is read (fade for 0 and 1,
// rule for 7 and 8).
struct EFFECT_RECORD {
    FADE_PARAM fade;
    CROSSFADE_PARAM crossFade;
    CUTIN_PARAM cutin;
    BLIND_PARAM blind;
    VIBRATION_PARAM vibration;
    STRETCH_PARAM stretch;
    RULE_PARAM rule;
    DELAYFADE_PARAM delayFade;
    MOSAIC_PARAM mosaic;
};

// Word setters, by the word's place in the effect's parameter block:
//   0, 1  fade:       0 time, 1 image, 2 colour (bytes red, green, blue from the low end)
//   2     cross-fade: 0 time, 1 from, 2 to
//   3     cut-in:     0 time, 1 base, 2 moving, 3 x0, 4 y0, 5 x1, 6 y1
//   4     blind:      0 stripe time, 1 from, 2 to, 3 stripe size, 4 stripe delay, 5 direction
//   5     shake:      0 time, 1 image, 2 count, 3 x1, 4 x2, 5 y1, 6 y2
//   6     zoom:       0 time, 1-4 start {left, top, right, bottom}, 5-8 end, 9 image
//   7, 8  rule:       0 time, 1 from, 2 to, 3 rule, 4 reverse (8: its low byte)
//   9     delayed:    0 from, 1 to, 2 rule, 3 reverse, 4 time per level, 5 fade time
//   10,11 mosaic:     0 time, 1 image
// Each returns false (and changes nothing) when the word does not exist for the effect or holds
// another kind of value.
bool SetEffectWord(EFFECT_RECORD& record, int effect, int word, int32_t value);
bool SetEffectImage(EFFECT_RECORD& record, int effect, int word, IGraphic* image);
bool SetEffectRule(EFFECT_RECORD& record, int effect, int word, const EFFECT_RULE& rule);

}  // namespace kuv
