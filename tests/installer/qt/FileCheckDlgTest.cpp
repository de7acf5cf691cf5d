/*
 * Drives the file check dialog from choosing a title to reading the result list. Titles come from
 * the list files in the disc's finfo folder, and registry values under the title's brand and code
 * name tell where it is installed and which types were chosen. OnStart() opens its dialogs modally
 * and returns only when they are closed, so a ModalWatcher has to exist before the call. The last
 * test skips the dialog and calls RunInstallCheck() with a file list built in code.
 */
#include "installer/ui/FileCheckDlg.h"
#include "installer/ui/FileCheckRun.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "foundation/RegistryStore.h"
#include "installer/core/FileList.h"
#include "installer/core/PlayerPath.h"
#include "installer/ui/DialogText.h"
#include "platform/qt/GameMessageBox.h"
#include "tests/support/TempDir.h"

namespace {

using inst::FromCp932;

constexpr char kAbcDigest[] = "900150983cd24fb0d6963f7d28e17f72";   // MD5 of "abc"

// Keeps the hook installed for one scope, including an early exit by ASSERT. The destructor clears
// it without restoring a previous hook, so scopes must not be nested.
struct HookScope {
    explicit HookScope(plat::MessageBoxHook hook) { plat::SetMessageBoxHookForTesting(std::move(hook)); }
    ~HookScope() { plat::SetMessageBoxHookForTesting(nullptr); }
};

// Closes every result dialog that opens while it lives and keeps the lines of the last one; counts
// the check progress dialogs seen.
class ModalWatcher {
public:
    // The slot captures this, so the watcher has to stay at one address. Its connection ends with
    // the timer, which is a member.
    ModalWatcher()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Timers keep firing inside the nested event loop of a modal dialog, which is how this
            // code runs while OnStart() is blocked.
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) return;
            // The same progress dialog is met on many ticks, and comparing the pointer counts it
            // once. It is left to close by itself.
            if (modal->objectName() == QStringLiteral("135") && modal != m_lastProgress) {
                m_lastProgress = modal;
                ++progressDialogs;
            }
            if (modal->objectName() != QStringLiteral("137")) return;
            ++resultDialogs;
            resultLines.clear();
            auto* list = modal->findChild<QListWidget*>(QStringLiteral("1027"));
            for (int i = 0; list != nullptr && i < list->count(); ++i) resultLines << list->item(i)->text();
            // Ends the result dialog's event loop. Without this the blocked OnStart() would wait
            // for a user.
            static_cast<QDialog*>(modal)->accept();
        });
        m_timer.start(5);
    }

    int progressDialogs = 0;
    int resultDialogs = 0;
    QStringList resultLines;

private:
    QTimer m_timer;
    // Only compared, never dereferenced, since the dialog may be gone by the next tick.
    QWidget* m_lastProgress = nullptr;
};

QStringList FromCp932List(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* line : lines) out << FromCp932(line);
    return out;
}

class FileCheckDlgTest : public ::testing::Test {
protected:
    // dir has to be declared before registry, because members are built in declaration order and
    // the store's path is taken from dir.
    FileCheckDlgTest() : registry(dir.LogicalOf("config").c_str()) {}

    void SetUp() override
    {
        // Each title's list names its own files.
        const std::string abc = std::string("size=3\r\nid=") + kAbcDigest + "\r\ntype=0\r\ndiscno=1\r\n\r\n";
        // The file entries above carry type=0, which refers to this section. The "1" that
        // RecordZeta() writes by default turns that type on, and "0" turns it off.
        const std::string type = "[type_0]\r\nname=base\r\ninsttype=0\r\n";
        dir.WriteHostFile("disc/finfo/zeta.ini", "[system]\r\ntitle=Zeta\r\nbrand=Brand\r\ncode_name=Zeta\r\n\r\n"
                                                 "[file_0]\r\npath=good.txt\r\n" + abc +
                                                 "[file_1]\r\npath=bad.txt\r\n" + abc +
                                                 "[file_2]\r\npath=gone.txt\r\n" + abc + type);
        dir.WriteHostFile("disc/finfo/alpha.ini", "[system]\r\ntitle=Alpha\r\nbrand=Brand\r\ncode_name=Alpha\r\n\r\n"
                                                  "[file_0]\r\npath=alpha.txt\r\n" + abc + type);
        // good.txt matches its entry. bad.txt has the right size but another digest, and gone.txt
        // is left unwritten so that it is missing.
        dir.WriteHostFile("game/good.txt", "abc");
        dir.WriteHostFile("game/bad.txt", "abd");
        // The same three files as in zeta.ini plus the list file itself, for the test that calls
        // RunInstallCheck() directly. The dialog never sees this object.
        files.SetAt(0, "good.txt", 3, kAbcDigest, 0, 1, 0, false);
        files.SetAt(1, "bad.txt", 3, kAbcDigest, 0, 1, 0, false);
        files.SetAt(2, "gone.txt", 3, kAbcDigest, 0, 1, 0, false);
        files.SetAt(3, "finfo\\zeta.ini", 0, "", -1, -1, 0, true);
        installFolder = dir.LogicalOf("game") + "\\";
    }

