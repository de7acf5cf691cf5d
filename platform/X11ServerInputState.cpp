/*
 * Polls an X server for the pressed keys and the left and right mouse buttons over a connection of
 * its own, without handling events. The factory hands out an object only when the connection
 * opened and a root window was found, so Read relies on both.
 */
#include <memory>

#include <xcb/xcb.h>

#include "platform/ServerInputState.h"
#include "platform/XcbConnection.h"

namespace plat {

namespace {

using xcb::Connection;
using xcb::kNoWindow;
using xcb::Reply;

class X11ServerInputState : public IServerInputState {
public:
    explicit X11ServerInputState(const char* display)
        : m_connection(display), m_root(m_connection.IsOpen() ? m_connection.Root() : kNoWindow)
    {
    }

    // False when the display could not be reached or has no such screen.
    bool IsOpen() const { return m_root != kNoWindow; }

    // Fills a local first, so state is unchanged when either reply is missing.
    bool Read(ServerInputState& state) override
    {
        // Both questions go out before either answer is awaited: one round trip per frame.
        xcb_connection_t* c = m_connection.Get();
        const xcb_query_keymap_cookie_t keymapCookie = xcb_query_keymap(c);
        const xcb_query_pointer_cookie_t pointerCookie = xcb_query_pointer(c, m_root);
        Reply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(c, keymapCookie, nullptr));
        Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(c, pointerCookie, nullptr));
        if (!keymap || !pointer) return false;
        ServerInputState read;
        // The keymap holds one bit per keycode, lowest bit first: keycode 38 is bit 6 of byte 4.
        for (size_t code = 0; code < read.keycodes.size(); ++code)
            read.keycodes[code] = ((keymap->keys[code / 8] >> (code % 8)) & 1) != 0;
        // X numbers the middle button 2, so the right one is button 3.
        read.left = (pointer->mask & XCB_BUTTON_MASK_1) != 0;
        read.right = (pointer->mask & XCB_BUTTON_MASK_3) != 0;
        state = read;
        return true;
    }

private:
    // Must stay declared before m_root, whose initialiser uses the connection.
    Connection m_connection;
    xcb_window_t m_root;
};

}  // namespace

std::unique_ptr<IServerInputState> CreateX11ServerInputState(const char* display)
{
    auto state = std::make_unique<X11ServerInputState>(display);
    if (!state->IsOpen()) return nullptr;
    return state;
}

}  // namespace plat
