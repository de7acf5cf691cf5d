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
// and the next sound tries again. A device that goes away while open is closed as soon as a pass
// finds it gone (SDL's thread would keep waking for it); the sounds that played wait, and the
// next sound that starts has a new one opened. A device that takes samples faster than real
// time is fed in real time (kLeadMs). The thread that starts a sound never waits for the
// device: the output's thread resumes it.
//
// SDL's open and close wait for the sound server, without end when it stops answering. Stop waits
// for them only stopWithinMs; after that the output lets the mixer go (a device that still runs
// is fed silence) and leaves its thread blocked in SDL (StillClosing). The thread still uses the
// output, so the destructor, and the next Start, wait for it: a program that must end ends
// before that (the engine ends with _exit once everything is written).
#pragma once

#include <atomic>
#include <chrono>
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
    // How long Stop waits for SDL to open or close the device.
    static constexpr uint32_t kStopWithinMs = 2000;
    // How far ahead of the clock a device is fed before the feeding waits for it.
    static constexpr uint32_t kLeadMs = 250;

    CSdlAudioOutput() : CSdlAudioOutput(SdlDeviceCalls()) {}
    // On other device calls (tests), with the given rest before the device is closed and the
    // given wait of Stop.
    explicit CSdlAudioOutput(ISdlDeviceCalls& calls, uint32_t closeAfterMs = kCloseAfterMs,
                             uint32_t stopWithinMs = kStopWithinMs)
        : m_calls(calls), m_closeAfterMs(closeAfterMs), m_stopWithinMs(stopWithinMs)
    {
    }
    ~CSdlAudioOutput() override;
    CSdlAudioOutput(const CSdlAudioOutput&) = delete;
    CSdlAudioOutput& operator=(const CSdlAudioOutput&) = delete;

    // Sets the mixer's wake hook and has the output's thread open the default device; SDL's
    // audio thread then calls the mixer about every 23 ms (1024 frames at 44100 Hz) while
    // something plays. False only without a mixer or when the thread cannot be had.
    // A thread left blocked by an earlier Stop is waited for first.
    bool Start(CAudioMixer* mixer) override;
    // Returns within about stopWithinMs (see above); the mixer is not called once it returns.
    void Stop() override;
    // Stop gave up waiting, and the output's thread is still blocked in SDL.
    bool StillClosing() const;

    // Where a device that does not open again is written (the reason SDL gives); called on the
    // output's thread. The first attempt's failure is told by WaitUntilOpened and Error instead.
    void SetFailureLog(std::function<void(const std::string& reason)> log);

    // Waits until the first attempt to open the device is over; true when it opened.
    bool WaitUntilOpened();
    // Started (the device open, opening, or closed while nothing plays).
    bool IsRunning() const { return m_thread.joinable() && !m_abandoned; }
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
    void CloseLostDevice();
    // Resumes the device for a sound that started (the output's thread).
    void ResumeDevice();
    // Waits in SDL's thread while the device is fed too far ahead of the clock.
    void KeepToRealTime(uint32_t frames);
    // Ends every sound of the mixer, while the output has one.
    void StopAllSounds();
    // Ends SDL's audio part, so that the next open starts it afresh (the output's thread only).
    void QuitSdl();
    // Has the thread that Stop gave up on end, before the output is started again or goes.
    void JoinAbandoned();

    ISdlDeviceCalls& m_calls;
    const uint32_t m_closeAfterMs;
    const uint32_t m_stopWithinMs;
    // Set by Start and Stop. Stop clears it under m_mixerLock, which SDL's audio thread and the
    // output's thread hold while they use it: they may outlive Stop.
    CAudioMixer* m_mixer = nullptr;
    std::mutex m_mixerLock;
    uint32_t m_rate = 0;                 // the mixer's, for the device
    std::thread m_thread;
    bool m_abandoned = false;            // Stop gave up waiting for the thread

    // Held by whoever uses the device from outside SDL's audio thread (to resume it, to ask
    // whether it is paused), and by the output's thread while it hands an opened device out or
    // takes one away to close it. Never held while SDL opens or closes a device, which can take
    // as long as the sound server takes. Taken before SDL's device lock and m_lock.
    mutable std::mutex m_deviceLock;
    std::atomic<uint32_t> m_device{0};   // changed under m_deviceLock and m_lock; 0 when closed
    // The open device went away and the output's thread closes it: set by the first pass that
    // finds it lost, or as a sound starts (which has a new one opened); cleared once the lost
    // device is closed; changed under m_lock.
    std::atomic<bool> m_lost{false};
    // Where the sound given to the device so far ends on the clock (SDL's thread only).
    std::chrono::steady_clock::time_point m_fedUntil;

    mutable std::mutex m_lock;           // what follows, and the thread's wake-ups
    std::condition_variable m_changed;
    bool m_quit = false;
    bool m_ended = false;                // the thread is about to return
    bool m_wantOpen = false;
    bool m_resume = false;               // a sound started on the paused device
    bool m_resting = false;
    bool m_tried = false;
    bool m_failed = false;               // the first attempt failed: silent for good
    bool m_sdlStarted = false;           // the output's thread only
    std::string m_error;
    std::function<void(const std::string&)> m_failureLog;
};

}  // namespace plat
