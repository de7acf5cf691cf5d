#include "platform/SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {

namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";

}  // namespace

bool HasSessionBus()
{
    const char* address = std::getenv(kAddressVariable);
    if (address != nullptr && *address != '\0') return std::strcmp(address, CNoSessionBusLaunch::kFailingAddress) != 0;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat info {};
    return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

CNoSessionBusLaunch::CNoSessionBusLaunch()
{
    if (HasSessionBus()) return;
    // An empty address counts as none, so there is nothing to put back but its absence.
    m_set = setenv(kAddressVariable, kFailingAddress, 1) == 0;
}

CNoSessionBusLaunch::~CNoSessionBusLaunch()
{
    if (m_set) unsetenv(kAddressVariable);
}

}  // namespace plat
