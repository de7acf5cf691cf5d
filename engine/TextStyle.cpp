/*
 * Supplies the text style used by default, filled in field by field.
 */
#include "engine/TextStyle.h"

#include <cstring>

TEXTSTYLE GetDefaultFont()
{
    static const char kDefaultFace[] = "ＭＳ ゴシック";
    // sizeof includes the terminating zero, so both this check and the copy below cover it.
    static_assert(sizeof kDefaultFace <= kFaceNameSize, "default face name fits the record");

    TEXTSTYLE style;
    style.textSize = 28;
    style.rubySize = 8;
    style.charaSpace = 0;
    style.lineSpace = 2;
    std::memcpy(style.faceName, kDefaultFace, sizeof kDefaultFace);
    style.weight = 400;
    style.color.Set(255, 255, 255);
    style.option = TS_ANTIALIAS | TS_OUTLINE;
    return style;
}
