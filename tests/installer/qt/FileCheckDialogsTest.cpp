/*
 * Runs the check's progress dialog and its result dialog on small files in a temporary folder and
 * compares the lines, bars and outcome they end with. A check needs its digest entries added and
 * its paths queued before exec(), which blocks until the dialog closes. Whatever has to happen
 * meanwhile, such as answering a message box or pressing cancel, therefore comes from a hook or a
 * timer set up beforehand. The message box hook is global state and is cleared again when its
 * scope ends.
 */
#include "installer/ui/FileCheckProgressDlg.h"
#include "installer/ui/FileCheckResultDlg.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "installer/ui/DialogText.h"
#include "platform/qt/GameMessageBox.h"
#include "tests/support/TempDir.h"

namespace {

using inst::FromCp932;

// The digest of "abc" (RFC 1321).
constexpr char kAbcDigest[] = "900150983cd24fb0d6963f7d28e17f72";

// The destructor sets the hook to null and does not bring back an earlier one, so two scopes must
// not overlap. It also runs when an ASSERT leaves the test early.
struct HookScope {
    explicit HookScope(plat::MessageBoxHook hook) { plat::SetMessageBoxHookForTesting(std::move(hook)); }
    ~HookScope() { plat::SetMessageBoxHookForTesting(nullptr); }
};

// A missing list box gives an empty list, so the comparison with the expected lines fails instead
// of the test crashing.
QStringList Items(QWidget* dialog, const char* id)
{
    auto* list = dialog->findChild<QListWidget*>(QString::fromLatin1(id));
    QStringList items;
    if (list == nullptr) return items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

QStringList FromCp932List(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& line : lines) out << FromCp932(line);
    return out;
}

TEST(FileCheckProgressDlgTest, RunsTheJobsAndClosesWithTheirLines)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("game/good.txt", "abc");
    dir.WriteHostFile("game/bad.txt", "abd");
    inst::CFileCheckProgressDlg dialog;
    inst::CFileCheckJobs& check = dialog.GetCheck();
    for (const char* name : {"good.txt", "bad.txt", "gone.txt"}) {
        // Both existing files are 3 bytes long like their entries, so only the digest tells "abd"
        // from "abc". gone.txt has an entry but is never written.
        ASSERT_TRUE(check.GetDigestList().AddEntry(name, 3, kAbcDigest, 0));
        ASSERT_TRUE(check.Queue(dir.LogicalOf(std::string("game\\") + name).c_str()));
    }
    EXPECT_EQ(dialog.windowTitle(), FromCp932("チェック中"));

    // No box may be asked while the check simply runs to its end.
    int boxes = 0;
    HookScope hook([&](QMessageBox&) {
        ++boxes;
        return QMessageBox::No;
    });
    // Accepted means that the check ran to its end, not that the files are correct: two of these
    // three fail.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);

    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(Items(&dialog, "1009"),
              FromCp932List({"good.txt : 正常", "bad.txt : ファイルが異なります",
                             "gone.txt : ファイルが開けませんでした。"}));
    auto* status = dialog.findChild<QLabel*>(QStringLiteral("1010"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), FromCp932("チェックが終了しました"));
    for (const char* id : {"1007", "1008"}) {
        auto* bar = dialog.findChild<QProgressBar*>(QString::fromLatin1(id));
        ASSERT_NE(bar, nullptr) << id;
        EXPECT_EQ(bar->maximum(), 255) << id;
        EXPECT_EQ(bar->value(), 255) << id;
    }
    // One bad job is enough for kFailed, even though the first job is correct.
    EXPECT_EQ(check.GetOutcome(), inst::CheckOutcome::kFailed);
    EXPECT_EQ(check.GetJobs()[0].result, inst::kCheckCorrect);
}

