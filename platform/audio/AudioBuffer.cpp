/*
 * Plays one block of PCM data into a stereo float sum, resampling it by linear interpolation.
 * MixInto picks the MixFrames for the format, which blends the cursor's frame with the next one,
 * adds the result to the sum and moves a fixed-point phase on. Each whole frame passed goes
 * through Advance, where the end and the loop are handled, and then Arrive, which sets marks and
 * obeys stop-at. Public methods that touch changing state take the shared lock, which is not
 * recursive, so the private ones count on it being held and must not call those public ones.
 */
#include "platform/audio/AudioBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioGain.h"
#include "platform/audio/AudioMixerState.h"

namespace plat {

namespace {

constexpr uint64_t kOneFrame = uint64_t{1} << 32;   // a whole frame in 32.32 fixed point
// 2^-32 as a factor: a phase of 0x80000000 becomes 0.5.
constexpr float kPhaseScale = 1.0f / 4294967296.0f;

// Joins the bytes low first whatever the host's byte order, then reads them as signed: FF FF gives
// -1, 00 80 gives -32768.
inline float Sample16(const uint8_t* bytes)
{
    return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8))));
}

// 8-bit data on the 16-bit scale.
inline float Sample8(uint8_t byte)
{
    // 0x80 gives 0, 0x00 gives -32768 and 0xFF gives 32512, so both widths share one gain and one
    // sum.
    return static_cast<float>((static_cast<int32_t>(byte) - 128) * 256);
}

}  // namespace

// Needs a valid format and at least one whole frame, which CreateBuffer checks: with 0 frames,
// m_frames - 1 in the setters would wrap round. For 22050 Hz data on a 44100 Hz device the step is
// 0x80000000, half a frame.
CAudioBuffer::CAudioBuffer(std::shared_ptr<AudioMixerState> state, const AudioFormat& format, uint32_t bytes)
    : m_state(std::move(state)),
      m_format(format),
      m_size(bytes),
      m_blockAlign(format.BlockAlign()),
      m_frames(bytes / format.BlockAlign()),
      m_step((static_cast<uint64_t>(format.samplesPerSec) << 32) / m_state->deviceRate),
      m_data(bytes, format.bitsPerSample == 8 ? 0x80 : 0x00)
{
}

CAudioBuffer::~CAudioBuffer()
{
    // Waits for a running mix pass to end. The list holds plain pointers, so this one must be gone
    // before the memory is.
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    auto& buffers = m_state->buffers;
    buffers.erase(std::remove(buffers.begin(), buffers.end(), this), buffers.end());
}

bool CAudioBuffer::Write(uint32_t offset, const void* data, uint32_t bytes)
{
    if (offset >= m_size || bytes > m_size || (data == nullptr && bytes > 0)) return false;
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    // With 8 bytes of data, offset 6 and 4 bytes to write, 2 go to 6..7 and the other 2 to 0..1.
    const uint32_t first = std::min(bytes, m_size - offset);
    const uint8_t* source = static_cast<const uint8_t*>(data);
    // Null data with 0 bytes gets this far, and memcpy must not be given a null pointer even for
    // size 0.
    if (first > 0) std::memcpy(m_data.data() + offset, source, first);
    if (bytes > first) std::memcpy(m_data.data(), source + first, bytes - first);
    return true;
}

bool CAudioBuffer::WriteSilence(uint32_t offset, uint32_t bytes)
{
    if (offset >= m_size || bytes > m_size) return false;
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    const uint8_t silence = m_format.bitsPerSample == 8 ? 0x80 : 0x00;
    const uint32_t first = std::min(bytes, m_size - offset);
    std::memset(m_data.data() + offset, silence, first);
    std::memset(m_data.data(), silence, bytes - first);
    return true;
}

void CAudioBuffer::Play(bool looping)
{
    std::function<void()> wake;
    {
        std::lock_guard<CYieldingMutex> guard(m_state->lock);
        m_looping = looping;
        if (m_playing) return;
        m_playing = true;
        m_phase = 0;
        // Marks on the starting frame are passed over: from frame 0 with marks at 0 and 100, the
        // next to fire is 100.
        AimAt(m_frame + 1);
        // Copied under the lock, because SetWakeHook may replace the hook from another thread.
        if (m_wakesOutput) wake = m_state->wake;
    }
    // Outside the lock: the output's own lock is taken while it mixes, which takes this one.
    if (wake) wake();
}

