// A PulseAudio server of the test's own: a null sink, reached through a socket in a private
// folder (its home and runtime folder there too), for the scope. It can be frozen (SIGSTOP) as a
// sound server that stops answering; it is always woken and ended at the end of the scope.
#pragma once

#include <string>

#include <sys/types.h>

#include "tests/support/TempDir.h"

namespace testsupport {

class PulseServer {
public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool Installed() const { return m_installed; }
    // The server answers on its socket.
    bool Running() const { return m_running; }
    // What PULSE_SERVER names for the clients: "unix:<socket>".
    std::string Address() const { return "unix:" + m_socket; }
    // Streams playing to the server now; -1 when it cannot be asked (pactl missing or no answer).
    int SinkInputs() const;

    void Freeze();
    void Thaw();

private:
    TempDir m_dir;
    std::string m_socket;
    bool m_installed = false;
    bool m_running = false;
    pid_t m_pid = -1;
};

}  // namespace testsupport
