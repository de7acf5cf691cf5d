// The application's sound side: channel mutes by window focus, whether sound may play, the
// quick-save sound. The movie's volume is in KuvAppMovie.cpp.
#include "engine/app/KuvApp.h"

#include <algorithm>

#include "engine/ErrLog.h"
#include "engine/script/SndPack.h"
#include "engine/script/SptCtrl.h"
#include "engine/sound/DxSound.h"

namespace kuv {

void CKuvApp::ApplySoundFocus(bool focused)
{
    if (!m_sptCtrl) return;
    // With focus the channels follow the player's mutes; without it everything is silent.
    for (int channel = 0; channel < SND_CH_COUNT; ++channel) {
        m_sptCtrl->GetSound().SetMute(channel, !focused || m_config.sound[channel].mute != 0);
    }
    SetMovieVolume(focused && m_config.sound[SND_CH_ALL].mute == 0 ? std::min(m_config.sound[SND_CH_BGM].volume, kVolumeMax) : 0);
}

void CKuvApp::CreateQuickSaveSound()
{
    m_quickSaveSound = std::make_unique<CSndPack>(&g_SndCtrl);
    if (m_soundAvailable == 0) return;
    ISound* sound = g_SndCtrl.New("SYSSE_QSAVE.ogg", false);
    if (sound == nullptr) {
        WriteErrLog("CSndPack::Push(){ pSnd == NULL }\n");
        return;
    }
    sound->SetVolume(m_quickSaveSound->GetVolume());
    ISound* previous = nullptr;
    m_quickSaveSound->Put(0, sound, previous);
    g_SndCtrl.Delete(previous);
}

bool CKuvApp::CanPlaySound() const
{
    if (m_config.sound[SND_CH_ALL].mute) return false;
    return m_config.nonactivePlaySound || (IsActive() && !IsMinimized());
}

}  // namespace kuv
