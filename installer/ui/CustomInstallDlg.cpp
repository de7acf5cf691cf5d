/*
 * Lets the player choose the destination folder and the install types. AddType collects the rows
 * before the dialog is shown, the first show turns them into list items, and from then on item i
 * and m_rows[i] stand for the same type. While the dialog is open the player's checks live only in
 * the list; accept copies them into the rows, so a cancelled dialog keeps the rows as they were
 * given. Code that sets checks itself blocks the list's signals and then refreshes the total by
 * hand.
 */
#include "installer/ui/CustomInstallDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "installer/core/PlayerPath.h"
#include "installer/core/SizeText.h"
#include "installer/ui/DialogButtons.h"
#include "installer/ui/DialogText.h"
#include "installer/ui/FolderBrowser.h"
#include "platform/qt/DialogUnits.h"

namespace inst {

namespace {

QPushButton* MakeButton(QWidget* parent, const char* text, int id)
{
    auto* button = new QPushButton(FromCp932(text), parent);
    button->setObjectName(QString::number(id));
    // Otherwise the button would become the dialog's default while it has the focus, and Enter
    // would press it instead of the OK button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Builds the controls without contents, because the rows arrive only after construction.
// m_destination starts as the given folder, so GetDestination has a usable answer even when OK is
// never pressed.
CCustomInstallDlg::CCustomInstallDlg(const std::string& destination, QWidget* parent)
    : QDialog(parent), m_initialDestination(destination), m_destination(destination)
{
    setWindowTitle(FromCp932("インストール設定"));
    auto* layout = new QVBoxLayout(this);
    plat::FitWindowToTitle(this);

    auto* target = new QGroupBox(FromCp932("インストール先"), this);
    auto* targetRow = new QHBoxLayout(target);
    m_edit = new QLineEdit(target);
    m_edit->setObjectName(QStringLiteral("1003"));
    QPushButton* browse = MakeButton(target, "参照", 1004);
    targetRow->addWidget(m_edit, 1);
    targetRow->addWidget(browse);
    layout->addWidget(target);
    connect(browse, &QPushButton::clicked, this, [this] { BrowseForInstallFolder(this, m_edit); });

    auto* files = new QGroupBox(FromCp932("インストールするファイル"), this);
    auto* grid = new QGridLayout(files);
    m_list = new QListWidget(files);
    m_list->setObjectName(QStringLiteral("1007"));
    m_comment = new QLabel(FromCp932("選択されたアイテムの説明"), files);
    m_comment->setObjectName(QStringLiteral("1008"));
    m_comment->setWordWrap(true);
    m_size = new QLabel(files);
    m_size->setObjectName(QStringLiteral("1009"));
    QPushButton* checkAll = MakeButton(files, "全部にチェックを付ける", 1022);
    QPushButton* uncheckAll = MakeButton(files, "全部のチェックをはずす", 1023);
    QPushButton* reset = MakeButton(files, "初期状態に戻す", 1021);
    grid->addWidget(m_list, 0, 0, 4, 1);
    grid->addWidget(m_comment, 0, 1);
    grid->addWidget(m_size, 1, 1);
    grid->addWidget(checkAll, 4, 0);
    grid->addWidget(uncheckAll, 5, 0);
    grid->addWidget(reset, 6, 0);
    layout->addWidget(files);
    connect(checkAll, &QPushButton::clicked, this, [this] { SetAllChecks(true); });
    connect(uncheckAll, &QPushButton::clicked, this, [this] { SetAllChecks(false); });
    connect(reset, &QPushButton::clicked, this, &CCustomInstallDlg::ResetToInitial);
    connect(m_list, &QListWidget::currentRowChanged, this, &CCustomInstallDlg::OnRowChanged);
    connect(m_list, &QListWidget::itemChanged, this, &CCustomInstallDlg::OnItemChanged);

    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("1029"));
    layout->addWidget(m_total);

    AddOkCancelRow(this, layout, "次へ");
}

void CCustomInstallDlg::AddType(bool selected, const std::string& name, const std::string& comment, uint64_t size,
                                int32_t insttype)
{
    // The list is filled only once, so a row added after the first show would get no item.
    m_rows.push_back(Row{selected, name, comment, size, insttype});
}

bool CCustomInstallDlg::IsTypeChecked(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_rows.size()) return false;
    // Until OK this is the state given to AddType, afterwards the player's choice.
    return m_rows[static_cast<size_t>(index)].selected;
}

void CCustomInstallDlg::showEvent(QShowEvent* event)
{
    // A dialog can be shown more than once. Filling it again would throw away the typed folder and
    // the checks.
    if (!m_filled) FillList();
    QDialog::showEvent(event);
}

void CCustomInstallDlg::FillList()
{
    m_filled = true;
    m_edit->setText(FromCp932(ToPlayerPath(m_initialDestination)));
    // Each new item and check state would otherwise call the handlers while the list is still half
    // filled. One UpdateTotal at the end replaces them.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const Row& row : m_rows) {
        auto* item = new QListWidgetItem(FromCp932(row.name), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(row.selected ? Qt::Checked : Qt::Unchecked);
    }
    m_comment->clear();
    m_size->clear();
    UpdateTotal();
}

void CCustomInstallDlg::OnRowChanged()
{
    const int index = m_list->currentRow();
    // The current row is -1 when nothing is selected; the description and size then stay as they
    // are.
    if (index < 0 || static_cast<size_t>(index) >= m_rows.size()) {
        UpdateTotal();
        return;
    }
    const Row& row = m_rows[static_cast<size_t>(index)];
    // Also gives the check to a minimal type that was added as not selected, as soon as its row
    // becomes current.
    if (row.insttype == 0) {
        const QSignalBlocker block(m_list);
        m_list->item(index)->setCheckState(Qt::Checked);
    }
    m_comment->setText(FromCp932(row.comment));
    m_size->setText(FromCp932(FormatTypeSize(row.size)));
    UpdateTotal();
}

void CCustomInstallDlg::OnItemChanged(QListWidgetItem* item)
{
    const int index = m_list->row(item);
    if (index < 0 || static_cast<size_t>(index) >= m_rows.size()) return;
    // A type of the minimal installation stays checked whichever row is current.
    if (m_rows[static_cast<size_t>(index)].insttype == 0 && item->checkState() != Qt::Checked) {
        // Without the blocker, putting the check back would emit itemChanged and enter this method
        // again.
        const QSignalBlocker block(m_list);
        item->setCheckState(Qt::Checked);
    }
    // Refreshes the total, and shows the description of the current row, which need not be the row
    // whose check box was clicked.
    OnRowChanged();
}

void CCustomInstallDlg::SetAllChecks(bool checked)
{
    const QSignalBlocker block(m_list);
    // The list has no items before the first show, so both counts bound the loop.
    for (int i = 0; i < m_list->count() && static_cast<size_t>(i) < m_rows.size(); ++i) {
        // Types of the minimal installation are passed over in both directions, so clearing all
        // checks leaves theirs in place.
        if (m_rows[static_cast<size_t>(i)].insttype == 0) continue;
        m_list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    UpdateTotal();
}

// Relies on m_rows still holding the states given to AddType, which is true until accept
// overwrites them. The folder goes back to the one passed to the constructor.
void CCustomInstallDlg::ResetToInitial()
{
    m_edit->setText(FromCp932(ToPlayerPath(m_initialDestination)));
    const QSignalBlocker block(m_list);
    for (int i = 0; i < m_list->count() && static_cast<size_t>(i) < m_rows.size(); ++i) {
        const Row& row = m_rows[static_cast<size_t>(i)];
        if (row.insttype == 0) continue;
        m_list->item(i)->setCheckState(row.selected ? Qt::Checked : Qt::Unchecked);
    }
    UpdateTotal();
}

// Adds up the list's present checks, not the rows' selected flags. With sizes 100, 200 and 300 and
// the first and third checked, the total is 400.
void CCustomInstallDlg::UpdateTotal()
{
    uint64_t total = 0;
    for (int i = 0; i < m_list->count() && static_cast<size_t>(i) < m_rows.size(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked) total += m_rows[static_cast<size_t>(i)].size;
    }
    m_total->setText(FromCp932(FormatTotalSize(total)));
}

void CCustomInstallDlg::accept()
{
    // No path test here: a text without a CP932 form leaves the destination empty.
    m_typed = m_edit->text().toStdString();
    if (!FromPlayerPath(m_typed, m_destination)) m_destination.clear();
    for (int i = 0; i < m_list->count() && static_cast<size_t>(i) < m_rows.size(); ++i) {
        // From here on the rows hold the player's choice, which IsTypeChecked reports after the
        // dialog has closed.
        m_rows[static_cast<size_t>(i)].selected = m_list->item(i)->checkState() == Qt::Checked;
    }
    QDialog::accept();
}

}  // namespace inst
