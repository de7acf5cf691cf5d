// The player's 0-100 volume as libmpv's "volume" property.
#pragma once

#include <cstdint>

namespace vidplay {

// libmpv's volume (0-100) that makes a movie at `percent` as loud as the game's music at the
// same settings. Percent outside 0-100 counts as the nearest end.
double MpvVolumeFromPercent(int32_t percent);

}  // namespace vidplay
