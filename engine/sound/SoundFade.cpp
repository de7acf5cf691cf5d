/*
 * Stateless integer arithmetic that turns a fade's elapsed time into a volume index.
 */
#include "engine/sound/SoundFade.h"

#include <algorithm>

#include "engine/sound/ISound.h"

namespace kuv {

uint32_t FadeLevel(uint16_t volume, bool mute, int state, uint32_t elapsed, uint32_t duration)
{
    if (mute || duration == 0) return 0;
    // 64-bit so the product cannot wrap; volume 499 at 250 of 1000 ms gives 124, or 375 fading
    // out.
    const uint64_t reached = std::min<uint64_t>(volume, uint64_t{volume} * elapsed / duration);
    return static_cast<uint32_t>(state == SOUND_FADE_OUT ? volume - reached : reached);
}

uint32_t FadeStepMs(uint32_t duration)
{
    return std::max<uint32_t>(1, duration / 256);
}

}  // namespace kuv
