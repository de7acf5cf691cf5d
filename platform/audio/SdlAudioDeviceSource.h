// The sound output devices for the system information report, as SDL lists them.
#pragma once

#include "platform/SystemProbe.h"

namespace plat {

class CSdlAudioDeviceSource : public IAudioDeviceSource {
public:
    // "SDL " and the version of the SDL library the program runs on.
    std::string LibraryVersion() override;
    // The names (CP932) of SDL's output devices. SDL's audio part is started for the question
    // when it is not running yet, and stopped again; empty when it cannot start.
    std::vector<std::string> OutputDevices() override;
};

}  // namespace plat
