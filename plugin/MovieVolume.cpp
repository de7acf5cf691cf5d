#include "plugin/MovieVolume.h"

#include <algorithm>
#include <cmath>

namespace vidplay {

// Why this curve: the engine hands the movie percent p = music index v (0-499) x 100 / 499. The
// mixer plays music index v at an attenuation of 1000 x ln(v / 500) hundredths of a decibel, a
// linear gain of 10^(ln(v / 500) / 2) = (v / 500)^(ln 10 / 2) ~ (p / 100)^1.1513. libmpv's soft
// volume is cubic: gain = (volume / 100)^3. Equal gains give
//   volume = 100 x (p / 100)^(ln 10 / 6) ~ 100 x (p / 100)^0.38376,
// so 100 stays at unity gain, 50 becomes 76.6 and 1 becomes 17.1; 0 is silence, as index 0 is.
double MpvVolumeFromPercent(int32_t percent)
{
    const int32_t p = std::clamp<int32_t>(percent, 0, 100);
    if (p == 0) return 0.0;
    const double exponent = std::log(10.0) / 6.0;
    return 100.0 * std::pow(p / 100.0, exponent);
}

}  // namespace vidplay
