// The "参照" button of the install dialogs: the folder browser over the destination edit.
#pragma once

class QLineEdit;
class QWidget;

namespace inst {

// Opens the folder browser "インストール先の選択" (folders only) on the edit's folder without its
// trailing separator; a chosen folder replaces the edit's text as a logical name ending with '\'.
// False when the user cancelled or the folder has no logical (CP932) name; the edit is then kept.
bool BrowseForInstallFolder(QWidget* parent, QLineEdit* edit);

}  // namespace inst