    // The two values belong together: the folder says where to look and the types say what to look
    // for. A failed ASSERT here leaves only this helper, not the calling test.
    void RecordZeta(const char* installTypes = "1")
    {
        ASSERT_TRUE(registry.SetValue(org::RegHive::kCurrentUser, "Software\\Brand\\Zeta", "INST_DIR",
                                      installFolder.c_str()));
        ASSERT_TRUE(registry.SetValue(org::RegHive::kCurrentUser, "Software\\Brand\\Zeta", "INST_TYPE",
                                      installTypes));
    }

    // findChild() filters by class as well as by name, so a wrong T gives null even when the id
    // exists.
    template <typename T>
    static T* Item(QWidget* dialog, const char* id)
    {
        return dialog->findChild<T*>(QString::fromLatin1(id));
    }

    testsupport::TempDir dir;
    org::CRegistryStore registry;
    inst::CFileList files;
    std::string installFolder;
};

TEST_F(FileCheckDlgTest, TitlesAreSortedAndTheRecordedInstallationEnablesTheInstallCheck)
{
    RecordZeta();
    inst::CFileCheckDlg dialog(dir.LogicalOf("disc").c_str(), registry);
    EXPECT_EQ(dialog.windowTitle(), FromCp932("ファイルチェック"));
    auto* titles = Item<QComboBox>(&dialog, "1003");
    ASSERT_NE(titles, nullptr);
    ASSERT_EQ(titles->count(), 2);
    EXPECT_EQ(titles->itemText(0), QStringLiteral("Alpha"));
    EXPECT_EQ(titles->itemText(1), QStringLiteral("Zeta"));
    EXPECT_EQ(titles->currentIndex(), 0);

    // Alpha is not installed: only the folder check is offered.
    auto* installCheck = Item<QRadioButton>(&dialog, "1024");
    auto* anyFolder = Item<QRadioButton>(&dialog, "1025");
    auto* installEdit = Item<QLineEdit>(&dialog, "1004");
    auto* folderEdit = Item<QLineEdit>(&dialog, "1007");
    auto* browse = Item<QPushButton>(&dialog, "1005");
    ASSERT_TRUE(installCheck && anyFolder && installEdit && folderEdit && browse);
    EXPECT_FALSE(installCheck->isEnabled());
    EXPECT_FALSE(installEdit->isEnabled());
    EXPECT_TRUE(anyFolder->isChecked());
    EXPECT_TRUE(folderEdit->isEnabled());
    EXPECT_TRUE(browse->isEnabled());

    // Changing the selection alone has to update the controls, because Zeta is recorded in the
    // registry and Alpha is not.
    titles->setCurrentIndex(1);
    EXPECT_TRUE(installCheck->isEnabled());
    EXPECT_TRUE(installEdit->isReadOnly());
    // Shown as the player spells paths.
    EXPECT_EQ(installEdit->text(), FromCp932(inst::ToPlayerPath(installFolder)));
    // Choosing the install check must switch off the folder field and its browse button, as they
    // belong to the other choice.
    installCheck->setChecked(true);
    EXPECT_FALSE(folderEdit->isEnabled());
    EXPECT_FALSE(browse->isEnabled());

    // With the installed title alone, the install check is chosen from the start.
    dir.WriteHostFile("solo/finfo/zeta.ini", "[system]\r\ntitle=Zeta\r\nbrand=Brand\r\ncode_name=Zeta\r\n");
    // This list has no file sections, so a title and its registry entry are enough for the install
    // check to be preselected.
    inst::CFileCheckDlg solo(dir.LogicalOf("solo").c_str(), registry);
    EXPECT_TRUE(Item<QRadioButton>(&solo, "1024")->isChecked());
    EXPECT_FALSE(Item<QLineEdit>(&solo, "1007")->isEnabled());
}

TEST_F(FileCheckDlgTest, StartRunsTheCheckAndShowsItsResults)
{
    RecordZeta();
    inst::CFileCheckDlg dialog(dir.LogicalOf("disc").c_str(), registry);
    Item<QComboBox>(&dialog, "1003")->setCurrentIndex(1);
    Item<QRadioButton>(&dialog, "1024")->setChecked(true);
    {
        // The inner scope ends this watcher before the next one starts, so the counts begin at
        // zero again and two watchers never handle the same dialog.
        ModalWatcher watcher;
        dialog.OnStart();
        EXPECT_EQ(watcher.progressDialogs, 1);
        EXPECT_EQ(watcher.resultDialogs, 1);
        // The install check lists every file that is not correct (the sorted list box).
        EXPECT_EQ(watcher.resultLines, FromCp932List({"bad.txt：エラー", "gone.txt：エラー"}));
    }

    // A folder check of the same files leaves the missing one out.
    Item<QRadioButton>(&dialog, "1025")->setChecked(true);
    Item<QLineEdit>(&dialog, "1007")->setText(FromCp932(dir.LogicalOf("game")));
    {
        ModalWatcher watcher;
        dialog.OnStart();
        // Unlike the install check, the folder check also lists correct files. gone.txt is left
        // out because it is not in the folder.
        EXPECT_EQ(watcher.resultLines, FromCp932List({"bad.txt：エラー", "good.txt：正常"}));
    }
}

