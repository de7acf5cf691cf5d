// The size checks every decoder applies before it reports or writes anything.
#pragma once

#include <cstdint>

#include "decoders/graphic/GrpDec.h"

namespace grpdec {

// Bytes of a decoded picture (width x height x 4) when the size is within the library's limits,
// else 0. Arguments are 64-bit so a caller passes header values unconverted.
inline uint64_t DecodedBytes(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0 || width > kGrpDecMaxSide || height > kGrpDecMaxSide) return 0;
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    return bytes <= kGrpDecMaxPixelBytes ? bytes : 0;
}

// Fills a whole information record for a size already checked by DecodedBytes.
inline void FillInfo(GRPDEC_INFO& info, int64_t width, int64_t height)
{
    info = GRPDEC_INFO{};
    info.height = static_cast<int32_t>(height);
    info.width = static_cast<int32_t>(width);
}

}  // namespace grpdec
