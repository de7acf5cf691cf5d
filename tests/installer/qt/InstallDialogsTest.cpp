// The install-option dialogs on the offscreen platform: the controls they open with, what OK
// gives back, the mandatory type, the size texts, the refusals that keep the simple dialog open,
// and the dialog item helpers they are built on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "installer/core/FileList.h"
#include "installer/core/PlayerPath.h"
#include "installer/ui/CustomInstallDlg.h"
#include "installer/ui/DialogText.h"
#include "installer/ui/DlgItem.h"
#include "installer/ui/InstallTypeDlg.h"
#include "installer/ui/ShortcutDlg.h"
#include "platform/qt/GameMessageBox.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using inst::FromCp932;

// A function that returns a value cannot use ASSERT, so EXPECT logs the id of a missing control
// before the caller receives the null pointer.
template <typename T>
T* Item(QWidget& dialog, int id)
{
    T* item = dialog.findChild<T*>(QString::number(id));
    EXPECT_NE(nullptr, item) << id;
    return item;
}

// Labels are compared as narrow strings, so the literals in the tests must have the encoding that
// ToCp932() produces.
std::string Text(QWidget& dialog, int id) { return inst::ToCp932(Item<QLabel>(dialog, id)->text()); }

TEST(ShortcutDialog, OpensWithTheDefaultsAndReturnsTheSixStatesInOrder)
{
    inst::CShortcutDlg dialog;
    const bool expected[] = {true, true, true, true, false, false};
    // The ids 1030 to 1035 are consecutive and in the order of the flags, so id 1030 + i belongs
    // to flag i.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], Item<QCheckBox>(dialog, 1030 + i)->isChecked()) << 1030 + i;
    // One box is switched off and another on, at flags 1 and 5. A swapped order or an ignored
    // click would show in the array below.
    Item<QCheckBox>(dialog, 1031)->setChecked(false);
    Item<QCheckBox>(dialog, 1035)->setChecked(true);
    Item<QPushButton>(dialog, 1)->click();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    const std::array<bool, 6> flags = {true, false, true, true, false, true};
    EXPECT_EQ(flags, dialog.GetFlags());
}

class CustomDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sizes are picked for the unit borders: 1536 is 1 KiB and 512 bytes, and 1048575 is
        // one byte short of 1 MiB. The third type starts unchecked.
        m_dialog.AddType(true, "base", "必須", 1536, 0);
        m_dialog.AddType(true, "grp", "画像", 1048575, 1);
        m_dialog.AddType(false, "extra", "おまけ", 1, 2);
        m_dialog.show();
        // The list belongs to the dialog, so the pointer is valid as long as m_dialog is.
        m_list = Item<QListWidget>(m_dialog, 1007);
    }
    bool Checked(int row) const { return m_list->item(row)->checkState() == Qt::Checked; }

    // Given with backslashes, as the program spells paths. The edit field shows the same path with
    // slashes.
    inst::CCustomInstallDlg m_dialog{"\\home\\me\\Game"};
    QListWidget* m_list = nullptr;
};

TEST_F(CustomDialog, TotalFollowsTheChecksAndTheMandatoryTypeStaysChecked)
{
    ASSERT_EQ(3, m_list->count());
    EXPECT_EQ("/home/me/Game", inst::ToCp932(Item<QLineEdit>(m_dialog, 1003)->text()));
    // 1536 + 1048575 bytes = 1025 KiB and 511 bytes.
    EXPECT_EQ("必要総容量 1．1 MB", Text(m_dialog, 1029));

    // Even a change made by code is undone at once, so the mandatory type cannot be lost by any
    // route the list offers.
    m_list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(Checked(0));
    // Clears the optional types only. What remains is 1536 bytes, or 1 KiB and 512 bytes, shown as
    // "1．512 KB": the part after the dot counts the next smaller unit and is not a decimal
    // fraction.
    Item<QPushButton>(m_dialog, 1023)->click();
    EXPECT_TRUE(Checked(0));
    EXPECT_FALSE(Checked(1));
    EXPECT_EQ("必要総容量 1．512 KB", Text(m_dialog, 1029));
    // Checks all types, including the one that started unchecked. Its single byte makes 1025 KiB
    // and 512 bytes, still 1 MiB and 1 KiB, so the text stays "1．1 MB".
    Item<QPushButton>(m_dialog, 1022)->click();
    EXPECT_TRUE(Checked(2));
    EXPECT_EQ("必要総容量 1．1 MB", Text(m_dialog, 1029));

    // Selecting a row shows that type's own description and size, whatever is checked. 1048575
    // bytes are 1023 KiB and 1023 bytes, hence "1023．1023".
    m_list->setCurrentRow(1);
    EXPECT_EQ("画像", Text(m_dialog, 1008));
    EXPECT_EQ("約 1023．1023 KB", Text(m_dialog, 1009));
}

