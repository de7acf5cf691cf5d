#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

#include "platform/ServerInputState.h"

namespace plat {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

class X11ServerInputState : public IServerInputState {
public:
    X11ServerInputState(xcb_connection_t* connection, xcb_window_t root) : m_connection(connection), m_root(root) {}
    ~X11ServerInputState() override { xcb_disconnect(m_connection); }
    X11ServerInputState(const X11ServerInputState&) = delete;
    X11ServerInputState& operator=(const X11ServerInputState&) = delete;

    bool Read(ServerInputState& state) override
    {
        // Both questions go out before either answer is awaited: one round trip per frame.
        const xcb_query_keymap_cookie_t keymapCookie = xcb_query_keymap(m_connection);
        const xcb_query_pointer_cookie_t pointerCookie = xcb_query_pointer(m_connection, m_root);
        Reply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(m_connection, keymapCookie, nullptr));
        Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(m_connection, pointerCookie, nullptr));
        if (!keymap || !pointer) return false;
        ServerInputState read;
        for (size_t code = 0; code < read.keycodes.size(); ++code)
            read.keycodes[code] = ((keymap->keys[code / 8] >> (code % 8)) & 1) != 0;
        read.left = (pointer->mask & XCB_BUTTON_MASK_1) != 0;
        read.right = (pointer->mask & XCB_BUTTON_MASK_3) != 0;
        state = read;
        return true;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

}  // namespace

std::unique_ptr<IServerInputState> CreateX11ServerInputState(const char* display)
{
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display, &screen);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && it.rem > 0; ++i) xcb_screen_next(&it);
    if (it.rem <= 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<X11ServerInputState>(connection, it.data->root);
}

}  // namespace plat
