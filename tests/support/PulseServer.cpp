/*
 * Runs a sound server as a child with a replaced environment, and counts it as running only once
 * pactl gets an answer from it. SinkInputs serves both as that startup probe and as the stream
 * count for tests. The destructor wakes the server, asks it to end, and kills it if it takes too
 * long. A pid of -1 means there is nothing to signal or reap.
 */
#include "tests/support/PulseServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/VirtualXServer.h"

namespace testsupport {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

PulseServer::PulseServer()
{
    const std::string program = FindOnPath("pulseaudio");
    if (program.empty()) return;
    m_installed = true;
    const fs::path root = m_dir.HostPath();
    const fs::path home = root / "home";
    const fs::path runtime = root / "runtime";
    fs::create_directories(home);
    fs::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    m_socket = (root / "native").string();

    // Everything the child needs is made before fork: it may only exec. Nothing of the caller's
    // session (its sound server, its bus, its display) reaches the server.
    const std::string socketModule = "module-native-protocol-unix socket=" + m_socket + " auth-anonymous=1";
    // These arrays hold pointers into the strings built around them, so those strings must stay
    // alive and unchanged until execve.
    const char* const argv[] = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                "--disable-shm=yes", "-L", "module-null-sink", "-L", socketModule.c_str(), nullptr};
    const std::string homeVariable = "HOME=" + home.string();
    const std::string runtimeVariable = "XDG_RUNTIME_DIR=" + runtime.string();
    const std::string configVariable = "XDG_CONFIG_HOME=" + (home / ".config").string();
    // This list replaces the whole environment, so a variable the server needs must be added here.
    const char* const envp[] = {homeVariable.c_str(), runtimeVariable.c_str(), configVariable.c_str(),
                                "DBUS_SESSION_BUS_ADDRESS=disabled:", "PATH=/usr/bin:/bin", nullptr};
    m_pid = ::fork();
    if (m_pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execve(program.c_str(), const_cast<char* const*>(argv), const_cast<char* const*>(envp));
        ::_exit(127);
    }
    if (m_pid < 0) return;
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < until) {
        // Catches a server that ended at once, for example with 127 after a failed execve. It is
        // reaped here, and -1 keeps the destructor from signalling a reused number.
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        // The file test comes first, so pactl is not started before the socket exists. One query
        // may take about five seconds, so the whole wait can run past ten.
        if (fs::exists(m_socket) && SinkInputs() >= 0) {
            m_running = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

PulseServer::~PulseServer()
{
    // Members are destroyed after this body, so the server is gone before m_dir is.
    if (m_pid <= 0) return;
    // A frozen server would not see SIGTERM until it is woken.
    ::kill(m_pid, SIGCONT);
    ::kill(m_pid, SIGTERM);
    const auto until = Clock::now() + std::chrono::seconds(3);
    // waitpid gives 0 while the child still runs; any other result means it was reaped or cannot
    // be waited for, and the loop ends.
    while (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() >= until) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int PulseServer::SinkInputs() const
{
    const std::string pactl = FindOnPath("pactl");
    // m_socket stays empty when no server program was found.
    if (pactl.empty() || m_socket.empty()) return -1;
    // timeout bounds the wait on a frozen server: after five seconds it ends pactl and exits with
    // 124, so the result is -1.
    const std::string command = "PULSE_SERVER='" + Address() + "' timeout 5 '" + pactl + "' list short sink-inputs 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr) return -1;
    int lines = 0;
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
        if (c == '\n') ++lines;
    return ::pclose(out) == 0 ? lines : -1;
}

void PulseServer::Freeze()
{
    // SIGSTOP cannot be caught or ignored. The socket stays open, so clients can still connect and
    // then get no reply.
    if (m_pid > 0) ::kill(m_pid, SIGSTOP);
}

void PulseServer::Thaw()
{
    if (m_pid > 0) ::kill(m_pid, SIGCONT);
}

}  // namespace testsupport
