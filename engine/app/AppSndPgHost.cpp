#include "engine/app/AppSndPgHost.h"

#include <algorithm>

#include "engine/app/KuvApp.h"
#include "engine/script/SptCtrl.h"
#include "engine/sound/DxSound.h"

namespace kuv {

namespace {

// A sound of the manager that the page plays and that goes back to the manager with it.
class CTestSound : public ISndPgTestSound {
public:
    explicit CTestSound(ISound* sound) : m_sound(sound) {}
    ~CTestSound() override { g_SndCtrl.Delete(m_sound); }
    CTestSound(const CTestSound&) = delete;
    CTestSound& operator=(const CTestSound&) = delete;

    void PlayOnce(int volume) override
    {
        // Play starts a held sound from its start again, also while the last press still plays.
        m_sound->SetVolume(std::clamp(volume, 0, kVolumeMax));
        m_sound->Play(0, false);
    }

private:
    ISound* m_sound;
};

}  // namespace

void CAppSndPgHost::SetMute(int channel, bool mute)
{
    if (CSptCtrl* script = m_app.GetSptCtrl()) script->GetSound().SetMute(channel, mute);
}

void CAppSndPgHost::SetVolume(int channel, int volume)
{
    if (CSptCtrl* script = m_app.GetSptCtrl()) script->GetSound().SetVolume(channel, volume);
}

void CAppSndPgHost::SetMovieVolume(int volume) { m_app.SetMovieVolume(std::min(volume, kVolumeMax)); }

std::unique_ptr<ISndPgTestSound> CAppSndPgHost::CreateTestSound(const char* name)
{
    if (name == nullptr || !m_app.IsSoundAvailable()) return nullptr;
    ISound* sound = g_SndCtrl.New(name, false);
    if (sound == nullptr) return nullptr;
    return std::make_unique<CTestSound>(sound);
}

}  // namespace kuv
