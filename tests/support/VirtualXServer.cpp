/*
 * Starts child processes by fork and exec and ties their lives to objects. The server object reads
 * the display number Xvfb reports through a pipe, and that string is what the other launchers put
 * into DISPLAY. Both destructors end their child through Stop, so programs on a display should be
 * declared after its server to be ended first.
 */
#include "tests/support/VirtualXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace testsupport {

namespace {

void DropOutput()
{
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0) return;
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
}

void Stop(pid_t pid)
{
    // A pid of -1 or 0 would make kill signal many processes instead of one child.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Blocks until the child has exited and reaps it, leaving no zombie.
    waitpid(pid, nullptr, 0);
}

// Starts the program with DISPLAY set to the display; its process id, or -1.
pid_t StartOnDisplay(const std::string& program, const std::vector<std::string>& arguments, const std::string& display)
{
    // Everything the child needs is made before fork: it may only exec.
    std::vector<const char*> argv{program.c_str()};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    const std::string variable = "DISPLAY=" + display;
    std::vector<const char*> envp{variable.c_str()};
    // Drops the inherited DISPLAY, so the child sees just the one placed first.
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::string(*entry).rfind("DISPLAY=", 0) != 0) envp.push_back(*entry);
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        DropOutput();
        execve(program.c_str(), const_cast<char* const*>(argv.data()), const_cast<char* const*>(envp.data()));
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    return pid;
}

}  // namespace

std::string FindOnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "";
    // For "a::b" the ranges are 0-1, an empty one at 2 that is skipped, and 3-4; start then
    // becomes 5, past the size of 4, and the loop ends.
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

VirtualXServer::VirtualXServer(const char* screen)
{
    const std::string program = FindOnPath("Xvfb");
    if (program.empty()) return;
    m_installed = true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // Everything the child needs is made before fork: it may only exec.
    const std::string fd = std::to_string(fds[1]);
    const char* const argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen, nullptr};
    m_pid = fork();
    if (m_pid == 0) {
        // Clears close-on-exec in the child alone, so Xvfb inherits the write end under the number
        // given in its arguments.
        fcntl(fds[1], F_SETFD, 0);
        DropOutput();
        execv(program.c_str(), const_cast<char* const*>(argv));
        _exit(127);
    }
    // Without this close the read below would not see end of file when the server exits early.
    close(fds[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // The 20 seconds apply to each wait, and reading goes on until the newline because the number
    // may arrive in pieces.
    while (m_pid > 0 && number.find('\n') == std::string::npos && poll(&wait, 1, 20000) > 0) {
        char buffer[16];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    // "7\n" becomes ":7"; without a newline the number may be cut short, so the display stays
    // empty.
    if (number.find('\n') != std::string::npos) m_display = ":" + number.substr(0, number.find('\n'));
}

VirtualXServer::~VirtualXServer() { Stop(m_pid); }

int RunOnDisplay(const std::string& program, const std::vector<std::string>& arguments, const std::string& display)
{
    const pid_t pid = StartOnDisplay(program, arguments, display);
    int status = -1;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    // This is the raw waitpid status: a failed exec gives exit code 127, which is 32512 here, not
    // -1.
    return status;
}

ProgramOnDisplay::ProgramOnDisplay(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& display)
    : m_pid(StartOnDisplay(program, arguments, display))
{
}

ProgramOnDisplay::~ProgramOnDisplay() { Stop(m_pid); }

}  // namespace testsupport
