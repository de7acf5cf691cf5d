// EFFECT_HOST: what every transition is given besides its parameters: the window it draws to,
// the time rule's inputs at the moment of the call and the image pool its work image comes from.
#pragma once

#include "engine/effect/EffectScreen.h"
#include "engine/effect/EffectTime.h"

namespace kuv {

class CGrpCtrl;

struct EFFECT_HOST {
    IEffectScreen* screen = nullptr;   // none: every effect fails (nothing to draw to)
    EFFECT_TIME_RULE timeRule;
    CGrpCtrl* pool = nullptr;          // none: g_GrpCtrl
};

}  // namespace kuv