void CAudioBuffer::SetWakesOutput(bool wakes)
{
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    m_wakesOutput = wakes;
}

void CAudioBuffer::Stop()
{
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    // Without the test, stopping a buffer already at rest would set its stop events again.
    if (m_playing) Halt();
}

bool CAudioBuffer::IsPlaying() const
{
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    return m_playing;
}

bool CAudioBuffer::IsLooping() const
{
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    return m_looping;
}

bool CAudioBuffer::SetCurrentPosition(uint32_t offset)
{
    if (offset >= m_size) return false;
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    // A partial frame at the end of the data is never played; stay on the last whole one.
    m_frame = std::min(offset / m_blockAlign, m_frames - 1);
    m_phase = 0;
    AimAt(m_frame + 1);
    return true;
}

uint32_t CAudioBuffer::GetCurrentPosition() const
{
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    return m_frame * m_blockAlign;
}

void CAudioBuffer::SetVolume(int32_t hundredthsDb)
{
    const int32_t volume = std::clamp(hundredthsDb, kAudioVolumeMin, kAudioVolumeMax);
    // Worked out before the lock is taken, so the mixing thread waits for no more than the two
    // assignments.
    const float gain = GainFromAttenuation(volume);
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    m_volume = volume;
    m_gain = gain;
}

int32_t CAudioBuffer::GetVolume() const
{
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    return m_volume;
}

bool CAudioBuffer::SetLoopStart(uint32_t offset)
{
    if (offset >= m_size) return false;
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    m_loopStart = std::min(offset / m_blockAlign, m_frames - 1);
    return true;
}

uint32_t CAudioBuffer::GetLoopStart() const
{
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    return m_loopStart * m_blockAlign;
}

bool CAudioBuffer::SetStopAt(uint32_t offset)
{
    if (offset != kAudioNoStop && offset >= m_size) return false;
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    // A stop on the frame playing now does not act until the cursor arrives there anew.
    // kAudioNoStop can never equal a frame number, as the data is at most 0x0FFFFFFF bytes.
    m_stopAt = offset == kAudioNoStop ? kAudioNoStop : std::min(offset / m_blockAlign, m_frames - 1);
    return true;
}

bool CAudioBuffer::SetNotifications(const std::vector<AudioNotify>& notifications)
{
    // Built aside and swapped in at the end, so a refused entry leaves the held lists untouched.
    std::vector<Mark> marks;
    std::vector<CEvent*> stopEvents;
    for (const AudioNotify& n : notifications) {
        if (n.event == nullptr) return false;
        if (n.offset == kAudioNotifyStop) {
            stopEvents.push_back(n.event);
        } else if (n.offset < m_size) {
            marks.push_back(Mark{std::min(n.offset / m_blockAlign, m_frames - 1), n.event});
        } else {
            return false;
        }
    }
    // AimAt and Arrive need ascending frames. The stable sort keeps the given order for marks on
    // one frame, such as offsets 4 and 6 in 4-byte frames.
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.frame < b.frame; });

    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    m_marks.swap(marks);
    m_stopEvents.swap(stopEvents);
    // The old index pointed into the replaced list.
    AimAt(m_frame + 1);
    return true;
}

std::vector<AudioNotify> CAudioBuffer::GetNotifications() const
{
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    std::vector<AudioNotify> held;
    for (const Mark& mark : m_marks) held.push_back(AudioNotify{mark.frame * m_blockAlign, mark.event});
    for (CEvent* event : m_stopEvents) held.push_back(AudioNotify{kAudioNotifyStop, event});
    return held;
}

void CAudioBuffer::MixInto(float* acc, uint32_t frames)
{
    if (!m_playing) return;
    // Chosen once per call, so the loop over the frames has no format tests in it.
    if (m_format.bitsPerSample == 8) {
        if (m_format.channels == 1) MixFrames<8, 1>(acc, frames);
        else MixFrames<8, 2>(acc, frames);
    } else {
        if (m_format.channels == 1) MixFrames<16, 1>(acc, frames);
        else MixFrames<16, 2>(acc, frames);
    }
}

