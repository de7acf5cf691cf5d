// The SDL calls through which the SDL output starts SDL's audio part and opens, runs and closes
// its device. The output reaches SDL only through them, so that tests can put a device in SDL's
// place that blocks, fails or goes away. SdlDeviceCalls() makes the real calls.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

class ISdlDeviceCalls {
public:
    // What the device calls once a period while it runs: fill bytes bytes at stream.
    using Callback = void (*)(void* userdata, uint8_t* stream, int bytes);

    virtual ~ISdlDeviceCalls() = default;

    // Starts SDL's audio part; false with the reason in error. Every true is matched by a Quit.
    virtual bool Init(std::string& error) = 0;
    virtual void Quit() = 0;
    // Opens the default output for 16-bit little-endian stereo at rate frames a second, frames
    // frames per callback; SDL converts to whatever the hardware takes. The device starts paused.
    // 0 with the reason in error. Takes as long as the sound server takes.
    virtual uint32_t Open(uint32_t rate, int frames, Callback callback, void* userdata, std::string& error) = 0;
    // Stops or resumes the callbacks; waits for a callback under way, and may be called from
    // inside one.
    virtual void Pause(uint32_t device, bool pause) = 0;
    // Whether the callbacks are paused, once a callback under way has ended.
    virtual bool IsPaused(uint32_t device) = 0;
    // The device went away (unplugged, its sound server ended): its callbacks may go on, but
    // nothing they give is heard.
    virtual bool IsLost(uint32_t device) = 0;
    // Once it returns, the callback is not called any more.
    virtual void Close(uint32_t device) = 0;
    // The audio driver in use ("pulseaudio", "alsa", ...); empty when SDL's audio is not started.
    virtual std::string DriverName() = 0;
    // Frees what SDL keeps for the calling thread (its error text); called by a thread that SDL
    // did not start, as it ends.
    virtual void EndThread() = 0;
};

ISdlDeviceCalls& SdlDeviceCalls();

}  // namespace plat
