// The frame loop: dirty areas into the window, the per-pass updates, the wait flags and the
// modes that decide whether the script steps.
#include "engine/app/KuvApp.h"

#include <algorithm>

#include "engine/app/MainWnd.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/GmBase.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SptCtrl.h"

namespace kuv {

int CKuvApp::OnIdle(int /*count*/)
{
    CollectUpdates();
    if (IsUpdate()) Redraw();
    if (!IsActive() && !m_config.nonactivePlayGame) return 0;
    Update();
    if (!m_config.nonactivePlayGame && (!IsActive() || IsMinimized())) return 0;
    if (IsWaiting()) return 0;
    // Without a running script there is nothing to do until the next event, so the loop may
    // block instead of spinning.
    const bool stepping = m_sptCtrl && m_sptCtrl->IsRunning() && !m_sptCtrl->IsBreak();
    if (stepping) m_sptCtrl->TimerProc();
    if (IsUpdate()) Redraw();
    return stepping ? 1 : 0;
}

void CKuvApp::CollectUpdates()
{
    if (m_spriteCtrl) {
        m_spriteCtrl->CollectUpdates();
        if (m_spriteCtrl->IsUpdate()) {
            RECT rect = m_spriteCtrl->GetUpdateRect().ToRECT();
            AddUpdateRect(&rect);
        }
    }
    if (CMesWnd* mesWnd = m_mainWnd != nullptr ? m_mainWnd->GetMesWnd() : nullptr) {
        ver2::CSpriteCtrl& sprites = *mesWnd;
        if (sprites.IsUpdate()) {
            RECT rect = sprites.GetUpdateRect().ToRECT();
            AddUpdateRect(&rect);
            sprites.ClearUpdate();
        }
    }
    if (CGmBase* top = GetTopGamen()) {
        if (top->IsUpdate()) {
            RECT rect{0, 0, 0xffff, 0xffff};
            if (top->GetUpdateRect(&rect) == nullptr) rect = RECT{0, 0, 0xffff, 0xffff};
            AddUpdateRect(&rect);
            top->ClearUpdate();
        }
    }
}

void CKuvApp::Update()
{
    // Not yet: message-window buttons and reveal, sound waits, movie poll and the deferred
    // commands.
    if (m_mainWnd != nullptr) m_mainWnd->UpdateReveal();
    if (m_sptCtrl) m_sptCtrl->GetSound().UpdateSoundWait();
    if (CGmBase* top = GetTopGamen()) {
        if (!top->IsActive()) GamenEnd();
    }
}

void CKuvApp::Redraw()
{
    if (!m_spriteCtrl || m_backBuffer == nullptr || !IsUpdate()) return;
    const int32_t width = m_backBuffer->GetWidth();
    const int32_t height = m_backBuffer->GetHeight();
    // The dirty area clipped to the back buffer; the whole-area mark (0xffff) is larger than any.
    const org::CRect& dirty = GetUpdateRect();
    RECT clip{std::max(dirty.left, 0), std::max(dirty.top, 0), std::min(dirty.right, width),
              std::min(dirty.bottom, height)};
    if (clip.right > clip.left && clip.bottom > clip.top) {
        IGraphic* canvas = m_spriteCtrl->Render();
        if (CGmBase* top = GetTopGamen()) {
            // A screen covers the game picture.
            if (!top->Draw(clip, m_backBuffer)) m_backBuffer->FillRect(clip, 0, 0, 0, 255);
            top->ClearUpdate();
        } else if (canvas != nullptr) {
            m_backBuffer->Draw(canvas, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, clip.left,
                               clip.top, 0);
        } else {
            m_backBuffer->FillRect(clip, 0, 0, 0, 255);
        }
        if (GetTopGamen() == nullptr && m_mainWnd != nullptr && m_mainWnd->GetMesWnd() != nullptr) {
            m_mainWnd->GetMesWnd()->DrawTo(clip, m_backBuffer);
        }
        PresentToWindow(clip);
    }
    ClearUpdate();
}

bool CKuvApp::GetWait(int flag) const
{
    return flag >= 0 && flag < WAIT_COUNT && m_wait[static_cast<size_t>(flag)] != 0;
}

bool CKuvApp::IsWaiting() const
{
    return std::any_of(m_wait.begin(), m_wait.end(), [](uint8_t flag) { return flag != 0; });
}

void CKuvApp::SetActive(bool active)
{
    m_active = active ? 1 : 0;
    if (m_platform != nullptr && m_ownsInstance) {
        if (active) {
            m_platform->ScreenSaver().Inhibit(org::ToStdString(m_strings[STR_TITLE]).c_str(), "ゲーム中");
        } else {
            m_platform->ScreenSaver().Release();
        }
    }
    if (m_mainWnd == nullptr || IsMinimized() || m_config.nonactivePlaySound) return;
    ApplySoundFocus(active);
}

bool CKuvApp::IsSkip() const
{
    return IsCtrlHeld() || (m_skipMode != 0 && CanSkip());
}

bool CKuvApp::IsCtrlSkip() const
{
    return IsCtrlHeld() || m_skipMode != 0;
}

bool CKuvApp::CanSkip() const
{
    if (m_config.skipMode == 0) return true;
    // skip_mode 1 skips only text already read.
    return m_config.skipMode == 1 && m_sptCtrl && m_sptCtrl->GetReadTracker().IsRead();
}

bool CKuvApp::GetMode(int mode) const
{
    switch (mode) {
    case 0: return m_autoMode != 0;
    case 1: return m_skipMode != 0;
    case 2: return m_config.effectScaling != 0;
    default: return false;
    }
}

}  // namespace kuv