TEST_F(CustomDialog, ResetRestoresTheOpeningStateAndOkReturnsTheChecks)
{
    Item<QLineEdit>(m_dialog, 1003)->setText(QStringLiteral("/elsewhere"));
    Item<QPushButton>(m_dialog, 1023)->click();
    // Reset goes back to the opening state, which is not the same as checking everything: the
    // third type must be off again. The edited path is restored too.
    Item<QPushButton>(m_dialog, 1021)->click();
    EXPECT_EQ("/home/me/Game", inst::ToCp932(Item<QLineEdit>(m_dialog, 1003)->text()));
    EXPECT_TRUE(Checked(0));
    EXPECT_TRUE(Checked(1));
    EXPECT_FALSE(Checked(2));

    m_list->item(1)->setCheckState(Qt::Unchecked);
    m_list->item(2)->setCheckState(Qt::Checked);
    Item<QLineEdit>(m_dialog, 1003)->setText(FromCp932("\\home\\me\\ゲーム"));
    Item<QPushButton>(m_dialog, 1)->click();
    EXPECT_EQ(QDialog::Accepted, m_dialog.result());
    EXPECT_EQ("\\home\\me\\ゲーム", m_dialog.GetDestination());
    EXPECT_TRUE(m_dialog.IsTypeChecked(0));
    EXPECT_FALSE(m_dialog.IsTypeChecked(1));
    EXPECT_TRUE(m_dialog.IsTypeChecked(2));
    // There are three types, so index 3 is out of range and must answer false.
    EXPECT_FALSE(m_dialog.IsTypeChecked(3));
}

class SimpleDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Writing a placeholder file creates the folder around it. home serves as the home folder
        // and disc as the installation source.
        m_temp.WriteHostFile("home/.keep", "");
        m_temp.WriteHostFile("disc/.keep", "");
        // a.bin has 3 MB and type 0, b.bin 5 MB and type 1. The size texts of the dialog are
        // computed from these.
        m_files.SetAt(0, "a.bin", 3u << 20, "", 0, 1, 0, false);
        m_files.SetAt(1, "b.bin", 5u << 20, "", 1, 1, 0, false);
        m_settings.destination = m_temp.LogicalOf("home\\Game").c_str();
        // Cleared so that one box opens unchecked and the test can see these flags turn to 1 after
        // OK.
        m_settings.shortcuts[inst::kStartMenuGame] = 0;
        m_settings.shortcuts[inst::kStartMenuManual] = 0;
        m_settings.shortcuts[inst::kStartMenuUninstall] = 0;
        // Answers each box with OK, so a refusal does not block, and records its text in order.
        // The lambda uses this fixture, so TearDown() has to remove it before the members are
        // destroyed.
        plat::SetMessageBoxHookForTesting([this](QMessageBox& box) {
            m_boxes.push_back(inst::ToCp932(box.text()));
            return QMessageBox::Ok;
        });
    }
    void TearDown() override { plat::SetMessageBoxHookForTesting(nullptr); }

    testsupport::TempDir m_temp;
    // HOME points into the temporary folder, so "~" resolves there. m_temp must be declared first
    // because its path is needed here.
    testsupport::ScopedEnv m_home{"HOME", m_temp.HostOf("home").c_str()};
    inst::CFileList m_files;
    inst::InstallSettings m_settings;
    std::vector<std::string> m_boxes;
};

