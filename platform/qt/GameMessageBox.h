// Modal message boxes of the game window.
#pragma once

#include <functional>

#include <QMessageBox>
#include <QString>

class QWidget;

namespace plat {

// Shows a modal box over `parent` with the caption and the CP932 text. `type` holds the button
// set (MB_OK_ONLY, MB_OKCANCEL_BUTTONS, MB_YESNO_BUTTONS; 3 gives Yes/No/Cancel) and the icon
// (MB_ICON_*; 0x10 gives the stop icon). Returns ID_OK, ID_CANCEL, ID_YES or ID_NO. A box closed
// without a button (Escape, the window manager) answers Cancel, No or OK, in that order of
// preference among the buttons it has.
int ShowGameMessageBox(QWidget* parent, const QString& caption, const char* textCp932, int type);

// For tests only: when set, every box is built as usual and handed to the hook instead of being
// shown; the hook's button is taken as the player's answer (QMessageBox::NoButton for a box
// closed without a button). Null restores the real dialog.
using MessageBoxHook = std::function<QMessageBox::StandardButton(QMessageBox& box)>;
void SetMessageBoxHookForTesting(MessageBoxHook hook);

}  // namespace plat
