// A virtual X server (Xvfb) of the test's own, and programs started on it for the scope (a window
// manager). Neither needs anything of the host's desktop.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport {

// The program's path in a folder of $PATH; empty when there is none.
std::string FindOnPath(const char* program);

// Xvfb on a display it picks itself (-displayfd), with one screen of the given size
// ("WIDTHxHEIGHTxDEPTH"), for the scope.
class VirtualXServer {
public:
    explicit VirtualXServer(const char* screen = "320x240x24");
    ~VirtualXServer();
    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    bool Installed() const { return m_installed; }
    const std::string& Display() const { return m_display; }   // empty when it did not start

private:
    bool m_installed = false;
    pid_t m_pid = -1;
    std::string m_display;
};

// Runs the program on the display to its end, its output dropped; its wait status, or -1 when
// it could not be started.
int RunOnDisplay(const std::string& program, const std::vector<std::string>& arguments, const std::string& display);

// A program run on a display for the scope, its output dropped; ended with SIGTERM.
class ProgramOnDisplay {
public:
    // program: a path; arguments: argv[1] on.
    ProgramOnDisplay(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& display);
    ~ProgramOnDisplay();
    ProgramOnDisplay(const ProgramOnDisplay&) = delete;
    ProgramOnDisplay& operator=(const ProgramOnDisplay&) = delete;

    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

}  // namespace testsupport
