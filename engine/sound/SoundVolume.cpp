#include "engine/sound/SoundVolume.h"

#include <array>
#include <cmath>

namespace kuv {

namespace {

std::array<int32_t, kSoundVolumeCount> BuildTable()
{
    std::array<int32_t, kSoundVolumeCount> table{};
    for (int i = 3; i <= 497; ++i) {
        table[static_cast<size_t>(i)] = static_cast<int32_t>(std::trunc(1000.0 * std::log(i / 500.0)));
    }
    // The ends are fixed values: the logarithm has no silence at 0, and the first and last
    // steps keep the values stored settings were made with.
    table[0] = -10000;
    table[1] = -6224;
    table[2] = -5526;
    table[498] = -3;
    table[499] = 0;
    return table;
}

}  // namespace

int32_t SoundAttenuation(int index)
{
    static const std::array<int32_t, kSoundVolumeCount> table = BuildTable();
    if (index < 0) index = 0;
    if (index > kSoundVolumeMax) index = kSoundVolumeMax;
    return table[static_cast<size_t>(index)];
}

}  // namespace kuv
