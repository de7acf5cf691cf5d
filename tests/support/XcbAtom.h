// The X atom of a name, for tests that talk to a virtual X server through libxcb.
#pragma once

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace testsupport {

// The atom, made when the server has none of that name; XCB_ATOM_NONE when the server fails.
inline xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}  // namespace testsupport
