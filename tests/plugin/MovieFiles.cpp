/*
 * Builds an uncompressed movie in memory: a text header, then one prepared frame repeated.
 */
#include "tests/plugin/MovieFiles.h"

namespace plugintest {

std::string SolidY4m(int width, int height, int frames, int fps, YuvColour colour)
{
    std::string out = "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F" +
                      std::to_string(fps) + ":1 Ip A1:1 C420jpeg\n";
    const size_t luma = static_cast<size_t>(width) * height;
    // Each chroma plane is halved both ways: 160x120 gives 19200 luma bytes and 4800 for each
    // chroma plane.
    const size_t chroma = luma / 4;
    std::string frame = "FRAME\n";
    frame.append(luma, static_cast<char>(colour.y));
    frame.append(chroma, static_cast<char>(colour.u));
    frame.append(chroma, static_cast<char>(colour.v));
    for (int i = 0; i < frames; ++i) out += frame;
    return out;
}

}  // namespace plugintest
