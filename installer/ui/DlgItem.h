// Dialog items by control id. The setup program's dialogs are built in code and name each
// control with its id in decimal (objectName "1003"), so handlers and tests reach a control the
// way the dialog resources did.
#pragma once

class QWidget;

namespace inst {

// The control of that id among the dialog's children; null when the dialog is null or has none.
QWidget* GetDlgItem(QWidget* dialog, int itemId);

// Sets the control's text (label, button, check box, edit, group box) from CP932. False when the
// dialog or the control is missing, the text is null or the control holds no text.
bool SetDlgItemTextSafe(QWidget* dialog, int itemId, const char* textCp932);

// Enables or disables the control. True when it was disabled before the call; false also when
// the dialog or the control is missing.
bool EnableDlgItem(QWidget* dialog, int itemId, bool enable);

}  // namespace inst
