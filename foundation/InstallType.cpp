/*
 * Writes install flags as "0" and "1" characters and tests such text for a "0".
 */
#include "foundation/InstallType.h"

#include <cstring>

namespace org {

std::string FormatInstallTypes(const std::vector<bool>& installed)
{
    std::string text;
    for (bool type : installed) text += type ? '1' : '0';
    return text;
}

bool IsMinimalInstallation(const char* text)
{
    if (text == nullptr || *text == '\0') return false;
    // "10x" has a span of 2 but a length of 3.
    if (std::strspn(text, "01") != std::strlen(text)) return false;
    return std::strchr(text, '0') != nullptr;
}

}  // namespace org
