/*
 * Passes what a screen asks for on to the application object given at construction, and keeps no
 * state beyond that reference. Requests about script variables and music go one step further, to
 * the script controller; while there is none they give 0 or false, or do nothing. The effect pool,
 * the sounds and the pointer and key state come from program-wide objects instead, so hosts over
 * different applications share them.
 */
#include "engine/app/KuvAppGmHost.h"

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/app/WindowEffectScreen.h"
#include "engine/graphics/GraphicVariant.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/script/SptCtrl.h"
#include "engine/sound/DxSound.h"

namespace kuv {

extern CKuvApp g_Kuv;

IGraphic* CKuvAppGmHost::GetBackBuffer()
{
    return m_app.GetBackBuffer();
}

IGraphic* CKuvAppGmHost::GetScreenGraphic()
{
    return m_app.GetScreenGraphic();
}

void CKuvAppGmHost::Invalidate(const RECT* rect)
{
    m_app.AddUpdateRect(rect);
}

// Draws at once, and only where something has been marked dirty, so Invalidate comes first. A
// screen must not call this from its own Draw: the dirty area is cleared only after Draw returns,
// so the calls would nest.
void CKuvAppGmHost::Redraw()
{
    m_app.Redraw();
}

// The effect runs to its end inside this call. Without a window it is not called at all and the
// result is false.
bool CKuvAppGmHost::RunEffect(const std::function<bool(const EFFECT_HOST&)>& effect)
{
    plat::IGameWindow* window = m_app.GetGameWindow();
    if (window == nullptr) return false;
    // The effect screen holds the game's input back while it lives.
    CWindowEffectScreen screen(window);
    EFFECT_HOST host;
    host.screen = &screen;
    host.timeRule = m_app.GetEffectTimeRule();
    host.pool = &g_GrpCtrl;
    // The effect must not keep the host or its screen pointer: both objects live on this stack
    // frame and are gone on return.
    return effect(host);
}

bool CKuvAppGmHost::CopyScreen(IGraphic* image)
{
    return m_app.CopyScreen(image);
}

void CKuvAppGmHost::GetWindowSize(int32_t& width, int32_t& height)
{
    width = m_app.GetSize(SIZE_WINDOW_W);
    height = m_app.GetSize(SIZE_WINDOW_H);
}

TEXTSTYLE CKuvAppGmHost::GetTextStyle()
{
    return m_app.GetConfig().textStyle;
}

// The pointer stays valid only until the matching PopSpriteCtrl, which destroys the pushed
// controller and puts the previous one back.
CSpriteCtrl* CKuvAppGmHost::PushSpriteCtrl()
{
    return m_app.PushSpriteCtrl();
}

void CKuvAppGmHost::PopSpriteCtrl()
{
    m_app.PopSpriteCtrl();
}

ISound* CKuvAppGmHost::NewSound(const char* fileName)
{
    return g_SndCtrl.New(fileName, false);
}

void CKuvAppGmHost::DeleteSound(ISound* sound)
{
    g_SndCtrl.Delete(sound);
}

bool CKuvAppGmHost::CanPlaySound()
{
    return m_app.CanPlaySound();
}

// A channel is scaled by the overall volume: half of kVolumeMax on both gives a quarter.
// SND_CH_ALL gives the overall value itself, an unknown channel 0.
int32_t CKuvAppGmHost::GetVolume(int channel)
{
    return m_app.GetVolume(channel);
}

bool CKuvAppGmHost::IsWindowActive()
{
    return m_app.IsActive() && !m_app.IsMinimized();
}

bool CKuvAppGmHost::GetCursorPos(POINT& client)
{
    return org::g_Input.GetCursorPos(client);
}

bool CKuvAppGmHost::IsKeyDown(uint8_t virtualKey)
{
    return org::g_Input.IsKeyDown(virtualKey);
}

void CKuvAppGmHost::ResendPointer()
{
    m_app.ResendPointer();
}

// Clearing WAIT_TEXT is more than a flag change: it counts as the end of the reveal and may set
// WAIT_CLICK.
void CKuvAppGmHost::SetWait(int flag, bool on)
{
    m_app.SetWait(flag, on);
}

bool CKuvAppGmHost::GetMode(int mode)
{
    return m_app.GetMode(mode);
}

// Switching mode 1 on can also act as a click, when the settings allow skipping at this point.
void CKuvAppGmHost::SetMode(int mode, bool on)
{
    m_app.SetMode(mode, on);
}

bool CKuvAppGmHost::IsCtrlSkip()
{
    return m_app.IsCtrlSkip();
}

void CKuvAppGmHost::ReplayVoice()
{
    m_app.ReplayVoice();
}

void CKuvAppGmHost::OnCommand(int command)
{
    m_app.OnCommand(command);
}

void CKuvAppGmHost::HideMesWndByPlayer()
{
    if (CMainWnd* window = m_app.GetMainWnd()) window->UpdateMesWnd(false, CMainWnd::kDefaultFade);
}

void CKuvAppGmHost::OnClick()
{
    m_app.OnClick();
}

// ---- the extras screen ----

EFFECT_TIME_RULE CKuvAppGmHost::GetEffectTimeRule()
{
    return m_app.GetEffectTimeRule();
}

bool CKuvAppGmHost::IsReturnToExtras()
{
    return m_app.IsReturnToExtras();
}

void CKuvAppGmHost::SetReturnToExtras(bool on)
{
    m_app.SetReturnToExtras(on);
}

bool CKuvAppGmHost::PostJumpScript(const char* name)
{
    return m_app.PostJumpScript(name);
}

// The 10 in the parameter is not enforced by the language; the caller's array must hold
// kVariantFlagCount entries.
void CKuvAppGmHost::GetVariantFlags(uint8_t flags[10])
{
    const uint8_t* variant = m_app.GetVariantFlags();
    for (int i = 0; i < kVariantFlagCount; ++i) flags[i] = variant[i];
}

int32_t CKuvAppGmHost::GetGlobalVariable(int32_t index)
{
    CSptCtrl* script = m_app.GetSptCtrl();
    return script != nullptr ? script->GetVariables().GetGlobal(index) : 0;
}

bool CKuvAppGmHost::SetLocalVariable(int32_t index, int32_t value)
{
    CSptCtrl* script = m_app.GetSptCtrl();
    return script != nullptr && script->GetVariables().SetLocal(index, value);
}

// ---- the script's sound channels ----

bool CKuvAppGmHost::PlayMusic(int channel, int number, const char* file, int32_t fadeMs, bool loop)
{
    CSptCtrl* script = m_app.GetSptCtrl();
    return script != nullptr && script->GetSound().PlaySound(channel, number, file, fadeMs, loop);
}

bool CKuvAppGmHost::PlayMusic2(int channel, int number, const char* intro, const char* loopFile, int32_t fadeMs,
                               bool loop)
{
    CSptCtrl* script = m_app.GetSptCtrl();
    return script != nullptr && script->GetSound().PlaySound2(channel, number, intro, loopFile, fadeMs, loop);
}

void CKuvAppGmHost::StopMusic(int channel, int number, int32_t fadeMs)
{
    if (CSptCtrl* script = m_app.GetSptCtrl()) script->GetSound().StopSound(channel, number, fadeMs);
}

// ---- the title screen ----

bool CKuvAppGmHost::OpenExtras()
{
    // The extras screen goes on top of the calling screen, which is paused, not closed, and
    // resumes when the extras end.
    return m_app.Gamen(GM_OMAKE, nullptr);
}

int CKuvAppGmHost::CloseMainWnd(int code)
{
    return m_app.CloseMainWnd(code);
}

// ---- the backlog screen ----

CBackLog* CKuvAppGmHost::GetBackLog()
{
    return m_app.GetBackLog();
}

// Characters without info are skipped, so positions in the list are not character indexes: with
// three characters and no info for index 1, it holds 0, 2 and the entry for others.
void CKuvAppGmHost::GetSpeakerColors(std::vector<LOG_SPEAKER_COLOR>& out)
{
    out.clear();
    for (int32_t i = 0; i < m_app.GetCharaCount(); ++i) {
        if (const tag_CHARA_INFO* chara = m_app.GetCharaInfo(i))
            out.push_back(LOG_SPEAKER_COLOR{org::ToStdString(chara->name), chara->color});
    }
    // Added last and in every case, so the list is never empty.
    out.push_back(LOG_SPEAKER_COLOR{CCharaCtrl::kOtherCharaName, m_app.GetConfig().otherCharaColor});
}

bool CKuvAppGmHost::IsCharaColorOff()
{
    return m_app.GetConfig().noCharaColor != 0;
}

IGmHost& GetDefaultGmHost()
{
    // Built on the first call and shared by all later callers.
    static CKuvAppGmHost host(g_Kuv);
    return host;
}

}  // namespace kuv
