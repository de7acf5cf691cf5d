/*
 * Finds a dialog's control by its decimal id and changes its text or enabled state. Both setters
 * look the control up through GetDlgItem, so a null dialog or an unknown id ends in false.
 */
#include "installer/ui/DlgItem.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "platform/qt/QtText.h"

namespace inst {

QWidget* GetDlgItem(QWidget* dialog, int itemId)
{
    if (dialog == nullptr) return nullptr;
    // The search also enters nested widgets, so controls inside a group box are found.
    return dialog->findChild<QWidget*>(QString::number(itemId));
}

bool SetDlgItemTextSafe(QWidget* dialog, int itemId, const char* textCp932)
{
    QWidget* item = GetDlgItem(dialog, itemId);
    if (item == nullptr || textCp932 == nullptr) return false;
    const QString text = plat::QStringFromCp932(textCp932);
    if (auto* label = qobject_cast<QLabel*>(item)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(item)) {
        button->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(item)) {
        edit->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(item)) {
        group->setTitle(text);
    } else {
        return false;
    }
    return true;
}

bool EnableDlgItem(QWidget* dialog, int itemId, bool enable)
{
    QWidget* item = GetDlgItem(dialog, itemId);
    if (item == nullptr) return false;
    // Its own state, as the window style held it, not one inherited from a disabled parent.
    const bool wasDisabled = item->testAttribute(Qt::WA_ForceDisabled);
    // The old state has to be read before this call, which rewrites the attribute.
    item->setEnabled(enable);
    return wasDisabled;
}

}  // namespace inst
