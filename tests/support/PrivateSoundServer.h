// A PulseAudio server of the test's own, with a null sink, on a socket in a folder of the test:
// nothing of the host's sound is used or changed. It can be frozen (SIGSTOP), as a sound server
// that stops answering.
#pragma once

#include <string>

#include <sys/types.h>

namespace testsupport {

class PrivateSoundServer {
public:
    // folder: an empty folder of the test, for the socket, the server's home and its log.
    explicit PrivateSoundServer(const std::string& folder);
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    bool Installed() const { return m_installed; }
    // Started and taking connections (waits up to ten seconds for that).
    bool Ready() const { return m_ready; }
    // For PULSE_SERVER.
    std::string Address() const { return "unix:" + m_socket; }
    // Streams that play on the server now (asked with pactl); -1 when it cannot be asked.
    int PlayingStreams() const;

    void Freeze();
    void Thaw();

private:
    std::string m_folder;
    std::string m_socket;
    bool m_installed = false;
    bool m_ready = false;
    bool m_frozen = false;
    pid_t m_pid = -1;
};

}  // namespace testsupport
