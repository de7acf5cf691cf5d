// TEXTSTYLE: how an image draws text. The player's font settings and every screen start from
// GetDefaultFont().
#pragma once

#include <cstdint>

#include "foundation/Color3.h"

enum : uint32_t {
    TS_ITALIC = 0x01,
    TS_UNDERLINE = 0x02,
    TS_STRIKEOUT = 0x04,
    TS_ANTIALIAS = 0x08,
    TS_SHADOW = 0x10,
    TS_OUTLINE = 0x20,
};

// The face name holds at most 32 bytes plus its terminator.
constexpr int kFaceNameSize = 33;

struct TEXTSTYLE {
    int32_t textSize = 0;       // text height in pixels; a half-width cell is half of it
    int32_t rubySize = 0;       // height of ruby readings
    int32_t charaSpace = 0;     // pixels added to every half-width cell
    int32_t lineSpace = 0;      // pixels added between lines
    char faceName[kFaceNameSize] = {};
    int32_t weight = 0;         // 400 normal, 700 bold
    COLOR3 color;
    uint32_t option = 0;        // TS_* bits
};

// The default style: 28, 8, 0, 2, "ＭＳ ゴシック", 400, white, anti-alias + outline. Each call
// returns a fresh value, so no caller can change another's defaults.
TEXTSTYLE GetDefaultFont();
