// A connection of its own to an X server through libxcb, for the platform's X11 readers, and the
// owner of the replies libxcb hands out (freed with free()).
#pragma once

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace plat::xcb {

// XCB_WINDOW_NONE is a bare enumerator; typed, it can stand beside a window in a conditional.
inline constexpr xcb_window_t kNoWindow = XCB_WINDOW_NONE;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Opened on construction (display null: $DISPLAY), closed on destruction, also when opening
// failed.
class Connection {
public:
    explicit Connection(const char* display) : m_connection(xcb_connect(display, &m_screen)) {}
    ~Connection() { xcb_disconnect(m_connection); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsOpen() const { return xcb_connection_has_error(m_connection) == 0; }
    xcb_connection_t* Get() const { return m_connection; }
    // The root window of the display's screen, kNoWindow when the server has no such screen.
    // Only for an open connection.
    xcb_window_t Root() const
    {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screen && it.rem > 0; ++i) xcb_screen_next(&it);
        return it.rem > 0 ? it.data->root : kNoWindow;
    }

private:
    int m_screen = 0;
    xcb_connection_t* m_connection;
};

}  // namespace plat::xcb
