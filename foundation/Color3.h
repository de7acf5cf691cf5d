// A colour as three bytes in the order blue, green, red (the order stored in records and saves).
#pragma once

#include <cstdint>

struct COLOR3 {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;

    void Set(uint8_t r, uint8_t g, uint8_t b)
    {
        red = r;
        green = g;
        blue = b;
    }
};

static_assert(sizeof(COLOR3) == 3, "COLOR3 is stored as three bytes");
