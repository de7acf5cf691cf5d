// SDL starts and stops its audio part with a plain count: the output's thread and the device
// list start and stop it under this one lock.
#pragma once

#include <mutex>

namespace plat {

std::mutex& SdlAudioSubsystemLock();

}  // namespace plat
