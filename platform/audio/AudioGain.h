// Buffer volume as attenuation in hundredths of a decibel, the unit the engine's volume table uses.
#pragma once

#include <cstdint>

namespace plat {

constexpr int32_t kAudioVolumeMax = 0;        // full level
constexpr int32_t kAudioVolumeMin = -10000;   // silence

// The linear factor for an attenuation: 10^(hundredthsDb / 2000). Values above 0 count as 0;
// kAudioVolumeMin and below give exactly 0 (silence, as the engine expects of -10000).
float GainFromAttenuation(int32_t hundredthsDb);

}  // namespace plat
