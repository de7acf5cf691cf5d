#include "platform/DisplayPath.h"

#include <cstring>

#include "platform/HostPath.h"
#include "platform/Sjis.h"

namespace plat {

namespace {

// '\' to '/', character by character: 0x5C is also the trail byte of characters such as "ソ".
std::string WithSlashes(const char* text)
{
    std::string result;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length;) {
        const size_t size = CharSize(text, i, length);
        if (size == 1 && text[i] == '\\')
            result += '/';
        else
            result.append(text + i, size);
        i += size;
    }
    return result;
}

}  // namespace

std::string PathForDisplay(const char* logical)
{
    if (logical == nullptr) return std::string();
    std::string folder;
    if (GetCurrentFolder(folder) && folder != "\\") {
        const std::string shown = WithSlashes(logical);
        const std::string base = WithSlashes(folder.c_str()) + "/";
        // Names compare ignoring ASCII case, as the lookup of each component does.
        if (shown.size() > base.size() && CompareNoCaseN(shown.c_str(), base.c_str(), base.size()) == 0)
            return shown.substr(base.size());
        return shown;
    }
    return WithSlashes(logical);
}

}  // namespace plat
