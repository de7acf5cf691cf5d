// The Kuv program started as a process of its own in a copy of the assembled sample game, and
// the waits on it that the program's tests share.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

namespace testsupport {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Waits up to `limit` for the child to end; its wait status, or -1 when it is still running.
inline int WaitFor(pid_t pid, std::chrono::milliseconds limit)
{
    const auto until = Clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0 || Clock::now() >= until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

inline bool IsEmptyFolder(const fs::path& folder)
{
    std::error_code error;
    return fs::is_empty(folder, error) || error;
}

// A copy of the sample game, started as the program in a folder of its own.
struct ProgramRun {
    testsupport::TempDir dir;
    fs::path game = fs::path(dir.HostPath()) / "game";
    fs::path config = fs::path(dir.HostPath()) / "config";
    fs::path runtime = fs::path(dir.HostPath()) / "runtime";
    std::string display;   // an X display to show the window on; Qt's offscreen platform when empty
    std::string soundServer;   // a PulseAudio server to play on (PULSE_SERVER); SDL's dummy driver when empty
    pid_t pid = -1;

    ProgramRun()
    {
        fs::copy(KUV_SAMPLE_GAME_DIR, game, fs::copy_options::recursive);
        fs::remove(game / "config.inf");
        fs::create_directories(config);
        fs::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
    }
    ~ProgramRun()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    void Start()
    {
        pid = ::fork();
        if (pid == 0) {
            if (::chdir(game.c_str()) != 0) ::_exit(126);
            ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            if (display.empty()) {
                ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            } else {
                ::setenv("QT_QPA_PLATFORM", "xcb", 1);
                ::setenv("DISPLAY", display.c_str(), 1);
            }
            if (soundServer.empty()) {
                ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            } else {
                ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
                ::setenv("PULSE_SERVER", soundServer.c_str(), 1);
            }
            ::execl(KUV_PROGRAM_PATH, KUV_PROGRAM_PATH, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    // Sends the signal and waits up to limit (five seconds) for the end; the wait status, or -1
    // when the program had to be killed.
    int SignalAndWait(int signal, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        fs::remove(game / "config.inf");   // whatever was written at start goes
        return StopAndWait(signal, limit);
    }

    // The same, keeping the settings the earlier starts wrote.
    int StopAndWait(int signal, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        if (::kill(pid, signal) != 0) return -1;
        const int status = WaitFor(pid, limit);
        if (status != -1) pid = -1;
        return status;
    }
};

}  // namespace testsupport
