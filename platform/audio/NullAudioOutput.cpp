/*
 * Mix runs the mixer on the caller's thread, and after a pass with nothing playing returns silence
 * until the wake hook clears m_resting.
 */
#include "platform/audio/NullAudioOutput.h"

#include "platform/audio/AudioMixer.h"

namespace plat {

bool CNullAudioOutput::Start(CAudioMixer* mixer)
{
    // A previous mixer would otherwise keep a hook into this output.
    Stop();
    if (mixer == nullptr) return false;
    m_mixer = mixer;
    m_resting = false;
    m_rests = 0;
    m_wakes = 0;
    mixer->SetWakeHook([this] {
        if (m_resting.exchange(false)) ++m_wakes;
    });
    return true;
}

void CNullAudioOutput::Stop()
{
    if (m_mixer != nullptr) m_mixer->SetWakeHook(nullptr);
    m_mixer = nullptr;
}

const std::vector<int16_t>& CNullAudioOutput::Mix(uint32_t frames)
{
    m_samples.clear();
    if (m_mixer == nullptr) return m_samples;
    m_samples.assign(static_cast<size_t>(frames) * 2, 0);
    if (m_resting) return m_samples;
    // The exchange counts a rest only when the output was awake before.
    if (!m_mixer->Mix(m_samples.data(), frames) && !m_resting.exchange(true)) ++m_rests;
    return m_samples;
}

}  // namespace plat
