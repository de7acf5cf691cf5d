#include "platform/DisplayPath.h"

#include "platform/HostPath.h"
#include "platform/Sjis.h"

namespace plat {

namespace {

std::string WithSlashes(const std::string& text) { return ReplaceSeparators(text, '\\', '/'); }

}  // namespace

std::string PathForDisplay(const char* logical)
{
    if (logical == nullptr) return std::string();
    std::string folder;
    if (GetCurrentFolder(folder) && folder != "\\") {
        const std::string shown = WithSlashes(logical);
        const std::string base = WithSlashes(folder) + "/";
        // Names compare ignoring ASCII case, as the lookup of each component does. The folder
        // itself followed by a separator (an empty name joined to it) shows as that empty name.
        if (shown.size() >= base.size() && CompareNoCaseN(shown.c_str(), base.c_str(), base.size()) == 0)
            return shown.substr(base.size());
        return shown;
    }
    return WithSlashes(logical);
}

}  // namespace plat
