// DrawEffectEx: one entry point for the effects by number.
#include "engine/effect/Effects.h"

namespace kuv {

bool DrawEffectEx(const EFFECT_HOST& host, int effect, const EFFECT_RECORD& record)
{
    switch (effect) {
    case EFFECT_FADEIN: return DrawFadeIn(host, record.fade);
    case EFFECT_FADEOUT: return DrawFadeOut(host, record.fade);
    case EFFECT_OVERLAP: return DrawCrossFade(host, record.crossFade);
    case EFFECT_CUTIN: return DrawCutin(host, record.cutin);
    case EFFECT_BRAIND: return DrawBraind(host, record.blind);
    case EFFECT_VIBRATION: return DrawVibration(host, record.vibration);
    case EFFECT_STRETCH: return DrawStretch(host, record.stretch);
    case EFFECT_GRAYSCALEWIPE: return DrawGrayScaleWipe(host, record.rule);
    case EFFECT_GRAYSCALEFADE: return DrawGrayScaleFade(host, record.rule);
    case EFFECT_GRAYSCALEDELAYFADE: return DrawGrayScaleDelayFade(host, record.delayFade);
    default: return true;   // the mosaics are called directly; unknown numbers draw nothing
    }
}

}  // namespace kuv
