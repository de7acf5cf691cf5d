// A property sheet (IPropSheet) as a modal Qt dialog: one tab per page, the buttons "OK" and
// "キャンセル" (no Apply, no Help). The dialog knows nothing of what a page means: it builds one
// widget per declared control (objectName = the control id in decimal, so tests find controls),
// shows the page's State() and reports every player action back to the page. A state with an
// empty text leaves a caption (of a label, check, radio, button or frame) as declared; an edit
// always shows the state's text.
#pragma once

#include "platform/PropSheet.h"

class QWidget;

namespace plat {

// Runs the sheet over `parent` until the player closes it. A page is built and receives
// OnInitDialog when its tab is first shown. OK gives OnOK to every page that was shown; Cancel,
// Escape and the window's close box give OnCancel to them; then each receives OnDestroy. True
// when OK closed the sheet.
bool RunPropSheetDialog(QWidget* parent, IPropSheet& sheet);

}  // namespace plat
