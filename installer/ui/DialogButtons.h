// The row of two buttons that ends the setup program's choice dialogs.
#pragma once

#include <string>

class QDialog;
class QBoxLayout;

namespace inst {

// Adds to layout the default button "1" (okText, accepts the dialog) and "ｷｬﾝｾﾙ" "2" (rejects it).
void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, const std::string& okText);

}  // namespace inst
