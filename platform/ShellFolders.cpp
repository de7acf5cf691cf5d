/*
 * Finds the applications and desktop folders as host paths, from the environment and the user-dirs
 * file, and turns them into logical names only as the last step. Paths taken from outside lose
 * their trailing '/' as they come in, so later code can append "/name" and compare folders as
 * plain text. The desktop lookup needs the home folder first, since both the user-dirs file and
 * its value may refer to it.
 */
#include "platform/ShellFolders.h"

#include <cstdlib>
#include <fstream>

#include "platform/HostPath.h"

namespace plat {

namespace {

// A HOME of "/home/u//" gives "/home/u"; "/" keeps its one character. On failure home is left as
// it was.
bool GetHome(std::string& home)
{
    const char* value = std::getenv("HOME");
    if (value == nullptr || value[0] != '/') return false;
    home = value;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return true;
}

// An absolute folder from the environment, without trailing '/'; false when unset or relative.
bool AbsoluteFromEnv(const char* name, std::string& folder)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return false;
    folder = value;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return true;
}

// Converts into a local, so logical keeps its old value when the conversion fails or yields an
// empty text.
bool ToLogical(const std::string& host, std::string& logical)
{
    std::string result;
    if (host.empty() || !ToLogicalPath(host, result) || result.empty()) return false;
    logical = result;
    return true;
}

// The value of XDG_DESKTOP_DIR in the user-dirs file, expanded; false when the file or the line
// is missing or the value has another form.
bool ReadUserDirsDesktop(const std::string& home, std::string& folder)
{
    std::string config;
    if (!AbsoluteFromEnv("XDG_CONFIG_HOME", config)) config = home + "/.config";
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(file, line)) {
        const std::string key = "XDG_DESKTOP_DIR=";
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // getline removes only '\n'; a '\r' or blank left at the end would hide the closing quote.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
            value.pop_back();
        }
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return false;
        value = value.substr(1, value.size() - 2);
        // The test of value[5] keeps "$HOMEX/a" from being expanded; it then fails below, as it
        // starts with no '/'.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            value = home + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            return false;
        }
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        folder = value;
        return true;
    }
    return false;
}

}  // namespace

bool GetApplicationsFolder(std::string& logical)
{
    std::string data;
    if (!AbsoluteFromEnv("XDG_DATA_HOME", data)) {
        std::string home;
        if (!GetHome(home)) return false;
        data = home + "/.local/share";
    }
    return ToLogical((data == "/" ? "" : data) + "/applications", logical);
}

bool GetDesktopFolder(std::string& logical)
{
    std::string home;
    if (!GetHome(home)) return false;
    std::string folder;
    if (!ReadUserDirsDesktop(home, folder)) folder = home + "/Desktop";
    // Plain comparison is enough: a value of "$HOME/" has lost its '/' by now and equals home too.
    if (folder == home) return false;
    return ToLogical(folder, logical);
}

}  // namespace plat
