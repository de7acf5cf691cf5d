// The message flow: a message line goes to the backlog (one line behind), picks its speaker's
// colour and voice, and is handed to the message window; the script then waits for the reveal,
// then for a click or, in auto mode, for a delay by the number of characters. Also the timed
// waits of the script, the auto and skip modes and the voice rules.
#include <cstring>
#include <string>

#include "engine/BuildSettings.h"
#include "engine/ErrLog.h"
#include "engine/FileNameText.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/graphics/Markup.h"
#include "engine/script/SptCtrl.h"
#include "engine/script/SptSound.h"

namespace kuv {

namespace {

// Message-window buttons the flow sets.
constexpr int kSkipButton = 0;
constexpr int kVoiceButton = 2;

std::string TextOf(const org::CString& text)
{
    return org::ToStdString(text);
}

}  // namespace

bool CKuvApp::SetMessage(const char* text, bool reveal, bool commit, bool show, bool voice, bool play, bool wait)
{
    if (text == nullptr) return false;
    const int length = static_cast<int>(std::strlen(text));
    if (commit && !m_lastMessage.IsNull() && m_lastMessage.GetLength() != 0) AddBacklog(m_lastMessage.GetBuf());

    m_voicePlayed = 0;
    if (m_sptCtrl) {
        org::CString voiceName;
        const bool hasVoice = GetVoiceName(voiceName, text, length) && voiceName.GetLength() != 0;
        const bool useVoice = voice && hasVoice && m_config.sound[SND_CH_ALL].use != 0 &&
                              m_config.sound[SND_CH_VOICE].use != 0 && !(m_config.skipPlayVoice != 0 && IsSkip());
        m_lastVoice = hasVoice ? voiceName : org::CString("");
        if (useVoice) m_voicePlayed = PlayMessageVoice(play, wait) ? 1 : 0;
        if (m_mainWnd != nullptr) m_mainWnd->SetMesWndButton(kVoiceButton, useVoice);
    }
    m_lastMessage = text;
    m_dispChars = CountDispChars(text, length);

    if (show) {
        const TEXTSTYLE style = MessageStyle(text);
        m_lastStyle = style;
        const bool animate = reveal && m_config.messageNoWait == 0 && !IsSkip();
        const int speed = animate ? m_config.messageSpeed : 0;
        if (m_mainWnd != nullptr) {
            // The message window sets WAIT_TEXT while it reveals; a text shown at once ends it
            // at once, which starts the click wait.
            m_mainWnd->SetTextStyle(style);
            if (!m_mainWnd->SetText(text, speed) || !GetWait(WAIT_TEXT)) SetWait(WAIT_TEXT, false);
        }
    }
    return true;
}

TEXTSTYLE CKuvApp::MessageStyle(const char* text)
{
    TEXTSTYLE style = m_config.textStyle;
    if (m_config.noCharaColor != 0 || text == nullptr) return style;
    org::CString speaker;
    if (GetSpeakerName(speaker, text, static_cast<int>(std::strlen(text)))) {
        std::string name = TextOf(speaker);
        StripVoiceName(name.data(), static_cast<int>(name.size()));
        name.resize(std::strlen(name.c_str()));
        const tag_CHARA_INFO* chara = FindByName(name.c_str());
        style.color = chara != nullptr ? chara->color : m_config.otherCharaColor;
    }
    return style;
}

bool CKuvApp::PlayMessageVoice(bool play, bool wait)
{
    const std::string voice = TextOf(m_lastVoice);
    CSptSound& sound = m_sptCtrl->GetSound();
    if (!play || !CanPlayVoice(voice.c_str())) {
        // Kept so that the voice button can still replay it.
        sound.LoadSound(SND_CH_VOICE, 0, voice.c_str());
        return false;
    }
    if (!sound.PlaySound(SND_CH_VOICE, 0, voice.c_str(), 0, false)) {
        // A voice that cannot be played is logged and told once per file, not at every line.
        WriteErrLog("CKuvApp::SetMessage(){ PlaySound( %s ) == false }\n", voice.c_str());
        if (IsVoiceEnabled() && m_failedVoices.insert(voice).second) {
            MessageBox(TextNamingFile("err play voice = %s", voice.c_str()).c_str(), plat::MB_OK_ONLY);
        }
        return false;
    }
    if (wait) sound.WaitSound(SND_CH_VOICE, 0, true);
    return true;
}

void CKuvApp::ReplayVoice()
{
    if (!m_sptCtrl) return;
    const std::string voice = TextOf(m_lastVoice);
    m_sptCtrl->GetSound().PlaySound(SND_CH_VOICE, 0, voice.c_str(), 0, false);
    m_sptCtrl->GetSound().WaitSound(SND_CH_VOICE, 0, true);
}

bool CKuvApp::AddBacklog(const char* text)
{
    if (text == nullptr || !m_backLog) return false;
    CBackLog::tag_LOG_INFO info;
    info.text = text;
    org::CString voice;
    if (GetVoiceName(voice, text, static_cast<int>(std::strlen(text)))) info.voice = TextOf(voice);
    return m_backLog->Add(&info);
}

int32_t CKuvApp::AutoDelay() const
{
    if (m_config.autoNoWait != 0) return 0;
    return ((m_config.autoSpeed + 1) * 3 / 4 + 1) * m_dispChars;
}

void CKuvApp::SetWait(int flag, bool value)
{
    if (flag < 0 || flag >= WAIT_COUNT) return;
    if (flag == WAIT_TEXT && !value) {
        // The reveal ended: the script waits for a click, or in auto mode for the delay.
        if (m_autoMode != 0) {
            if (m_voicePlayed == 0) {
                const int32_t delay = AutoDelay();
                if (delay > 0 && m_mainWnd != nullptr && m_mainWnd->SetWaitClick(static_cast<uint32_t>(delay)) &&
                    !IsSkip()) {
                    m_wait[WAIT_CLICK] = 1;
                }
            }
        } else if (!IsSkip()) {
            m_wait[WAIT_CLICK] = 1;
        }
    }
    m_wait[static_cast<size_t>(flag)] = value ? 1 : 0;
}

void CKuvApp::OnClick()
{
    // A click during a movie stops it and does nothing else.
    if (GetMovCtrl() != nullptr && GetWait(WAIT_MOVIE)) {
        StopMovie();
        return;
    }
    // A click ends skip mode, unless skip mode stops by itself at unread text (skip_mode 1).
    const bool read = m_sptCtrl && m_sptCtrl->GetReadTracker().IsRead();
    if (m_skipMode != 0 && !(m_config.skipMode == 1 && !read)) SetMode(1, false);
    if (m_mainWnd == nullptr) return;
    if (GetWait(WAIT_TEXT)) {
        // A click during the reveal only completes the text.
        m_mainWnd->FinishReveal();
        SetWait(WAIT_TEXT, false);
        return;
    }
    if (m_sptCtrl) {
        CSptSound& sound = m_sptCtrl->GetSound();
        sound.RemoveSoundWait(SND_CH_BGM);
        sound.RemoveSoundWait(SND_CH_SE);
        sound.WaitSound(SND_CH_VOICE, 0, false);
        if (m_config.clickStopVoice != 0) sound.StopSound(SND_CH_VOICE, 0, 0);
    }
    if (GetWait(WAIT_CLICK)) m_mainWnd->CancelWaitClick();
}

bool CKuvApp::WaitTimer(int32_t ms)
{
    if (IsSkip() || ms == 0) return true;
    if (m_mainWnd == nullptr || !m_mainWnd->SetWaitTimer(static_cast<uint32_t>(ms < 0 ? 0 : ms))) {
        WriteErrLog("CKuvApp::WaitTimer(){ m_pMainWnd->SetWaitTimer() == false }\n");
        return false;
    }
    SetWait(WAIT_TIMER, true);
    return true;
}

bool CKuvApp::WaitClick(int32_t ms)
{
    if (IsSkip()) return true;
    if (ms != 0 && (m_mainWnd == nullptr || !m_mainWnd->SetWaitClick(static_cast<uint32_t>(ms < 0 ? 0 : ms)))) {
        WriteErrLog("CKuvApp::WaitClick(){ m_pMainWnd->SetWaitClick() == false }\n");
        return false;
    }
    SetWait(WAIT_CLICK, true);
    return true;
}

void CKuvApp::SetMode(int mode, bool on)
{
    switch (mode) {
    case 0:
        m_autoMode = on ? 1 : 0;
        if (GetWait(WAIT_TEXT)) break;   // the end of the reveal applies the rule
        if (on) {
            const int32_t delay = AutoDelay();
            if (delay > 0 && m_mainWnd != nullptr) m_mainWnd->SetWaitClick(static_cast<uint32_t>(delay));
            if (!IsSkip()) m_wait[WAIT_CLICK] = delay > 0 ? 1 : 0;
        } else {
            if (m_mainWnd != nullptr) m_mainWnd->KillWaitClick();
            // A choice that is up is served without a click wait, and so is an empty window:
            // nothing on screen would tell the player a click is awaited.
            if (!IsSkip() && m_sptCtrl && !m_sptCtrl->GetSelect().IsSelectActive() && m_mainWnd != nullptr &&
                m_mainWnd->IsMesWndShowingMessage()) {
                m_wait[WAIT_CLICK] = 1;
            }
        }
        break;
    case 1:
        // The click comes before the mode is stored, so it does not switch the mode off again.
        if (on) {
            if (m_mainWnd != nullptr) {
                m_mainWnd->SetMesWndMode(0);
                m_mainWnd->FinishReveal();
            }
            if (CanSkip()) OnClick();
        } else if (m_mainWnd != nullptr) {
            m_mainWnd->SetMesWndMode(m_config.messageSpeed);
        }
        m_skipMode = on ? 1 : 0;
        if (m_mainWnd != nullptr) m_mainWnd->DrawMesWndButton(kSkipButton, on ? 2 : 0);
        break;
    case 2: m_config.effectScaling = on ? 1 : 0; break;
    default: break;
    }
}

bool CKuvApp::IsVoiceOff(const char* voiceName)
{
    const tag_CHARA_INFO* chara = voiceName != nullptr ? FindByVoice(voiceName) : nullptr;
    return chara != nullptr && chara->voiceOff != 0;
}

bool CKuvApp::CanPlayVoice(const char* voiceName)
{
    if (voiceName == nullptr || *voiceName == '\0' || IsVoiceOff(voiceName)) return false;
    if (m_config.sound[SND_CH_VOICE].mute != 0) return false;
    return CanPlaySound();
}

int32_t CKuvApp::GetVolume(int channel) const
{
    const int32_t all = m_config.sound[SND_CH_ALL].volume;
    if (channel == SND_CH_ALL) return all;
    if (channel < SND_CH_BGM || channel > SND_CH_VOICE) return 0;
    return m_config.sound[channel].volume * all / kVolumeMax;
}

}  // namespace kuv
