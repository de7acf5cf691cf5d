/*
 * Shows six check boxes in two groups of three and stores their states as flags when OK is
 * pressed. One running index links a box, its object name and its flag, so changing the order of
 * the boxes changes what the flags mean to their reader.
 */
#include "installer/ui/ShortcutDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "installer/ui/DialogButtons.h"
#include "installer/ui/DialogText.h"
#include "platform/qt/DialogUnits.h"

namespace inst {

CShortcutDlg::CShortcutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(FromCp932("ショートカットの設定"));
    static const char* const kTexts[] = {"実行ファイルへのショートカットを作成する",
                                         "マニュアルへのショートカットを作成する",
                                         "アンインストールへのショートカットを作成する"};
    auto* layout = new QVBoxLayout(this);
    plat::FitWindowToTitle(this);
    for (int group = 0; group < 2; ++group) {
        auto* box = new QGroupBox(FromCp932(group == 0 ? "スタートメニュー" : "デスクトップ"), this);
        auto* inner = new QVBoxLayout(box);
        for (int i = 0; i < 3; ++i) {
            // The first box of the second group gets 1 * 3 + 0 = 3, so id 1033, and is the last
            // one that opens checked.
            const int index = group * 3 + i;
            auto* check = new QCheckBox(FromCp932(kTexts[i]), box);
            check->setObjectName(QString::number(1030 + index));
            check->setChecked(index < 4);
            inner->addWidget(check);
            m_boxes[index] = check;
        }
        layout->addWidget(box);
    }
    AddOkCancelRow(this, layout, "ｲﾝｽﾄｰﾙ開始");
}

// Until this runs all flags are false, so they say nothing about the boxes after a Cancel.
void CShortcutDlg::accept()
{
    for (size_t i = 0; i < m_boxes.size(); ++i) m_flags[i] = m_boxes[i]->isChecked();
    QDialog::accept();
}

}  // namespace inst
