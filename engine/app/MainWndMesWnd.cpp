// The main window's message window: made with the window, fed by the application's message flow.
#include "engine/app/MainWnd.h"

#include <string>

#include "engine/ErrLog.h"
#include "engine/app/KuvApp.h"
#include "engine/screens/GmHost.h"
#include "engine/screens/MesWnd.h"

namespace kuv {

// The position is remembered after the window accepts the call, so a failure leaves m_mesWndPos at
// its former value. A missing window takes the same log path as one that refuses.
bool CMainWnd::SetMesWnd(int32_t x, int32_t y, const char* fileName, const char* buttonFileName)
{
    if (fileName == nullptr || buttonFileName == nullptr) {
        WriteErrLog("CMainWnd::SetMesWnd(){ pFileName == NULL || pFNameGrpBtn == NULL }\n");
        return false;
    }
    if (m_pMesWnd == nullptr || !m_pMesWnd->SetMesWnd(x, y, fileName, buttonFileName)) {
        WriteErrLog("CMainWnd::SetMesWnd(){ m_pMesWnd.SetMesWnd( x, y, pFileName ) == FALSE }\n");
        return false;
    }
    m_mesWndPos = POINT{x, y};
    return true;
}

// The text is handed over before the window is shown. Refused text is logged and nothing is shown;
// a failed show returns false without a log line here, with the new text already set.
bool CMainWnd::SetText(const char* text, int32_t revealSpeed)
{
    if (m_pMesWnd == nullptr || !m_pMesWnd->SetText(text, revealSpeed)) {
        WriteErrLog("CMainWnd::SetText(){ m_pMesWnd->SetText( pText ) == false }\n");
        return false;
    }
    if (!ShowMesWnd(kDefaultFade)) return false;
    // Slides the window back if it was hidden, which also ends the script's wait, and queues the
    // text area for repainting even when the window was visible already.
    UpdateMesWnd(true, kDefaultFade);
    return true;
}

// kDefaultFade is a marker, not a duration: it is swapped for GetDefaultFadeTime() here, and
// another value is passed on as given.
bool CMainWnd::ShowMesWnd(int32_t fadeMs)
{
    return m_pMesWnd != nullptr && m_pMesWnd->Show(fadeMs == kDefaultFade ? GetDefaultFadeTime() : fadeMs);
}

bool CMainWnd::HideMesWnd(int32_t fadeMs)
{
    return m_pMesWnd != nullptr && m_pMesWnd->Hide(fadeMs == kDefaultFade ? GetDefaultFadeTime() : fadeMs);
}

void CMainWnd::UpdateMesWnd(bool show, int32_t fadeMs)
{
    if (m_pMesWnd == nullptr) return;
    // The slide and the wait flag change together, and not when the state already matches, so a
    // repeated call starts no second slide.
    if (m_pMesWnd->IsShown() != show) {
        m_pMesWnd->SlideWindow(show, fadeMs == kDefaultFade ? GetDefaultFadeTime() : fadeMs);
        // While the player keeps the window hidden the script waits.
        m_app->SetWait(WAIT_MESWND, !show);
    }
    RECT rect = m_pMesWnd->GetTextRect();
    m_app->AddUpdateRect(&rect);
}

bool CMainWnd::ClearMesWndText()
{
    return m_pMesWnd != nullptr && m_pMesWnd->ClearText();
}

bool CMainWnd::IsMesWndOpen() const
{
    return m_pMesWnd != nullptr && m_pMesWnd->IsOpen();
}

bool CMainWnd::IsMesWndShowingMessage() const
{
    return IsMesWndOpen() && m_pMesWnd->GetText().GetStrLength() > 0;
}

// Open and shown are separate states: a closed window gives false here, although it is not visible
// either.
bool CMainWnd::IsMesWndHiddenByPlayer() const
{
    return m_pMesWnd != nullptr && m_pMesWnd->IsOpen() && !m_pMesWnd->IsShown();
}

void CMainWnd::SetMesWndButton(int button, bool enable)
{
    if (m_pMesWnd == nullptr) return;
    m_pMesWnd->EnableBtn(button, enable, true);
    // Replays the cursor's position as a move without button flags, so the window can react to the
    // changed button under a resting mouse. Skipped when the host cannot tell the position.
    POINT cursor{0, 0};
    if (m_gmHost && m_gmHost->GetCursorPos(cursor)) m_pMesWnd->OnMouseMove(MouseFlags(0), cursor.x, cursor.y);
}

void CMainWnd::DrawMesWndButton(int button, int state)
{
    if (m_pMesWnd != nullptr) m_pMesWnd->DrawBtn(button, state);
}

void CMainWnd::SetMesWndMode(int32_t revealSpeed)
{
    if (m_pMesWnd != nullptr) m_pMesWnd->SetSpeed(revealSpeed);
}

void CMainWnd::FinishReveal()
{
    if (m_pMesWnd != nullptr) m_pMesWnd->FinishReveal();
}

void CMainWnd::UpdateReveal()
{
    if (m_pMesWnd != nullptr) m_pMesWnd->UpdateReveal();
}

void CMainWnd::SetTextStyle(const TEXTSTYLE& style)
{
    if (m_pMesWnd != nullptr) m_pMesWnd->SetTextStyle(&style);
}

const TEXTSTYLE* CMainWnd::GetTextStyle() const
{
    return m_pMesWnd != nullptr ? &m_pMesWnd->GetTextStyle() : nullptr;
}

int32_t CMainWnd::GetDefaultFadeTime() const
{
    const KUV_CONFIG& config = m_app->GetConfig();
    int32_t time = config.noUseEffect != 0 ? 0 : config.effectSpeed;
    // Skipping overrides the configuration: the time is 0 even with effects on.
    if (m_app->IsSkip()) return 0;
    if (m_app->GetMode(2)) {
        time = (config.noUseEffect != 0 || config.effectSpeed == 0) ? 0 : time * config.effectSpeed / 255;
    }
    return time;
}

}  // namespace kuv
