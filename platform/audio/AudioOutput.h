// Where the mixer's sound goes: a device fed from its own thread, or nothing (tests).
//
// An output rests while nothing that wakes it plays (CAudioMixer::Mix says so): the mixer is not
// called and silence is heard. Starting a buffer wakes it at once (the mixer's wake hook), so a
// sound is heard from its first frame.
#pragma once

namespace plat {

class CAudioMixer;

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;

    // Starts feeding the output with the mixer's 16-bit stereo at the mixer's device rate, and
    // sets the mixer's wake hook. A running output is stopped first. False when the output
    // cannot run; the mixer is then not called. The mixer must stay alive until Stop (or
    // destruction) returns.
    virtual bool Start(CAudioMixer* mixer) = 0;

    // Ends feeding and clears the wake hook; once it returns the mixer is not called any more.
    // Harmless when not running.
    virtual void Stop() = 0;
};

}  // namespace plat
