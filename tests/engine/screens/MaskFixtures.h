// 8-bit BMP files made in code for the hit-mask tests, with ways to spoil them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace scrtest {

struct MaskBmp {
    int32_t width = 4;
    int32_t height = 2;
    bool topDown = false;
    uint16_t bitCount = 8;
    bool padRows = true;              // rows padded to 4 bytes as a BMP has them
    uint32_t paletteEntries = 256;    // the pixel offset follows the palette
    char signature[2] = {'B', 'M'};
};

inline void PutU16(std::string& s, size_t at, uint32_t v)
{
    s[at] = char(v & 0xff);
    s[at + 1] = char((v >> 8) & 0xff);
}

inline void PutU32(std::string& s, size_t at, uint32_t v)
{
    PutU16(s, at, v & 0xffff);
    PutU16(s, at + 2, v >> 16);
}

// A BMP whose pixel (x, y) (y = 0 the top row) holds index(x, y).
inline std::string MakeMaskBmp(const MaskBmp& m, const std::function<uint8_t(int32_t x, int32_t y)>& index)
{
    const uint32_t stride = m.padRows ? (uint32_t(m.width) + 3) & ~3u : uint32_t(m.width);
    const uint32_t offset = 14 + 40 + 4 * m.paletteEntries;
    std::string bytes(offset, '\0');
    bytes[0] = m.signature[0];
    bytes[1] = m.signature[1];
    PutU32(bytes, 10, offset);
    PutU32(bytes, 14, 40);
    PutU32(bytes, 18, uint32_t(m.width));
    PutU32(bytes, 22, uint32_t(m.topDown ? -m.height : m.height));
    PutU16(bytes, 26, 1);
    PutU16(bytes, 28, m.bitCount);
    for (int32_t stored = 0; stored < m.height; ++stored) {
        const int32_t y = m.topDown ? stored : m.height - 1 - stored;
        std::string row(stride, char(0xEE));   // padding nobody may read as a pixel
        for (int32_t x = 0; x < m.width; ++x) row[size_t(x)] = char(index(x, y));
        bytes += row;
    }
    PutU32(bytes, 2, uint32_t(bytes.size()));
    return bytes;
}

}  // namespace scrtest
