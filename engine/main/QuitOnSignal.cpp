#include "engine/main/QuitOnSignal.h"

#include <QApplication>

#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "platform/qt/EventLoop.h"

namespace kuv {

void EndOnQuitSignal(CKuvApp& app)
{
    CMainWnd* mainWnd = app.GetMainWnd();
    const bool hasWindow = mainWnd != nullptr && mainWnd->GetWindow() != nullptr;
    if (hasWindow && QApplication::activeModalWidget() == nullptr) {
        mainWnd->CloseAtOnce();
        return;
    }
    // Closing the window under a dialog would be refused while the quit question is up (the close
    // is already in progress) and would pull the window away under a sheet that still uses it.
    // Ending the loops instead lets the dialog return as if closed without an answer.
    plat::QuitEventLoop(0);
}

}  // namespace kuv