TEST(FileCheckProgressDlgTest, CancelAsksAndStopsTheCheckOnYesOnly)
{
    testsupport::TempDir dir;
    // Long enough to be still read when the button is pressed.
    dir.WriteHostFile("game/large.bin", std::string(32u << 20, 'x'));
    dir.WriteHostFile("game/small.txt", "abc");

    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        inst::CFileCheckProgressDlg dialog;
        inst::CFileCheckJobs& check = dialog.GetCheck();
        // The size matches the file but the digest is that of "abc", so a completed read must
        // report a difference. A cancelled read must not.
        ASSERT_TRUE(check.GetDigestList().AddEntry("large.bin", 32u << 20, kAbcDigest, 0));
        ASSERT_TRUE(check.GetDigestList().AddEntry("small.txt", 3, kAbcDigest, 0));
        ASSERT_TRUE(check.Queue(dir.LogicalOf("game\\large.bin").c_str()));
        ASSERT_TRUE(check.Queue(dir.LogicalOf("game\\small.txt").c_str()));

        QString caption, text;
        HookScope hook([&](QMessageBox& box) {
            caption = box.windowTitle();
            text = box.text();
            EXPECT_EQ(box.icon(), QMessageBox::Question);
            return answer;
        });
        // Press the button once the first chunk of the large file has been read.
        QTimer poll;
        // The first argument after the signal ties the slot to the dialog's lifetime. The ticks
        // arrive through the event loop that exec() runs, so the timer must be started before it.
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (check.GetFileProgress().position < 2) return;
            // Stopped before the click, so that no later tick presses the button a second time.
            poll.stop();
            auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("1011"));
            ASSERT_NE(cancel, nullptr);
            cancel->click();
        });
        poll.start(1);
        dialog.exec();

        EXPECT_EQ(caption, FromCp932("ｷｬﾝｾﾙ"));
        EXPECT_EQ(text, FromCp932("処理を中断しますか？"));
        const QStringList lines = Items(&dialog, "1009");
        if (answer == QMessageBox::No) {
            EXPECT_EQ(lines, FromCp932List({"large.bin : ファイルが異なります", "small.txt : 正常"}));
            EXPECT_EQ(check.GetOutcome(), inst::CheckOutcome::kFailed);
        } else {
            // The file being hashed was not checked: no line says it differs.
            EXPECT_EQ(lines, FromCp932List({"処理が中断されました。"}));
            EXPECT_EQ(check.GetOutcome(), inst::CheckOutcome::kCancelled);
            EXPECT_EQ(check.GetJobs()[0].result, inst::kCheckNotChecked);
            // The second job was never reached after the cancel.
            EXPECT_FALSE(check.GetJobs()[1].done);
        }
    }
}

TEST(FileCheckProgressDlgTest, BarsFollowTheRecordsOfAnySize)
{
    struct Case {
        int64_t maximum;
        int64_t position;
        int barMaximum;
        int barValue;
    };
    // Values up to INT_MAX pass unchanged. For 5000000005 a divisor of 2 would still leave
    // 2500000002, above 2147483647, so 3 is the smallest that fits.
    const Case cases[] = {
        {105, 53, 105, 53},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        // A file of 5 GB: range and position divided by 3, the bar at the same share.
        {5000000005, 2500000002, 1666666668, 833333334},
        {5000000005, 5000000005, 1666666668, 1666666668},
    };
    // One bar serves all cases, so each call has to replace the range left by the one before.
    QProgressBar bar;
    bar.setRange(0, 255);
    for (const Case& c : cases) {
        inst::DigestProgress progress;
        progress.SetRange(0, c.maximum);
        progress.position = c.position;
        inst::ShowDigestProgress(&bar, progress);
        EXPECT_EQ(bar.minimum(), 0) << c.maximum;
        EXPECT_EQ(bar.maximum(), c.barMaximum) << c.maximum;
        EXPECT_EQ(bar.value(), c.barValue) << c.maximum;
    }
}

TEST(FileCheckResultDlgTest, ListsTheLinesSortedOrSaysNothingWasFound)
{
    // Passed in reverse order, so the expected list proves the sorting.
    inst::CFileCheckResultDlg results({"b.bin：エラー", "a.bin：正常"});
    EXPECT_EQ(results.windowTitle(), FromCp932("チェック結果"));
    EXPECT_EQ(Items(&results, "1027"), FromCp932List({"a.bin：正常", "b.bin：エラー"}));

    inst::CFileCheckResultDlg empty({});
    EXPECT_EQ(Items(&empty, "1027"), FromCp932List({"ファイルが見つかりませんでした。"}));
}

}  // namespace
