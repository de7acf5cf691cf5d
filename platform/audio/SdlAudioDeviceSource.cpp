/*
 * Asks SDL for its version and device names, holding the shared lock from the start of SDL's audio
 * part to its end.
 */
#include "platform/audio/SdlAudioDeviceSource.h"

#include <SDL.h>

#include "platform/audio/SdlAudioSubsystem.h"


namespace plat {

std::string CSdlAudioDeviceSource::LibraryVersion()
{
    SDL_version version;
    SDL_GetVersion(&version);
    return "SDL " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch);
}

std::vector<std::string> CSdlAudioDeviceSource::OutputDevices()
{
    std::vector<std::string> names;
    std::lock_guard<std::mutex> subsystem(SdlAudioSubsystemLock());
    // SDL counts its starts, so a running output is not stopped by the Quit below.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return names;
    // -1 when SDL cannot list the devices; the loop then does not run.
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        if (name == nullptr) continue;
        // The name is SDL's memory, converted before the Quit below can free it.
        names.push_back(SystemTextToCp932(name));
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

}  // namespace plat
