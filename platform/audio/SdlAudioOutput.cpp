#include "platform/audio/SdlAudioOutput.h"

#include <SDL.h>

#include "platform/audio/AudioMixer.h"

namespace plat {

namespace {

constexpr int kFramesPerCallback = 1024;
constexpr int kBytesPerFrame = 4;   // 16-bit stereo

}  // namespace

CSdlAudioOutput::~CSdlAudioOutput()
{
    Stop();
}

bool CSdlAudioOutput::Start(CAudioMixer* mixer)
{
    Stop();
    m_error.clear();
    if (mixer == nullptr) {
        m_error = "no mixer";
        return false;
    }
    // SDL's audio brings up its event system, which would take SIGINT and SIGTERM for a quit event
    // nobody reads; the program handles its signals itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_error = SDL_GetError();
        return false;
    }

    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = static_cast<int>(mixer->DeviceRate());
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 2;
    wanted.samples = kFramesPerCallback;
    wanted.callback = &CSdlAudioOutput::Feed;
    wanted.userdata = this;
    m_mixer = mixer;
    // No allowed changes: SDL converts from this layout to the device's own.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        m_error = SDL_GetError();
        m_mixer = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_device = device;
    mixer->SetWakeHook([this] { Wake(); });
    // Runs until the first pass finds nothing playing.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void CSdlAudioOutput::Wake()
{
    // Takes the device's lock, so it waits for a pass that is deciding to pause.
    const uint32_t device = m_device;
    if (device != 0) SDL_PauseAudioDevice(device, 0);
}

bool CSdlAudioOutput::IsResting() const
{
    const uint32_t device = m_device;
    if (device == 0) return false;
    // Under the device's lock: a pass under way finishes (and pauses) first.
    SDL_LockAudioDevice(device);
    const bool paused = SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PAUSED;
    SDL_UnlockAudioDevice(device);
    return paused;
}

void CSdlAudioOutput::Stop()
{
    if (m_device == 0) return;
    m_mixer->SetWakeHook(nullptr);
    // Returns once the audio thread has ended, so the mixer is no longer called.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_mixer = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string CSdlAudioOutput::DriverName() const
{
    const char* name = m_device != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
    return name != nullptr ? name : "";
}

void CSdlAudioOutput::Feed(void* self, uint8_t* stream, int bytes)
{
    auto* output = static_cast<CSdlAudioOutput*>(self);
    // SDL calls this with the device's lock held (a recursive one), so pausing here cannot cross
    // a wake: a buffer started after this pass found nothing playing wakes the device after it.
    if (!output->m_mixer->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(bytes / kBytesPerFrame)))
        SDL_PauseAudioDevice(output->m_device, 1);
}

}  // namespace plat
