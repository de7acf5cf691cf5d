// The sound card through SDL2's audio subsystem. The device is opened with the mixer's rate,
// 16-bit little-endian stereo, and no format changes allowed: whatever the hardware takes, SDL
// converts to it, so the mixer always produces one fixed layout.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace plat {

class CSdlAudioOutput final : public IAudioOutput {
public:
    CSdlAudioOutput() = default;
    ~CSdlAudioOutput() override;
    CSdlAudioOutput(const CSdlAudioOutput&) = delete;
    CSdlAudioOutput& operator=(const CSdlAudioOutput&) = delete;

    // Opens the default device; SDL's audio thread then calls the mixer about every 23 ms
    // (1024 frames at 44100 Hz) while something plays, and the device is paused while nothing
    // does (AudioOutput.h). False, with a reason in Error(), when SDL has no audio.
    bool Start(CAudioMixer* mixer) override;
    void Stop() override;

    bool IsRunning() const { return m_device != 0; }
    // Running, and paused because nothing plays. Waits for a pass of the device under way.
    bool IsResting() const;
    // The name of SDL's audio driver while running ("pulseaudio", "alsa", "dummy", ...).
    std::string DriverName() const;
    const std::string& Error() const { return m_error; }

private:
    static void Feed(void* self, uint8_t* stream, int bytes);
    void Wake();

    std::atomic<uint32_t> m_device{0};   // SDL_AudioDeviceID, 0 when closed
    CAudioMixer* m_mixer = nullptr;
    std::string m_error;
};

}  // namespace plat
