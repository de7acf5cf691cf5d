// The screen transitions. Each draws frame after frame to the host's screen, timed by the effect
// clock, until its (scaled) time is over or the player skips it, and leaves its final picture on
// the screen (the blind leaves that to the caller). Each works on a private
// work image; the caller's images change only where said below.
//
// Results: false when the context cannot be set up (no screen, no work image) or a required
// image is missing; true otherwise, also when skipped. Times follow the effect time rule
// (EffectTime.h) inside each effect: callers pass them unscaled. With a scaled time of 0 the
// fades, the cross-fade, the cut-in, the zoom and the rule effects show their final picture at
// once; the shake, the blind and the mosaics still draw their frames, without waiting.
//
// Pictures of different sizes are handled on the part they have in common.
#pragma once

#include <cstdint>

#include "engine/effect/EffectHost.h"
#include "engine/effect/EffectParams.h"

namespace ver2 {
class CSpriteCtrl;
}

namespace kuv {

// From the colour to the image, half of the pixels (a checkerboard) per frame. The image stays as
// it was; it is shown at the end.
bool DrawFadeIn(const EFFECT_HOST& host, const FADE_PARAM& p);
// From the image to the colour. Afterwards the image's colour bytes hold the colour (alpha kept),
// and it is shown.
bool DrawFadeOut(const EFFECT_HOST& host, const FADE_PARAM& p);
// From one image to the other, half of the rows per frame. Afterwards the from image holds the to
// image's pixels, and the to image is shown. A missing to image is logged.
bool DrawCrossFade(const EFFECT_HOST& host, const CROSSFADE_PARAM& p);
// The moving image slides over the base; not skippable. Afterwards the moving image is drawn into
// the base at the end position (blend mode).
bool DrawCutin(const EFFECT_HOST& host, const CUTIN_PARAM& p);
// The to image opens in stripes. Afterwards the from image holds the to image; the screen is left
// for the caller to repaint.
bool DrawBraind(const EFFECT_HOST& host, const BLIND_PARAM& p);
// The image shakes between two offsets, then is shown in place. A count below 1 draws no shaking
// frame.
bool DrawVibration(const EFFECT_HOST& host, const VIBRATION_PARAM& p);
// A moving source rectangle stretched over the whole picture; not skippable.
bool DrawStretch(const EFFECT_HOST& host, const STRETCH_PARAM& p);
// Rule effects. Afterwards the from image holds the to image's pixels and the to image is shown.
// A rule that is missing or not of the images' size is logged and a cross-fade of the same time
// runs instead.
bool DrawGrayScaleWipe(const EFFECT_HOST& host, const RULE_PARAM& p);
bool DrawGrayScaleFade(const EFFECT_HOST& host, const RULE_PARAM& p);
bool DrawGrayScaleDelayFade(const EFFECT_HOST& host, const DELAYFADE_PARAM& p);
// Mosaics: blocks halve from the first power of two beyond the picture down to 2 (in), or double
// from 2 until one block covers the picture (out); then the image is shown clear.
bool DrawMosaicIn(const EFFECT_HOST& host, const MOSAIC_PARAM& p);
bool DrawMosaicOut(const EFFECT_HOST& host, const MOSAIC_PARAM& p);

// Calls the effect of numbers 0-9 with its member of the record and returns its result; 10 and
// above (and negative numbers) return true and draw nothing. Times are scaled by the effect, not
// here.
bool DrawEffectEx(const EFFECT_HOST& host, int effect, const EFFECT_RECORD& record);

// Runs the controller's first move mode over the background for time ms (no time rule): each
// changed area is redrawn from the background and the controller's entries and shown. A skip
// brings the mode to its end. The mode is stopped at the end. False without background or
// controller.
bool DrawSpriteModes(const EFFECT_HOST& host, int32_t time, IGraphic* background, ver2::CSpriteCtrl* ctrl);

// How many frames a mosaic of a picture of that size draws: 1 + how often (the larger side - 1)
// can be halved while it is above 1 (10 for 800 x 600).
int32_t MosaicFrameCount(int32_t width, int32_t height);

}  // namespace kuv
