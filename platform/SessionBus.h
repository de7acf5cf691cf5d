// Whether the desktop's session bus can be reached without starting one.
#pragma once

namespace plat {

// True when the environment names a session bus (DBUS_SESSION_BUS_ADDRESS) or the user's bus
// socket exists ($XDG_RUNTIME_DIR/bus). Without either, a D-Bus client would try to launch a bus
// of its own on each connection, which only costs time on a machine without a session: callers
// then leave D-Bus alone.
bool HasSessionBus();

}  // namespace plat
