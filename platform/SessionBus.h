// Whether the desktop's session bus can be reached without starting one.
#pragma once

namespace plat {

// True when the environment names a session bus (DBUS_SESSION_BUS_ADDRESS) or the user's bus
// socket exists ($XDG_RUNTIME_DIR/bus). Without either, a D-Bus client would try to launch a bus
// of its own on each connection, which only costs time on a machine without a session: callers
// then leave D-Bus alone.
bool HasSessionBus();

// While it lives, a process without a session bus names one that fails at once, so that the D-Bus
// clients in the libraries (a global menu, accessibility) do not each try to launch a bus while
// the window comes up; the environment is as before once it ends (for the programs started
// later). With a session bus it changes nothing.
class CNoSessionBusLaunch {
public:
    CNoSessionBusLaunch();
    ~CNoSessionBusLaunch();
    CNoSessionBusLaunch(const CNoSessionBusLaunch&) = delete;
    CNoSessionBusLaunch& operator=(const CNoSessionBusLaunch&) = delete;

    // The address named meanwhile: a transport D-Bus does not know.
    static constexpr const char* kFailingAddress = "disabled:";

private:
    bool m_set = false;
};

}  // namespace plat
