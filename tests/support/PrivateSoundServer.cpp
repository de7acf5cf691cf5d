/*
 * Starts a sound server as a child process, waits until its socket takes connections, and kills
 * and reaps it at the end. Streams are counted by running pactl against that socket and counting
 * output lines. m_pid is above 0 only while there is a child to signal; every signal is guarded by
 * that, since kill with -1 would go to every process the test may signal.
 */
#include "tests/support/PrivateSoundServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/VirtualXServer.h"

namespace testsupport {

namespace {

bool Connects(const std::string& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating zero, so a path exactly as long as sun_path is
    // refused too.
    if (socketPath.size() >= sizeof(address.sun_path)) {
        ::close(fd);
        return false;
    }
    // copy writes no terminator; the zero-initialised address supplies it.
    socketPath.copy(address.sun_path, socketPath.size());
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

PrivateSoundServer::PrivateSoundServer(const std::string& folder)
    : m_folder(folder), m_socket(folder + "/pulse.sock")
{
    const std::string program = FindOnPath("pulseaudio");
    m_installed = !program.empty();
    if (!m_installed) return;
    const std::string home = folder + "/home";
    const std::string runtime = folder + "/runtime";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(runtime);
    // The XDG convention wants a runtime folder that only its owner can enter.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::string sink = "module-null-sink sink_name=kuv_test_null";
    // auth-anonymous=1 lets clients connect without the server's cookie, which lies in the private
    // home.
    const std::string protocol = "module-native-protocol-unix auth-anonymous=1 socket=" + m_socket;
    const std::string log = folder + "/server.log";
    m_pid = ::fork();
    if (m_pid == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // If the log cannot be opened, the server keeps writing to the test's own output.
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("DISPLAY");
        // -n: no default configuration, only the two modules; the server stays when idle.
        ::execl(program.c_str(), program.c_str(), "-n", "--daemonize=no", "--exit-idle-time=-1",
                "--use-pid-file=no", "--log-target=stderr", "-L", sink.c_str(), "-L", protocol.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (m_pid < 0) return;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The connection is tried before the clock is checked, so m_ready holds the result of the last
    // attempt.
    while (!(m_ready = Connects(m_socket)) && std::chrono::steady_clock::now() < limit) {
        // Notices a server that ended early, such as the 127 exit after a failed exec, without
        // waiting out the ten seconds. The child is reaped here, so its number is dropped and
        // cannot be signalled later.
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

PrivateSoundServer::~PrivateSoundServer()
{
    // SIGKILL also ends a stopped process, so a frozen server needs no Thaw first; the blocking
    // waitpid then leaves no zombie.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ::kill(m_pid, SIGCONT);
    ::waitpid(m_pid, nullptr, 0);
}

int PrivateSoundServer::PlayingStreams() const
{
    // A frozen server would keep pactl waiting, so it is not asked at all.
    if (!m_ready || m_frozen) return -1;
    const std::string pactl = FindOnPath("pactl");
    if (pactl.empty()) return -1;
    const std::string command = "PULSE_SERVER='" + Address() + "' '" + pactl + "' list short sink-inputs 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    int lines = 0;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c == '\n') ++lines;
    }
    // A failed pactl gives -1 instead of 0, so that no answer is not mistaken for no streams.
    return ::pclose(pipe) == 0 ? lines : -1;
}

void PrivateSoundServer::Freeze()
{
    // The flag changes only when the signal was sent, because PlayingStreams relies on it.
    if (m_pid > 0 && ::kill(m_pid, SIGSTOP) == 0) m_frozen = true;
}

void PrivateSoundServer::Thaw()
{
    if (m_pid > 0 && ::kill(m_pid, SIGCONT) == 0) m_frozen = false;
}

}  // namespace testsupport
