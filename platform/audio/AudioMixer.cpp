/*
 * Sums the playing buffers in float, chunk by chunk, and limits the result to 16 bits.
 * CreateBuffer enters each new buffer in the shared list, Mix walks that list under the lock, and
 * the buffer's own destructor takes it out again. Mix takes the lock behind any waiting thread,
 * while the other methods lock it the ordinary way.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

#include "platform/audio/AudioMixerState.h"

namespace plat {

namespace {

// The limits are tested before rounding, so the result fits the type: 60000 gives 32767.
inline int16_t Saturate(float value)
{
    if (value >= 32767.0f) return 32767;
    if (value <= -32768.0f) return -32768;
    return static_cast<int16_t>(std::lrint(value));
}

}  // namespace

CAudioMixer::CAudioMixer(uint32_t deviceRate)
    : m_state(std::make_shared<AudioMixerState>(deviceRate >= 1 && deviceRate <= kMaxAudioRate ? deviceRate
                                                                                           : kDefaultDeviceRate))
{
}

CAudioMixer::~CAudioMixer() = default;

uint32_t CAudioMixer::DeviceRate() const
{
    return m_state->deviceRate;
}

std::unique_ptr<CAudioBuffer> CAudioMixer::CreateBuffer(const AudioFormat& format, uint32_t bytes)
{
    if (!format.IsValid() || bytes < format.BlockAlign() || bytes > kMaxAudioBufferBytes) return nullptr;
    try {
        std::unique_ptr<CAudioBuffer> buffer(new CAudioBuffer(m_state, format, bytes));
        // Declared after buffer, so it is released first: if push_back throws, the buffer's
        // destructor takes this same lock.
        std::lock_guard<CYieldingMutex> guard(m_state->lock);
        m_state->buffers.push_back(buffer.get());
        return buffer;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CAudioMixer::StopAll()
{
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    for (CAudioBuffer* buffer : m_state->buffers) {
        if (buffer->m_playing) buffer->Halt();
    }
}

void CAudioMixer::SetWakeHook(std::function<void()> wake)
{
    std::lock_guard<CYieldingMutex> guard(m_state->lock);
    m_state->wake = std::move(wake);
}

bool CAudioMixer::Mix(int16_t* out, uint32_t frames)
{
    CLockAfterOthers guard(m_state->lock);
    if (out != nullptr) MixLocked(out, frames);
    // Asked after mixing, so a buffer that ended in this pass no longer counts. With a null out no
    // cursor moves and this is just a query.
    return std::any_of(m_state->buffers.begin(), m_state->buffers.end(),
                       [](const CAudioBuffer* buffer) { return buffer->m_playing && buffer->m_wakesOutput; });
}

void CAudioMixer::MixLocked(int16_t* out, uint32_t frames)
{
    while (frames > 0) {
        // 1200 frames are done as 512, 512 and 176; each buffer keeps its cursor and phase between
        // chunks, so there is no seam.
        const uint32_t n = std::min(frames, kChunkFrames);
        std::fill(m_sum, m_sum + 2 * n, 0.0f);
        for (CAudioBuffer* buffer : m_state->buffers) buffer->MixInto(m_sum, n);
        // Limited only once all buffers are added: 30000 + 30000 - 40000 comes out as 20000,
        // unclipped.
        for (uint32_t i = 0; i < 2 * n; ++i) out[i] = Saturate(m_sum[i]);
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace plat
