// The menu commands: the window's own (screen modes, return to the title, the manual, the end)
// and those handed on to the application.
#include "engine/app/MainWnd.h"

#include <string>

#include "engine/ErrLog.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainMenu.h"
#include "engine/screens/GmHost.h"
#include "foundation/PathUtil.h"

namespace kuv {

void CMainWnd::SendAppCommand(int command)
{
    m_app->OnCommand(command);
}

void CMainWnd::OnCommand(uint32_t id)
{
    switch (id) {
    case CMD_RETURN_TITLE: OnReturnTitle(); break;
    case CMD_GAME_END:
        if (m_window != nullptr) m_window->Close();
        break;
    case CMD_FULL_SCREEN: OnFullScreen(); break;
    case CMD_WINDOW_MODE: OnWindowMode(); break;
    case CMD_TOGGLE_SCREEN:
        if (m_app->CanSwitchScreen()) OnToggleScreen();
        break;
    case CMD_CONFIG: SendAppCommand(APP_CMD_CONFIG); break;
    case CMD_SAVE: SendAppCommand(APP_CMD_SAVE); break;
    case CMD_LOAD: SendAppCommand(APP_CMD_LOAD); break;
    case CMD_QUICK_SAVE: SendAppCommand(APP_CMD_QUICK_SAVE); break;
    case CMD_QUICK_LOAD: SendAppCommand(APP_CMD_QUICK_LOAD); break;
    case CMD_MANUAL: OnManual(); break;
    default: break;
    }
}

void CMainWnd::OnReturnTitle()
{
    if (m_app->IsReturnToExtras()) {
        // A scene replayed from the extras screen goes back there instead.
        if (m_confirmReturn && m_app->MessageBox("おまけ画面に戻りますか？", kYesNoQuestion) != plat::ID_YES) return;
        SendAppCommand(APP_CMD_RETURN_EXTRAS);
        return;
    }
    if (m_confirmReturn && m_app->ShowKeyMessage("RETURN_TITLE", kYesNoQuestion) != plat::ID_YES) return;
    m_app->AutoSave(SAVE_SLOT_RETURN_TITLE, "－タイトルに戻る前のデータ－\n");
    SendAppCommand(APP_CMD_RETURN_TITLE);
}

void CMainWnd::OnManual()
{
    const org::CString help = m_app->GetString(STR_HELP);
    if (help.IsNull() || help.GetStrLength() == 0) {
        WriteErrLog("CMainWnd::OnManual(){ GetString( STR_HELP ) == NULL }\n");
        return;
    }
    const org::CString folder = m_app->GetString(STR_EXEC_DIR);
    std::string path = org::ToStdString(folder);
    AddBackslash(path);
    path += help.GetBuf();
    // The desktop's program for the document shows it; asking again is left to that program
    // (most bring their open window forward).
    IAppPlatform* platform = m_app->GetPlatform();
    if (platform == nullptr || !platform->OpenDocument(path.c_str())) {
        WriteErrLog("CMainWnd::OnManual(){ OpenDocument( %s ) == false }\n", path.c_str());
    }
}

}  // namespace kuv
