/*
 * Ends a choice dialog with its confirming and cancelling buttons, wired to accept and reject;
 * both are virtual, so a dialog's own accept still runs first.
 */
#include "installer/ui/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "installer/ui/DialogText.h"

namespace inst {

void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, const std::string& okText)
{
    // The box orders its buttons by role and platform style, not by the order of adding.
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(FromCp932(okText), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(FromCp932("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

}  // namespace inst
