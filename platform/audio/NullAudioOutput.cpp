#include "platform/audio/NullAudioOutput.h"

#include "platform/audio/AudioMixer.h"

namespace plat {

bool CNullAudioOutput::Start(CAudioMixer* mixer)
{
    m_mixer = mixer;
    return mixer != nullptr;
}

void CNullAudioOutput::Stop()
{
    m_mixer = nullptr;
}

const std::vector<int16_t>& CNullAudioOutput::Mix(uint32_t frames)
{
    m_samples.clear();
    if (m_mixer == nullptr) return m_samples;
    m_samples.resize(static_cast<size_t>(frames) * 2);
    m_mixer->Mix(m_samples.data(), frames);
    return m_samples;
}

}  // namespace plat
