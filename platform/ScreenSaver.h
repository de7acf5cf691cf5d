// plat::IScreenSaver: keeps the desktop's screen saver (and screen blanking) off while the game
// runs, through org.freedesktop.ScreenSaver Inhibit / UnInhibit on the session bus.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

class IScreenSaver {
public:
    virtual ~IScreenSaver() = default;

    // Asks the desktop to keep the screen saver off until Release. appName and reason are CP932
    // text the desktop may show. True when the desktop granted it, and at once when already
    // inhibited. False, with nothing changed and nothing shown, when there is no session bus or
    // no screen-saver service on it: a game runs the same without.
    virtual bool Inhibit(const char* appName, const char* reason) = 0;
    // Lets the screen saver run again; nothing when not inhibited. Safe to call any number of
    // times.
    virtual void Release() = 0;
    virtual bool IsInhibited() const = 0;
};

}  // namespace plat
