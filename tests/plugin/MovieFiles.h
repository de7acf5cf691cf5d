// Movie files the plug-in tests write themselves: solid-colour YUV4MPEG2 streams (8-bit 4:2:0,
// which libmpv decodes without any codec library) and broken files.
#pragma once

#include <cstdint>
#include <string>

namespace plugintest {

struct YuvColour {
    uint8_t y, u, v;
};
// BT.601 studio range: (255, 0, 0) and (0, 255, 0); both matrices libmpv might pick for a small
// stream turn them into a channel at or near 255 and the others near 0.
constexpr YuvColour kRed{81, 90, 240};
constexpr YuvColour kGreen{145, 54, 34};

// The stream's bytes: header, then `frames` frames of one colour. width and height even.
std::string SolidY4m(int width, int height, int frames, int fps, YuvColour colour);

}  // namespace plugintest
