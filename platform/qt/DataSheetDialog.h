// The save and load sheet as a modal Qt dialog: one tab per page of eight rows, a close button,
// the comment editor behind each row's edit button. What the sheet means stays in the IDataSheet;
// the dialog only shows it and reports what the player does.
#pragma once

#include "platform/DataSheet.h"

class QWidget;

namespace plat {

// Runs the sheet over `parent` until it closes: by the close button, Escape, the window's close
// box, a slot click the sheet answers with true, or the right-button gesture. sheet.OnClosed gets
// the tab shown last, exactly once, as the sheet's last call.
void RunDataSheetDialog(QWidget* parent, IDataSheet& sheet);

}  // namespace plat
