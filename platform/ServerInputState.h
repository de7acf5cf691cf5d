// plat::IServerInputState: the keyboard and pointer buttons as the display server holds them
// now, asked anew on every call. Only X11 can tell a program this; elsewhere there is none.
#pragma once

#include <bitset>
#include <memory>

namespace plat {

struct ServerInputState {
    std::bitset<256> keycodes;   // by the server's key code (QKeyEvent::nativeScanCode on X11)
    bool left = false;
    bool right = false;
};

class IServerInputState {
public:
    virtual ~IServerInputState() = default;
    // False, with state untouched, when the server did not answer.
    virtual bool Read(ServerInputState& state) = 0;
};

// The state of an X11 display (display null: $DISPLAY), through a connection of its own; null
// when there is no such display.
std::unique_ptr<IServerInputState> CreateX11ServerInputState(const char* display);

}  // namespace plat
