/*
 * Turns a buffer's attenuation into the factor for its samples: -2000 gives 10^-1, or 0.1.
 */
#include "platform/audio/AudioGain.h"

#include <cmath>

namespace plat {

float GainFromAttenuation(int32_t hundredthsDb)
{
    if (hundredthsDb >= kAudioVolumeMax) return 1.0f;
    if (hundredthsDb <= kAudioVolumeMin) return 0.0f;
    // The divisor is a double to keep fractions: -600 gives 10^-0.3, about 0.5.
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

}  // namespace plat
