// The sound volume scale: an index 0-499 mapped to buffer attenuation in hundredths of a decibel
// through a fixed 500-entry table (0 is silence, 499 full level).
#pragma once

#include <cstdint>

namespace kuv {

constexpr int kSoundVolumeCount = 500;
constexpr int kSoundVolumeMax = kSoundVolumeCount - 1;

// Entry i (3 <= i <= 497) is 1000 x ln(i / 500) truncated toward zero; 0 -> -10000, 1 -> -6224,
// 2 -> -5526, 498 -> -3, 499 -> 0. An index outside the table counts as the nearest end.
int32_t SoundAttenuation(int index);

}  // namespace kuv
