/*
 * Starts programs that outlive the call and finds out whether one is running from a given folder.
 * Both functions first turn logical names into host paths and return false when that fails.
 * Starting goes through posix_spawn, with a detached thread left behind to collect the exit
 * status; the search walks the numeric entries of /proc and compares the target of each exe link
 * with the folder's real path.
 */
#include "platform/Process.h"

#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/HostPath.h"

extern char** environ;

namespace plat {

bool StartDetachedProcess(const char* logicalProgram, const std::vector<std::string>& arguments,
                          const char* logicalWorkingFolder)
{
    std::string program;
    if (logicalProgram == nullptr || !ResolvePath(logicalProgram, program)) return false;
    std::string folder;
    const bool hasFolder = logicalWorkingFolder != nullptr && logicalWorkingFolder[0] != '\0';
    if (hasFolder && !ResolvePath(logicalWorkingFolder, folder)) return false;

    std::vector<std::string> texts;
    texts.push_back(program);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of texts, so they are taken only once texts is complete:
    // a later push_back could move the strings and leave argv dangling.
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    bool ready = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID) == 0;
    if (ready && hasFolder) ready = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()) == 0;
    pid_t pid = -1;
    // glibc reports a failed exec (and a failed chdir) as the result of posix_spawn.
    const bool started = ready && posix_spawn(&pid, program.c_str(), &actions, &attributes,
                                              argv.data(), environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return false;
    // pid is captured by value because the thread outlives this call; waitpid is repeated when a
    // signal interrupts it.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool IsProgramRunningFrom(const char* logicalFolder)
{
    std::string host;
    if (logicalFolder == nullptr || !ResolvePath(logicalFolder, host)) return false;
    // The kernel names a process's program by its real path.
    char real[PATH_MAX];
    if (realpath(host.c_str(), real) == nullptr) return false;
    // The closing slash keeps "/opt/game" from matching a program in "/opt/game2".
    const std::string prefix = std::string(real) + "/";
    DIR* processes = opendir("/proc");
    if (processes == nullptr) return false;
    bool running = false;
    while (!running) {
        const dirent* entry = readdir(processes);
        if (entry == nullptr) break;
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        const std::string link = std::string("/proc/") + entry->d_name + "/exe";
        char program[PATH_MAX];
        // Processes of others cannot be read, and need not be: the folder is the user's own.
        const ssize_t length = readlink(link.c_str(), program, sizeof program - 1);
        if (length <= 0) continue;
        // readlink adds no terminating zero, so the length bounds the text. Only the start is
        // compared, so the " (deleted)" that Linux appends for a removed program does no harm.
        running = std::string(program, static_cast<size_t>(length)).compare(0, prefix.size(), prefix) == 0;
    }
    closedir(processes);
    return running;
}

}  // namespace plat
