// The application's commands from the menu, the message window and the screens.
#include "engine/app/KuvApp.h"

namespace kuv {

void CKuvApp::OnCommand(int /*command*/)
{
    // Not yet: the engine commands (settings, save and load sheets, quick save and load, return
    // to the title) arrive with the screens and the save data.
}

}  // namespace kuv
