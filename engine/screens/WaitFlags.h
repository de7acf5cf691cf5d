// The application's wait flags: the interpreter runs only while all are clear. Screens set them
// through their host.
#pragma once

namespace kuv {

enum : int {
    WAIT_CLICK = 0,
    WAIT_RESERVED1 = 1,
    WAIT_GAMEN = 2,
    WAIT_MOVIE = 3,
    WAIT_TIMER = 4,
    WAIT_TEXT = 5,
    WAIT_RESERVED6 = 6,
    WAIT_SOUND = 7,
    WAIT_MESWND = 8,
    WAIT_OBJECT = 9,
    WAIT_COUNT = 10,
};

}  // namespace kuv
