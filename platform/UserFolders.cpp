#include "platform/UserFolders.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

#include "platform/HostPath.h"
#include "platform/Sjis.h"

namespace plat {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool GetUserConfigFolder(std::string& logical)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string host;
    if (config != nullptr && config[0] == '/') {
        host = config;
    } else {
        // A relative XDG_CONFIG_HOME is to be ignored, as the rules say.
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return false;
        host = home;
        if (host.back() != '/') host += '/';
        host += ".config";
    }
    return ToLogicalPath(host, logical);
}

bool MakeFolders(const char* logical)
{
    if (logical == nullptr || logical[0] == '\0') return false;
    // Each prefix that ends before a separator names one folder on the way; double-byte
    // characters are stepped over whole, so a trail byte 0x5C is never taken for a separator.
    std::string prefix;
    for (const char* p = logical; *p != '\0';) {
        const char* next = NextChar(p);
        if (IsSeparator(*p) && !prefix.empty() && !IsSeparator(prefix.back())) {
            std::string host;
            if (!ResolvePath(prefix.c_str(), host, true)) return false;
            if (mkdir(host.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
        prefix.append(p, static_cast<size_t>(next - p));
        p = next;
    }
    std::string host;
    if (!ResolvePath(prefix.c_str(), host, true)) return false;
    if (mkdir(host.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return FolderExists(logical);
}

}  // namespace plat
