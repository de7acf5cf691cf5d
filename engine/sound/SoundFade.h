// The arithmetic of a sound's fades, apart from the thread that runs them.
#pragma once

#include <cstdint>

namespace kuv {

// The volume index a fade has reached after elapsed of duration ms (elapsed <= duration,
// duration > 0): volume x elapsed / duration while fading in, volume minus that while fading
// out, never more than volume; 0 when muted. state is SOUND_FADE_IN or SOUND_FADE_OUT.
uint32_t FadeLevel(uint16_t volume, bool mute, int state, uint32_t elapsed, uint32_t duration);

// Milliseconds between two fade steps: a 256th of the duration, at least 1 ms so that a short
// fade does not spin the processor.
uint32_t FadeStepMs(uint32_t duration);

}  // namespace kuv
