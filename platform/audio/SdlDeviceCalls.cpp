#include "platform/audio/SdlDeviceCalls.h"

#include <SDL.h>

#include <mutex>

#include "platform/audio/SdlAudioSubsystem.h"

namespace plat {

namespace {

class CSdlDeviceCalls final : public ISdlDeviceCalls {
public:
    bool Init(std::string& error) override
    {
        std::lock_guard<std::mutex> subsystem(SdlAudioSubsystemLock());
        // SDL's audio brings up its event system, which would take SIGINT and SIGTERM for a quit
        // event nobody reads; the program handles its signals itself.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
        error = SDL_GetError();
        return false;
    }

    void Quit() override
    {
        std::lock_guard<std::mutex> subsystem(SdlAudioSubsystemLock());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    uint32_t Open(uint32_t rate, int frames, Callback callback, void* userdata, std::string& error) override
    {
        SDL_AudioSpec wanted;
        SDL_zero(wanted);
        wanted.freq = static_cast<int>(rate);
        wanted.format = AUDIO_S16LSB;
        wanted.channels = 2;
        wanted.samples = static_cast<Uint16>(frames);
        wanted.callback = callback;
        wanted.userdata = userdata;
        // No allowed changes: SDL converts from this layout to the device's own.
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device == 0) error = SDL_GetError();
        return device;
    }

    // SDL takes the device's lock (a recursive one, held around each callback) for both.
    void Pause(uint32_t device, bool pause) override { SDL_PauseAudioDevice(device, pause ? 1 : 0); }

    bool IsPaused(uint32_t device) override
    {
        SDL_LockAudioDevice(device);
        const bool paused = SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PAUSED;
        SDL_UnlockAudioDevice(device);
        return paused;
    }

    // SDL disables a device it lost and feeds its callback on at the same pace, into nothing.
    bool IsLost(uint32_t device) override { return SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED; }

    // Returns once SDL's audio thread for the device has ended.
    void Close(uint32_t device) override { SDL_CloseAudioDevice(device); }

    std::string DriverName() override
    {
        const char* name = SDL_GetCurrentAudioDriver();
        return name != nullptr ? name : "";
    }

    void EndThread() override { SDL_TLSCleanup(); }
};

}  // namespace

ISdlDeviceCalls& SdlDeviceCalls()
{
    static CSdlDeviceCalls calls;
    return calls;
}

}  // namespace plat
