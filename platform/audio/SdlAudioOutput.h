// The sound card through SDL2's audio subsystem. The device is opened with the mixer's rate,
// 16-bit little-endian stereo, and no format changes allowed: whatever the hardware takes, SDL
// converts to it, so the mixer always produces one fixed layout.
//
// The device is opened and closed on a thread of the output's own, so that neither the start of
// the program nor a sound waits for the sound system: a buffer started before the device is
// ready is heard from its start once it is. While nothing plays the device is paused, and after
// closeAfterMs of that it is closed (SDL's paused device still wakes its thread every period);
// the next sound opens it again. A device that cannot be opened at the start leaves the program
// silent: every sound then ends at once, so nothing waits for one. One that does not open again
// later (the sound server restarted, the device unplugged) ends the sounds that waited for it,
// and the next sound tries again. A device that goes away while open is noticed by the next
// sound that starts, which has it closed and a new one opened.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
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

    // Where a device that does not open again is written (the reason SDL gives); called on the
    // output's thread. The first attempt's failure is told by WaitUntilOpened and Error instead.
    void SetFailureLog(std::function<void(const std::string& reason)> log);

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
    // Why the device did not open at the last attempt; empty while it is open or has not been
    // tried.
    std::string Error() const;

private:
    static void Feed(void* self, uint8_t* stream, int bytes);
    void Wake();
    void Run();
    bool OpenDevice(std::string& error);
    void OpenFailed(std::unique_lock<std::mutex>& lock, const std::string& error);
    void CloseDevice(bool onlyWhileResting);
    void ReplaceLostDevice();
    // Ends SDL's audio part, so that the next open starts it afresh (the output's thread only).
    void QuitSdl();

    ISdlDeviceCalls& m_calls;
    const uint32_t m_closeAfterMs;
    CAudioMixer* m_mixer = nullptr;
    std::thread m_thread;

    // Held by whoever uses the device from outside SDL's audio thread (to resume it, to ask
    // whether it is paused), and by the output's thread while it hands an opened device out or
    // takes one away to close it. Never held while SDL opens or closes a device, which can take
    // as long as the sound server takes. Taken before SDL's device lock and m_lock.
    mutable std::mutex m_deviceLock;
    std::atomic<uint32_t> m_device{0};   // changed under m_deviceLock and m_lock; 0 when closed
    // The open device went away and the output's thread replaces it: set as a sound starts,
    // cleared once the lost device is closed; changed under m_lock.
    std::atomic<bool> m_lost{false};

    mutable std::mutex m_lock;           // what follows, and the thread's wake-ups
    std::condition_variable m_changed;
    bool m_quit = false;
    bool m_wantOpen = false;
    bool m_resting = false;
    bool m_tried = false;
    bool m_failed = false;               // the first attempt failed: silent for good
    bool m_sdlStarted = false;           // the output's thread only
    std::string m_error;
    std::function<void(const std::string&)> m_failureLog;
};

}  // namespace plat
