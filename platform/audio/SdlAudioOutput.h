// The sound card through SDL2's audio subsystem. The device is opened with the mixer's rate,
// 16-bit little-endian stereo, and no format changes allowed: whatever the hardware takes, SDL
// converts to it, so the mixer always produces one fixed layout.
//
// The device is opened and closed on a thread of the output's own, so that neither the start of
// the program nor a sound waits for the sound system: a buffer started before the device is
// ready is heard from its start once it is. While nothing plays the device is paused, and after
// closeAfterMs of that it is closed (SDL's paused device still wakes its thread every period);
// the next sound opens it again. A device that cannot be opened leaves the program silent: every
// sound then ends at once, so nothing waits for one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SdlDeviceCalls.h"

namespace plat {

class CSdlAudioOutput final : public IAudioOutput {
public:
    // How long the device stays paused before it is closed.
    static constexpr uint32_t kCloseAfterMs = 2000;

    CSdlAudioOutput() : CSdlAudioOutput(SdlDeviceCalls()) {}
    // On other device calls (tests), with the given rest before the device is closed.
    explicit CSdlAudioOutput(ISdlDeviceCalls& calls, uint32_t closeAfterMs = kCloseAfterMs)
        : m_calls(calls), m_closeAfterMs(closeAfterMs)
    {
    }
    ~CSdlAudioOutput() override;
    CSdlAudioOutput(const CSdlAudioOutput&) = delete;
    CSdlAudioOutput& operator=(const CSdlAudioOutput&) = delete;

    // Sets the mixer's wake hook and has the output's thread open the default device; SDL's
    // audio thread then calls the mixer about every 23 ms (1024 frames at 44100 Hz) while
    // something plays. False only without a mixer or when the thread cannot be had.
    bool Start(CAudioMixer* mixer) override;
    void Stop() override;

    // Waits until the first attempt to open the device is over; true when it opened.
    bool WaitUntilOpened();
    // Started (the device open, opening, or closed while nothing plays).
    bool IsRunning() const { return m_thread.joinable(); }
    // The device is open (and not closed for rest).
    bool IsOpen() const { return m_device != 0; }
    // Paused, or closed, because nothing plays. Waits for a pass of the device under way.
    bool IsResting() const;
    // The name of SDL's audio driver once the device was opened ("pulseaudio", "alsa", ...).
    std::string DriverName() const;
    // Why the device did not open; empty while it did or has not been tried.
    std::string Error() const;

private:
    static void Feed(void* self, uint8_t* stream, int bytes);
    void Wake();
    void Run();
    bool OpenDevice();
    void CloseDevice();

    ISdlDeviceCalls& m_calls;
    const uint32_t m_closeAfterMs;
    CAudioMixer* m_mixer = nullptr;
    std::thread m_thread;

    // Open and close, and unpausing from outside SDL's audio thread, take this first: a device
    // is never paused while it is being closed.
    mutable std::mutex m_deviceLock;
    std::atomic<uint32_t> m_device{0};   // 0 when closed

    mutable std::mutex m_lock;           // what follows, and the thread's wake-ups
    std::condition_variable m_changed;
    bool m_quit = false;
    bool m_wantOpen = false;
    bool m_resting = false;
    bool m_tried = false;
    bool m_failed = false;
    bool m_sdlStarted = false;
    std::string m_error;
};

}  // namespace plat
