// plat::ITopLevelWindows: the captions of the desktop's top-level windows, of every program, as
// the display server lists them.
//
// Only an X11 display with a window manager that keeps the common client list
// (_NET_CLIENT_LIST) tells one program of the windows of others. Wayland tells no program of
// other programs' windows, and there is nothing to tell without a display: there is then no list
// at all, which callers must take as "unknown", never as "no such window".
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace plat {

class ITopLevelWindows {
public:
    virtual ~ITopLevelWindows() = default;
    // The captions (UTF-8) of the top-level windows the window manager lists, in its order. False,
    // with captions empty, when the display server gives no such list now.
    virtual bool ListCaptions(std::vector<std::string>& captions) const = 0;
};

// The list of an X11 display (display null: $DISPLAY), asked anew on every call through a
// connection of its own: the root window's _NET_CLIENT_LIST, each client's caption from
// _NET_WM_NAME (UTF-8), else from WM_NAME (Latin-1, or compound text without escapes). A window
// that went away meanwhile, or has no caption in either form, is left out.
std::unique_ptr<ITopLevelWindows> CreateX11TopLevelWindows(const char* display);

}  // namespace plat