// Two titles on one disc: the install check of each looks for the files of its own list.
TEST_F(FileCheckDlgTest, EachTitleIsCheckedAgainstItsOwnList)
{
    RecordZeta();
    dir.WriteHostFile("alpha/alpha.txt", "abc");
    // Recorded without a trailing backslash, whereas Zeta's folder has one, so both spellings are
    // covered.
    ASSERT_TRUE(registry.SetValue(org::RegHive::kCurrentUser, "Software\\Brand\\Alpha", "INST_DIR",
                                  dir.LogicalOf("alpha").c_str()));
    ASSERT_TRUE(registry.SetValue(org::RegHive::kCurrentUser, "Software\\Brand\\Alpha", "INST_TYPE", "1"));
    inst::CFileCheckDlg dialog(dir.LogicalOf("disc").c_str(), registry);
    // When everything is correct the result is a single sentence, not an empty list.
    const struct {
        int title;
        QStringList lines;
    } cases[] = {
        {0, FromCp932List({"正常にインストールされています。"})},          // Alpha
        {1, FromCp932List({"bad.txt：エラー", "gone.txt：エラー"})},      // Zeta
    };
    // One dialog runs both checks in turn, so nothing of Alpha's list may remain when Zeta is
    // checked.
    for (const auto& c : cases) {
        Item<QComboBox>(&dialog, "1003")->setCurrentIndex(c.title);
        Item<QRadioButton>(&dialog, "1024")->setChecked(true);
        ModalWatcher watcher;
        dialog.OnStart();
        EXPECT_EQ(watcher.progressDialogs, 1) << c.title;
        EXPECT_EQ(watcher.resultLines, c.lines) << c.title;
    }
}

TEST_F(FileCheckDlgTest, StartWithoutAFolderWarnsAndChecksNothing)
{
    inst::CFileCheckDlg dialog(dir.LogicalOf("disc").c_str(), registry);
    // With nothing recorded the dialog falls back to the folder check, and its field is still
    // empty. The warning below depends on this.
    ASSERT_TRUE(Item<QRadioButton>(&dialog, "1025")->isChecked());
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    HookScope hook([&](QMessageBox& box) {
        caption = box.windowTitle();
        text = box.text();
        icon = box.icon();
        return QMessageBox::Ok;
    });
    // Present although no dialog is expected: a result dialog opened by mistake would be closed
    // and counted instead of blocking the test.
    ModalWatcher watcher;
    dialog.OnStart();
    EXPECT_EQ(caption, FromCp932("ファイルチェック"));
    EXPECT_EQ(text, FromCp932("フォルダを指定して下さい。"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(watcher.progressDialogs, 0);
    EXPECT_EQ(watcher.resultDialogs, 0);
}

TEST_F(FileCheckDlgTest, AnInstallCheckThatFindsNothingToCheckSaysSo)
{
    // Every recorded type is off: nothing of the install can be checked.
    RecordZeta("0");
    // The install folder is recorded, so the install check can be chosen, but no file is left to
    // check. The progress dialog is skipped and the result dialog still opens with its message.
    inst::CFileCheckDlg dialog(dir.LogicalOf("disc").c_str(), registry);
    Item<QComboBox>(&dialog, "1003")->setCurrentIndex(1);
    Item<QRadioButton>(&dialog, "1024")->setChecked(true);
    ModalWatcher watcher;
    dialog.OnStart();
    EXPECT_EQ(watcher.progressDialogs, 0);
    EXPECT_EQ(watcher.resultLines, FromCp932List({"ファイルが見つかりませんでした。"}));
}

TEST_F(FileCheckDlgTest, InstallCheckAfterAnInstallReportsItsOutcome)
{
    const std::string listPath = dir.LogicalOf("disc\\finfo\\zeta.ini");
    {
        // Nothing recorded: no dialog, and no success either.
        ModalWatcher watcher;
        EXPECT_EQ(inst::RunInstallCheck(nullptr, files, listPath.c_str(), registry), inst::CheckOutcome::kFailed);
        EXPECT_EQ(watcher.progressDialogs, 0);
    }
    // Must follow the block above, because the values stay in the registry and the first call
    // needs it empty.
    RecordZeta();
    {
        ModalWatcher watcher;
        // Fails because of bad.txt and gone.txt, this time after a real check with a progress
        // dialog.
        EXPECT_EQ(inst::RunInstallCheck(nullptr, files, listPath.c_str(), registry), inst::CheckOutcome::kFailed);
        EXPECT_EQ(watcher.progressDialogs, 1);
    }
    inst::CFileList good;
    good.SetAt(0, "good.txt", 3, kAbcDigest, 0, 1, 0, true);
    // No watcher is alive here, so the call has to return without anyone closing a result dialog.
    EXPECT_EQ(inst::RunInstallCheck(nullptr, good, listPath.c_str(), registry), inst::CheckOutcome::kAllCorrect);
}

}  // namespace
