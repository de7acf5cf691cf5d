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

namespace {

// The game is held while another program has the focus or the window is minimised (unless the
// settings let it play on): the script does not step.
bool IsHeld(const CKuvApp& app)
{
    return !app.GetConfig().nonactivePlayGame && (!app.IsActive() || app.IsMinimized());
}

bool IsChoiceUp(const CKuvApp& app)
{
    const CSptCtrl* ctrl = app.GetSptCtrl();
    return ctrl != nullptr && ctrl->IsSelecting();
}

// Whether the next passes of the frame loop have work that no event will bring: something moves
// or is polled. Waits that end on timers of their own (the click wait, the timed wait) or on the
// player's input (the message window the player hid, a screen without timed work) are not
// polled. Whatever else a pass comes to poll (the movie) must keep the frame timer running here.
bool NeedsFrameTicks(const CKuvApp& app)
{
    // Deferred commands run on the next pass.
    if (app.HasDeferredCommands()) return true;
    const CMainWnd* window = app.GetMainWnd();
    // A screen is ticked only while it has timed work; its input comes as events.
    const CGmBase* top = app.GetTopGamen();
    const CGmBase* current = window != nullptr ? window->GetCurrentScreen() : nullptr;
    if ((top != nullptr && top->WantsTicks()) || (current != nullptr && current->WantsTicks())) return true;
    // While the game is held the passes change nothing; the event that ends the hold brings the
    // next pass.
    if (IsHeld(app)) return false;
    // A choice on screen is served by polling the pointer and the keys, once a tick.
    if (IsChoiceUp(app)) return true;
    for (int flag = 0; flag < WAIT_COUNT; ++flag) {
        // A screen's end comes from its input or its own ticks (asked for above).
        if (flag == WAIT_CLICK || flag == WAIT_TIMER || flag == WAIT_MESWND || flag == WAIT_GAMEN) continue;
        if (app.GetWait(flag)) return true;
    }
    // The reveal goes on even when the script no longer waits for it (a screen cleared the waits).
    // A sound wait shows as WAIT_SOUND.
    const CMesWnd* mesWnd = window != nullptr ? window->GetMesWnd() : nullptr;
    if (mesWnd != nullptr && mesWnd->GetRevealState() == REVEAL_RUNNING) return true;
    // Skipping reads on by itself.
    return app.IsCtrlSkip();
}

}  // namespace

int CKuvApp::OnIdle(int /*count*/)
{
    // Skipping and the screens read what is held now, not what the last events said.
    if (m_mainWnd != nullptr) m_mainWnd->SyncHeldInput();
    CollectUpdates();
    if (IsUpdate()) Redraw();
    int more = 0;
    if (IsActive() || m_config.nonactivePlayGame) {
        Update();
        if (!IsHeld(*this) && !IsWaiting()) {
            // Without a running script there is nothing to do until the next event, so the loop
            // may block instead of spinning.
            const bool stepping = m_sptCtrl && m_sptCtrl->IsRunning() && !m_sptCtrl->IsBreak();
            if (stepping) m_sptCtrl->TimerProc();
            if (IsUpdate()) Redraw();
            // A choice waits on the player: it is served on the frame timer's ticks, not by
            // passes one after another that would keep a core busy.
            more = stepping && !IsChoiceUp(*this) ? 1 : 0;
        }
    }
    // While the player reads, nothing moves: what this pass changed is shown now and the frame
    // timer stops, so the process sleeps until the player or a wait's own timer wakes it. A pass
    // that finds something moving again starts the timer.
    const bool moving = more != 0 || NeedsFrameTicks(*this);
    if (!moving) {
        CollectUpdates();
        if (IsUpdate()) Redraw();
    }
    // Without the frame timer the loop keeps calling instead, so the game still moves.
    if (m_mainWnd != nullptr && !m_mainWnd->RunFrameTimer(moving)) more = 1;
    return more;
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

void CKuvApp::FollowMesWndButtons()
{
    CMesWnd* mesWnd = m_mainWnd != nullptr ? m_mainWnd->GetMesWnd() : nullptr;
    if (mesWnd == nullptr) return;
    const uint8_t skip = IsCtrlSkip() ? 1 : 0;
    if (skip != m_shownSkip) {
        m_mainWnd->DrawMesWndButton(MESBTN_SKIP, skip != 0 ? BTN_PRESSED : BTN_NORMAL);
        m_shownSkip = skip;
    }
    const uint8_t autoMode = m_autoMode != 0 ? 1 : 0;
    if (autoMode != m_shownAuto) {
        m_mainWnd->DrawMesWndButton(MESBTN_AUTO, autoMode != 0 ? BTN_PRESSED : BTN_NORMAL);
        m_shownAuto = autoMode;
    }
    // Rebuilding the window enables all its buttons: a scene replay, which has saving off, must
    // not get them back.
    const struct {
        int flag;
        int buttons[2];
    } groups[] = {{MENU_FLAG_SAVE, {MESBTN_SAVE, MESBTN_QSAVE}}, {MENU_FLAG_LOAD, {MESBTN_LOAD, MESBTN_QLOAD}}};
    for (const auto& group : groups) {
        const bool enabled = IsMenuEnabled(group.flag);
        for (int button : group.buttons) {
            if (mesWnd->IsBtnEnabled(button) != enabled) m_mainWnd->SetMesWndButton(button, enabled);
        }
    }
}

void CKuvApp::Update()
{
    if (IsActive()) FollowMesWndButtons();
    // Only PlayMovie lists a player and sets WAIT_MOVIE; a reset that cleared the wait still
    // leaves the players to be released here.
    if (m_movCtrl && !m_movies.empty()) PollMovies();
    RunCommands();
    PollObjects();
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
        if (m_mainWnd != nullptr && m_mainWnd->IsMoviePlaying())
            PresentAroundMovie(clip);
        else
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
