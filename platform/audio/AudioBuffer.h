// One sound buffer of the software mixer: PCM data in its own format, a play cursor, looping,
// volume and position notifications. Made by CAudioMixer::CreateBuffer.
//
// Every operation takes the mixer's lock, so the game thread may change a buffer while the
// output thread mixes it. Offsets are bytes of the buffer's own data; the cursor moves by whole
// frames, and an offset inside a frame counts as that frame's start.
//
// The play cursor "arrives" at a frame when playing moves it there: by one frame, or from the
// end of a looping buffer to its loop start. Position notifications, stop-at and the end of a
// non-looping buffer all happen on arrival; jumps made with SetCurrentPosition and the frame
// where playing starts do not count.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Event.h"
#include "platform/audio/AudioFormat.h"

namespace plat {

struct AudioMixerState;

// Notification offset that means "the buffer stopped" (by Stop, at its end, or at stop-at).
constexpr uint32_t kAudioNotifyStop = 0xFFFFFFFFu;
// Stop-at offset that means "none".
constexpr uint32_t kAudioNoStop = 0xFFFFFFFFu;
// Largest buffer, in bytes.
constexpr uint32_t kMaxAudioBufferBytes = 0x0FFFFFFFu;

// Sets event when the play cursor arrives at offset (or, for kAudioNotifyStop, when the buffer
// stops). The event belongs to the caller and must outlive its registration.
struct AudioNotify {
    uint32_t offset;
    CEvent* event;
};

class CAudioBuffer {
public:
    // Leaves the mixer (it is not mixed any more once this returns).
    ~CAudioBuffer();
    CAudioBuffer(const CAudioBuffer&) = delete;
    CAudioBuffer& operator=(const CAudioBuffer&) = delete;

    const AudioFormat& Format() const { return m_format; }
    uint32_t Size() const { return m_size; }

    // Copies bytes into the data from offset on, continuing at 0 past the end. False (nothing
    // written) when offset >= Size(), bytes > Size() or data is null with bytes > 0.
    bool Write(uint32_t offset, const void* data, uint32_t bytes);
    // As Write, with silence (0x80 for 8-bit data, 0 for 16-bit).
    bool WriteSilence(uint32_t offset, uint32_t bytes);

    // Starts playing from the cursor; a playing buffer keeps playing and only takes the new
    // looping flag. A non-looping buffer stops after its last frame, with the cursor back at 0.
    void Play(bool looping);
    // Stops at once; the cursor stays where it is. Sets the stop notifications when it was
    // playing.
    void Stop();
    bool IsPlaying() const;
    bool IsLooping() const;

    // Whether playing this buffer keeps the output running (true at first). A buffer that only
    // keeps the stream going (a silent loop) does not: with nothing else playing the output may
    // rest, and the silence is heard all the same.
    void SetWakesOutput(bool wakes);

    // Moves the cursor (rounded down to a frame); false for offset >= Size().
    bool SetCurrentPosition(uint32_t offset);
    // The play cursor: byte offset of the frame playing now.
    uint32_t GetCurrentPosition() const;

    // Attenuation in hundredths of a decibel, limited to -10000 (silence) .. 0 (full level).
    void SetVolume(int32_t hundredthsDb);
    int32_t GetVolume() const;

    // Where a looping buffer continues after its last frame (0 at first). False for
    // offset >= Size().
    bool SetLoopStart(uint32_t offset);
    uint32_t GetLoopStart() const;

    // Stops the buffer when the cursor arrives at offset; the cursor stays there and the frame
    // there is not played. Fires once, then is cleared. kAudioNoStop clears it; other offsets
    // >= Size() are refused.
    bool SetStopAt(uint32_t offset);

    // Replaces the notifications. False (the old ones stay) for a null event or an offset
    // >= Size() other than kAudioNotifyStop.
    bool SetNotifications(const std::vector<AudioNotify>& notifications);
    // The notifications as held: positions by offset (a frame's first byte) in play order, then
    // the stop events. For the owner's tests and diagnostics.
    std::vector<AudioNotify> GetNotifications() const;

private:
    friend class CAudioMixer;

    struct Mark {
        uint32_t frame;
        CEvent* event;
    };

    CAudioBuffer(std::shared_ptr<AudioMixerState> state, const AudioFormat& format, uint32_t bytes);

    // Adds frames frames of this buffer, resampled to the device rate, to acc (stereo pairs).
    // Called by the mixer with the lock held.
    void MixInto(float* acc, uint32_t frames);
    template <int Bits, int Channels>
    void MixFrames(float* acc, uint32_t frames);
    template <int Bits, int Channels>
    void ReadFrame(uint32_t frame, float& left, float& right) const;

    // Cursor moves, all with the lock held.
    void Advance();
    void Arrive();
    void Halt();
    void AimAt(uint32_t firstMarkFrame);
    uint32_t FollowingFrame() const;
    void FireStopEvents();

    const std::shared_ptr<AudioMixerState> m_state;
    const AudioFormat m_format;
    const uint32_t m_size;
    const uint32_t m_blockAlign;
    const uint32_t m_frames;
    const uint64_t m_step;   // source frames per device frame, 32.32 fixed point
    std::vector<uint8_t> m_data;

    bool m_playing = false;
    bool m_wakesOutput = true;
    bool m_looping = false;
    uint32_t m_frame = 0;       // the play cursor, in frames
    uint32_t m_nextFrame = 0;   // the frame after it, for interpolation
    uint64_t m_phase = 0;       // fraction of the way to the next frame, 0.32 fixed point
    int32_t m_volume = 0;
    float m_gain = 1.0f;
    uint32_t m_loopStart = 0;   // frames
    uint32_t m_stopAt = kAudioNoStop;   // frames, or kAudioNoStop

    std::vector<Mark> m_marks;       // position notifications, sorted by frame
    std::vector<CEvent*> m_stopEvents;
    size_t m_markIndex = 0;          // first mark not yet arrived at on this pass
};

}  // namespace plat