template <int Bits, int Channels>
void CAudioBuffer::ReadFrame(uint32_t frame, float& left, float& right) const
{
    const uint8_t* p = m_data.data() + static_cast<size_t>(frame) * m_blockAlign;
    if constexpr (Bits == 8) {
        left = Sample8(p[0]);
        right = Channels == 2 ? Sample8(p[1]) : left;
    } else {
        left = Sample16(p);
        right = Channels == 2 ? Sample16(p + 2) : left;
    }
}

template <int Bits, int Channels>
void CAudioBuffer::MixFrames(float* acc, uint32_t frames)
{
    // Setters may have changed looping, loop start or stop-at since the last call.
    m_nextFrame = FollowingFrame();
    // Ends early when the buffer halts, leaving the rest of acc as the other buffers made it.
    for (uint32_t i = 0; i < frames && m_playing; ++i) {
        float left0, right0, left1, right1;
        ReadFrame<Bits, Channels>(m_frame, left0, right0);
        ReadFrame<Bits, Channels>(m_nextFrame, left1, right1);
        const float t = static_cast<float>(m_phase) * kPhaseScale;
        // Halfway from 1000 to 2000 this adds 1500 times the gain. A gain of 0 still moves the
        // cursor, so a muted buffer keeps its time and its marks.
        acc[2 * i] += (left0 + (left1 - left0) * t) * m_gain;
        acc[2 * i + 1] += (right0 + (right1 - right0) * t) * m_gain;
        m_phase += m_step;
        // At 88200 Hz on a 44100 Hz device the step is two frames; taking them one by one keeps a
        // mark or stop-at from being jumped over.
        while (m_phase >= kOneFrame && m_playing) {
            m_phase -= kOneFrame;
            Advance();
        }
    }
}

void CAudioBuffer::Advance()
{
    if (m_frame + 1 < m_frames) {
        ++m_frame;
    } else if (m_looping) {
        m_frame = m_loopStart;
        // Begins a new pass over the marks: those from the loop start on can fire again, earlier
        // ones are left out.
        AimAt(m_loopStart);
    } else {
        m_frame = 0;
        Halt();
        // Skips Arrive, so marks on frame 0 do not fire for this return to the start.
        return;
    }
    Arrive();
}

void CAudioBuffer::Arrive()
{
    // Testing for equality is enough, since the cursor moves one frame at a time and every jump
    // aims the index again.
    while (m_markIndex < m_marks.size() && m_marks[m_markIndex].frame == m_frame) {
        m_marks[m_markIndex].event->Set();
        ++m_markIndex;
    }
    // Comes after the marks, so a mark on the stop frame still fires, ahead of the stop events.
    if (m_frame == m_stopAt) {
        m_stopAt = kAudioNoStop;
        Halt();
        return;
    }
    m_nextFrame = FollowingFrame();
}

// Leaves m_frame alone, so a later Play goes on from there. Callers test m_playing first, which
// gives one set of stop events per stop.
void CAudioBuffer::Halt()
{
    m_playing = false;
    m_phase = 0;
    FireStopEvents();
}

void CAudioBuffer::AimAt(uint32_t firstMarkFrame)
{
    // With marks at 10, 20 and 20, a first frame of 15 gives index 1. When no mark is left the
    // index is the list's size, and Arrive fires nothing.
    const auto first = std::lower_bound(m_marks.begin(), m_marks.end(), firstMarkFrame,
                                        [](const Mark& mark, uint32_t frame) { return mark.frame < frame; });
    m_markIndex = static_cast<size_t>(first - m_marks.begin());
}

uint32_t CAudioBuffer::FollowingFrame() const
{
    // Where playing will not go on, the last frame is held rather than blended with a frame
    // that is never heard.
    if (m_stopAt == m_frame + 1) return m_frame;
    if (m_frame + 1 < m_frames) return m_frame + 1;
    return m_looping ? m_loopStart : m_frame;
}

void CAudioBuffer::FireStopEvents()
{
    for (CEvent* event : m_stopEvents) event->Set();
}

}  // namespace plat
