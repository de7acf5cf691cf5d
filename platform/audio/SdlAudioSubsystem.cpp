#include "platform/audio/SdlAudioSubsystem.h"

namespace plat {

std::mutex& SdlAudioSubsystemLock()
{
    // Built at the first call, even when threads race to it.
    static std::mutex lock;
    return lock;
}

}  // namespace plat