TEST_F(SimpleDialog, OpensOnTheSettingsAndOffersOnlyTheFullInstallation)
{
    inst::CInstallTypeDlg dialog(m_settings, m_temp.LogicalOf("disc"), m_files);
    EXPECT_FALSE(Item<QRadioButton>(dialog, 1000)->isEnabled());
    // isHidden() is needed because the dialog is not shown: isVisible() would be false for all its
    // controls.
    EXPECT_TRUE(Item<QRadioButton>(dialog, 1000)->isHidden());
    EXPECT_TRUE(Item<QRadioButton>(dialog, 1002)->isChecked());
    // The two texts differ by the 5 MB of b.bin, and each is 10 MB above the file sizes: 3 + 10
    // and 3 + 5 + 10.
    EXPECT_EQ("必要容量：13MB", Text(dialog, 1018));
    EXPECT_EQ("必要容量：18MB", Text(dialog, 1019));
    EXPECT_EQ(inst::ToPlayerPath(m_temp.LogicalOf("home\\Game")), inst::ToCp932(Item<QLineEdit>(dialog, 1003)->text()));
    EXPECT_FALSE(Item<QCheckBox>(dialog, 1005)->isChecked());
    EXPECT_TRUE(Item<QCheckBox>(dialog, 1006)->isChecked());
    EXPECT_TRUE(Item<QCheckBox>(dialog, 1007)->isChecked());

    // One box for the desktop asks for all three desktop shortcuts, the uninstall one too.
    Item<QCheckBox>(dialog, 1005)->setChecked(true);
    Item<QCheckBox>(dialog, 1007)->setChecked(false);
    Item<QPushButton>(dialog, 1)->click();
    ASSERT_EQ(QDialog::Accepted, dialog.result());
    const inst::InstallSettings& chosen = dialog.GetSettings();
    for (int flag = 0; flag < inst::kShortcutFlagCount; ++flag) EXPECT_EQ(1, chosen.shortcuts[flag]) << flag;
    EXPECT_EQ(0, chosen.fileCheck);
    EXPECT_EQ(inst::kFullInstall, chosen.typeChoice);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(SimpleDialog, RefusedDestinationKeepsTheDialogOpenWithTheInput)
{
    inst::CInstallTypeDlg dialog(m_settings, m_temp.LogicalOf("disc"), m_files);
    // Shown first, because isVisible() is what tells below that the dialog stayed open.
    dialog.show();
    // One input for each refusal: the source folder, a path that is not absolute, and a forbidden
    // character. The trailing backslash of the first must not hide that it is the source folder.
    const std::string refused[] = {m_temp.LogicalOf("disc\\"), "relative", m_temp.LogicalOf("home\\a|b")};
    for (const std::string& destination : refused) {
        Item<QLineEdit>(dialog, 1003)->setText(FromCp932(destination));
        Item<QPushButton>(dialog, 1)->click();
        EXPECT_TRUE(dialog.isVisible()) << destination;
        EXPECT_EQ(destination, inst::ToCp932(Item<QLineEdit>(dialog, 1003)->text()));
    }
    // Exactly one box for each attempt, in the order of the inputs.
    ASSERT_EQ(3u, m_boxes.size());
    EXPECT_EQ("インストール元と同じフォルダにはインストールできません。", m_boxes[0]);
    EXPECT_EQ("フォルダの指定が間違っています。", m_boxes[1]);
    EXPECT_EQ("フォルダ名の指定で使用できない文字（/,;*?\"<>|:）が含まれています。", m_boxes[2]);
    // The settings stay as they were until a destination is accepted.
    EXPECT_EQ(m_temp.LogicalOf("home\\Game"), org::ToStdString(dialog.GetSettings().destination));
}

// The player types paths as the system spells them: "~/..." and "/home/..." are taken, and the
// program keeps its own spelling inside; text the programs cannot hold is refused as such.
TEST_F(SimpleDialog, TypedPosixPathsAreTakenAndTextWithoutCp932IsRefused)
{
    const struct {
        QString typed;
        std::string destination;   // empty: refused
    } cases[] = {
        {QStringLiteral("~/Games/x"), m_temp.LogicalOf("home\\Games\\x")},
        {QString::fromStdString(m_temp.HostOf("home") + "/Games/y/"), m_temp.LogicalOf("home\\Games\\y\\")},
        {QString::fromUtf8(u8"~/Games/\U0001F600"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The hook appends to the same vector in every round, so old texts have to go first.
        m_boxes.clear();
        inst::CInstallTypeDlg dialog(m_settings, m_temp.LogicalOf("disc"), m_files);
        dialog.show();
        Item<QLineEdit>(dialog, 1003)->setText(c.typed);
        Item<QPushButton>(dialog, 1)->click();
        if (c.destination.empty()) {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(std::vector<std::string>{"フォルダ名の指定で使用できない文字（/,;*?\"<>|:）が含まれています。"},
                      m_boxes);
        } else {
            ASSERT_EQ(QDialog::Accepted, dialog.result());
            EXPECT_EQ(c.destination, org::ToStdString(dialog.GetSettings().destination));
            EXPECT_TRUE(m_boxes.empty());
        }
    }
}

TEST(DialogItems, TextAndEnableByControlId)
{
    // The helpers find a control by its id written in decimal as the object name. The controls are
    // children of the dialog, which deletes them.
    QDialog dialog;
    auto* label = new QLabel(&dialog);
    label->setObjectName(QStringLiteral("1011"));
    auto* button = new QPushButton(&dialog);
    button->setObjectName(QStringLiteral("1009"));
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("1003"));
    auto* plain = new QWidget(&dialog);
    plain->setObjectName(QStringLiteral("1012"));

    EXPECT_TRUE(inst::SetDlgItemTextSafe(&dialog, 1011, "『題』インストーラ"));
    EXPECT_EQ(FromCp932("『題』インストーラ"), label->text());
    EXPECT_TRUE(inst::SetDlgItemTextSafe(&dialog, 1009, "ゲーム実行"));
    EXPECT_EQ(FromCp932("ゲーム実行"), button->text());
    EXPECT_TRUE(inst::SetDlgItemTextSafe(&dialog, 1003, "\\home"));
    EXPECT_EQ(QStringLiteral("\\home"), edit->text());
    // Four ways to fail without a crash: a control that has no text, an unknown id, a null dialog
    // and a null text.
    EXPECT_FALSE(inst::SetDlgItemTextSafe(&dialog, 1012, "x"));
    EXPECT_FALSE(inst::SetDlgItemTextSafe(&dialog, 4242, "x"));
    EXPECT_FALSE(inst::SetDlgItemTextSafe(nullptr, 1011, "x"));
    EXPECT_FALSE(inst::SetDlgItemTextSafe(&dialog, 1011, nullptr));

    // The result tells whether the control was disabled before, not whether the call worked.
    EXPECT_FALSE(inst::EnableDlgItem(&dialog, 1009, false));
    EXPECT_FALSE(button->isEnabled());
    // The button was disabled by the call before, so this one answers true although it changes
    // nothing. The next call also answers true, because it finds the button still disabled.
    EXPECT_TRUE(inst::EnableDlgItem(&dialog, 1009, false));
    EXPECT_TRUE(inst::EnableDlgItem(&dialog, 1009, true));
    EXPECT_TRUE(button->isEnabled());
    // A disabled dialog does not make its enabled control count as disabled.
    dialog.setEnabled(false);
    // The button's isEnabled() is false here because of its parent, so the answer has to come from
    // the button's own state.
    EXPECT_FALSE(inst::EnableDlgItem(&dialog, 1009, true));
    // An unknown id gives false as well, so false alone does not prove that the control exists.
    EXPECT_FALSE(inst::EnableDlgItem(&dialog, 4242, true));
}

}  // namespace
