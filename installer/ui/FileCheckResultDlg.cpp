/*
 * Shows the lines of a finished check in a sorted list with a single OK button; everything is
 * built in the constructor, which copies the texts into list items, so the vector may go
 * afterwards.
 */
#include "installer/ui/FileCheckResultDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "installer/ui/DialogText.h"
#include "platform/qt/DialogUnits.h"

namespace inst {

CFileCheckResultDlg::CFileCheckResultDlg(const std::vector<std::string>& lines, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("137"));
    setWindowTitle(FromCp932("チェック結果"));
    auto* layout = new QVBoxLayout(this);
    plat::FitWindowToTitle(this);
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("1027"));
    // Enabled before filling, so items are placed in text order as they are added and the order in
    // which the check produced them is lost.
    list->setSortingEnabled(true);
    if (lines.empty()) {
        list->addItem(FromCp932("ファイルが見つかりませんでした。"));
    } else {
        for (const std::string& line : lines) list->addItem(FromCp932(line));
    }
    layout->addWidget(list, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(360, 300);
}

}  // namespace inst
