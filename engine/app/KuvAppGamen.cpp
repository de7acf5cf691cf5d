// The screen stack (backlog, title, protagonist selection, extras, zoom view): the top screen
// holds the script (WAIT_GAMEN), takes the input and draws the window; the one below it pauses.
// Also the stack of sprite controllers that screens push to keep the game picture behind them.
#include "engine/ErrLog.h"
#include "engine/app/KuvApp.h"
#include "engine/app/KuvAppGmHost.h"
#include "engine/app/MainMenu.h"
#include "engine/app/MainWnd.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/GmBase.h"
#include "engine/screens/GmStretch.h"
#include "engine/script/SptCtrl.h"
#include "engine/screens/GmLogB.h"
#include "engine/screens/GmOmake.h"
#include "engine/screens/GmPlayerSel.h"
#include "engine/screens/GmTitle.h"

namespace kuv {

void CKuvApp::EnableMenuCommand(uint32_t command, bool enabled)
{
    EnableMenu(command, enabled ? 0u : kMenuGrayed);
}

IGmHost* CKuvApp::GetGmHost()
{
    if (!m_gmHost) m_gmHost = std::make_unique<CKuvAppGmHost>(*this);
    return m_gmHost.get();
}

std::unique_ptr<CGmBase> CKuvApp::CreateGamen(int index)
{
    if (m_gamenFactory) return m_gamenFactory(index);
    // The screens reach this application object (not only the program's g_Kuv).
    IGmHost* host = GetGmHost();
    if (index == GM_STRETCH) return std::make_unique<org::CGmStretch>(host);
    switch (index) {
    case GM_LOG:
        return std::make_unique<CGmLogB>(host);
    case GM_TITLE: {
        // The game unlocks the extras with global variable 90; an array that does not reach it
        // counts as 0.
        const CSptVariables* variables = m_sptCtrl ? &m_sptCtrl->GetVariables() : nullptr;
        auto title = std::make_unique<CGmTitle>(host);
        title->SetExtrasUnlocked(variables != nullptr && variables->GetGlobalCount() > 90 && variables->GetGlobal(90) != 0);
        return title;
    }
    case GM_PLAYERSEL:
        return std::make_unique<CGmPlayerSel>(host);
    case GM_OMAKE:
        return std::make_unique<CGmOmake>(host);
    default:
        return nullptr;
    }
}

bool CKuvApp::Gamen(int index, void* param)
{
    std::unique_ptr<CGmBase> screen = CreateGamen(index);
    if (!screen) {
        WriteErrLog("CKuvApp::Gamen( GM_INDEX %d )(){ pBase == NULL }\n", index);
        return false;
    }
    if (index == GM_LOG || index == GM_STRETCH) screen->SetTextStyle(&m_config.textStyle);
    if (!screen->Initialize(param)) {
        WriteErrLog("CKuvApp::Gamen( GM_INDEX %d ){ pBase->Initialize() == false }\n", index);
        return false;
    }
    if (!screen->Start()) {
        WriteErrLog("CKuvApp::Gamen( GM_INDEX %d ){ pBase->Start() == false }\n", index);
        return false;
    }
    // Only a screen that is up changes the menus: one that did not open (a picture missing)
    // must not leave them greyed with nothing on screen to end.
    ApplyGamenOpened(index);
    if (!m_gamen.empty()) m_gamen.back().screen->Pause(true);
    m_gamen.push_back(GAMEN_ENTRY{std::move(screen), index});
    SetWait(WAIT_GAMEN, true);
    if (m_mainWnd != nullptr) m_mainWnd->SetCurrentScreen(m_gamen.back().screen.get());
    return true;
}

void CKuvApp::ApplyGamenOpened(int index)
{
    switch (index) {
    case GM_LOG:
    case GM_STRETCH:
        EnableMenuCommand(CMD_CONFIG, false);
        // During a scene replay saving and loading stay as the replay set them (off): a replay
        // can never be saved from the backlog or the zoom view.
        if (!IsReturnToExtras()) {
            EnableMenuCommand(CMD_SAVE, false);
            EnableMenuCommand(CMD_LOAD, false);
        }
        EnableMenuCommand(CMD_RETURN_TITLE, false);
        break;
    case GM_TITLE:
        if (m_backLog) m_backLog->Clear();
        m_lastMessage = "";
        if (plat::IGameWindow* window = GetGameWindow()) window->SetCommandText(CMD_RETURN_TITLE, kReturnTitleText);
        EnableMenuCommand(CMD_RETURN_TITLE, false);
        EnableMenuCommand(CMD_CONFIG, true);
        EnableMenuCommand(CMD_SAVE, false);
        EnableMenuCommand(CMD_LOAD, false);
        break;
    default:
        break;
    }
}

CGmBase* CKuvApp::GetTopGamen() const
{
    return m_gamen.empty() ? nullptr : m_gamen.back().screen.get();
}

bool CKuvApp::GamenEnd()
{
    if (m_gamen.empty()) return false;
    CGmBase* top = m_gamen.back().screen.get();
    if (top->IsActive() && !top->End()) {
        WriteErrLog("CKuvApp::GamenEnd(){ GmInfo.pGmBase->End() == false }\n");
        return false;
    }
    if (EndTopGamen()) ResumeGamen();
    return true;
}

bool CKuvApp::EndTopGamen()
{
    if (m_gamen.empty()) return false;
    GAMEN_ENTRY& top = m_gamen.back();
    const bool extras = IsReturnToExtras();
    switch (top.index) {
    case GM_STRETCH:
        if (auto* view = dynamic_cast<org::CGmStretch*>(top.screen.get())) {
            // The zoom flag and the picture change together: a view that could not copy its
            // picture changes neither.
            const auto* result = static_cast<const org::GM_STRETCH_RESULT*>(view->GetResultData());
            if (result != nullptr && result->image != nullptr && SetGamePicture(result->image)) {
                m_config.variant[0] = result->zoom != 0 ? 1 : 0;
                // The slots follow the level, so that the next picture composed has its size.
                if (m_sptCtrl) m_sptCtrl->GetGraphics().RestoreGraphics();
                AddUpdateRect(nullptr);
            }
        }
        [[fallthrough]];
    case GM_LOG:
        if (!extras) {
            EnableMenuCommand(CMD_SAVE, true);
            EnableMenuCommand(CMD_LOAD, true);
        }
        EnableMenuCommand(CMD_CONFIG, true);
        EnableMenuCommand(CMD_RETURN_TITLE, true);
        break;
    case GM_TITLE:
        // The item says where it leads: back to the extras screen while a replay runs.
        if (plat::IGameWindow* window = GetGameWindow()) {
            window->SetCommandText(CMD_RETURN_TITLE, extras ? kReturnExtrasText : kReturnTitleText);
        }
        EnableMenuCommand(CMD_SAVE, !extras);
        EnableMenuCommand(CMD_LOAD, !extras);
        EnableMenuCommand(CMD_RETURN_TITLE, true);
        m_wait.fill(0);   // all at once: no end-of-reveal rule may set the click wait again
        // Back from a scene replay the title drew itself into the game picture's canvas: the
        // game shows again composed from its own pictures.
        if (m_spriteCtrl) m_spriteCtrl->AddUpdateRect(nullptr);
        break;
    default:
        break;
    }
    if (m_mainWnd != nullptr && m_mainWnd->GetCurrentScreen() == top.screen.get()) m_mainWnd->SetCurrentScreen(nullptr);
    top.screen->Release();
    m_gamen.pop_back();
    return true;
}

bool CKuvApp::ResumeGamen()
{
    if (m_gamen.empty()) {
        SetWait(WAIT_GAMEN, false);
        if (m_mainWnd != nullptr) m_mainWnd->SetCurrentScreen(nullptr);
    } else {
        CGmBase* top = m_gamen.back().screen.get();
        if (m_mainWnd != nullptr) m_mainWnd->SetCurrentScreen(top);
        top->Pause(false);
    }
    ResendPointer();
    AddUpdateRect(nullptr);
    return true;
}

bool CKuvApp::EndAllGamen()
{
    while (EndTopGamen()) {
    }
    ResumeGamen();
    SetWait(WAIT_GAMEN, false);
    return true;
}

CSpriteCtrl* CKuvApp::PushSpriteCtrl()
{
    // The new controller exists before anything moves, so a failure leaves the stack as it was.
    auto fresh = std::make_unique<CSpriteCtrl>();
    m_pushedSprites.push_front(std::move(m_spriteCtrl));
    m_spriteCtrl = std::move(fresh);
    return m_spriteCtrl.get();
}

CSpriteCtrl* CKuvApp::PopSpriteCtrl()
{
    if (m_pushedSprites.empty()) return nullptr;
    m_spriteCtrl = std::move(m_pushedSprites.front());
    m_pushedSprites.pop_front();
    AddUpdateRect(nullptr);
    return m_spriteCtrl.get();
}

}  // namespace kuv
