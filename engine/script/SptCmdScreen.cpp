// The screen commands: Title and PlayerSel put a screen of the application on top of the game;
// the script waits while it is up.
//
// A screen that cannot be shown (a missing picture, a fade without a window) is logged and the
// script goes on after the command: the player has been told about the file, and a game that
// stopped here could not be played on.
#include "engine/ErrLog.h"
#include "engine/script/SptCmd.h"
#include "engine/script/SptHost.h"

namespace kuv {

bool CSptCmd::CMD_Title()
{
    if (m_appHost == nullptr) return false;
    if (!m_appHost->Gamen(SPT_SCREEN_TITLE)) {
        WriteErrLog("CSptCmd::CMD_Title(){ g_Kuv.GamenStart( CKuvApp::GM_TITLE, NULL ) == false }\n");
        // Without the title there is nothing for the extras screen to return to.
        return true;
    }
    // Back from a scene replay: the extras screen opens again over the title.
    if (m_appHost->IsReturnToExtras() && !m_appHost->Gamen(SPT_SCREEN_EXTRAS)) {
        WriteErrLog("CSptCmd::CMD_Title(){ g_Kuv.GamenStart( CKuvApp::GM_OMAKE, NULL ) == false }\n");
    }
    return true;
}

bool CSptCmd::CMD_PlayerSel()
{
    if (m_appHost == nullptr) return false;
    if (!m_appHost->Gamen(SPT_SCREEN_PLAYERSEL)) {
        WriteErrLog("CSptCmd::CMD_PlayerSel(){ g_Kuv.GamenStart( CKuvApp::GM_PLAYERSEL, NULL ) == false }\n");
    }
    return true;
}

}  // namespace kuv
