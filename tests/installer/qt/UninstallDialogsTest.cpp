/*
 * Drives the uninstall dialogs as a user would and checks what they report back. WhenShown
 * arranges clicks that take place inside a dialog's exec(), and Item finds the controls by object
 * name. The progress dialog's tests also coordinate two threads through atomic flags, while the
 * fixture's hook records message boxes instead of showing them.
 */
#include "installer/ui/UninstallDialogs.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "installer/ui/DialogText.h"
#include "installer/ui/ShortcutDlg.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/GameMessageBox.h"
#include "tests/platform/qt/WidgetFit.h"

namespace {

// The search covers nested children too and gives null when no child has both the name and the
// type T.
template <typename T>
T* Item(QWidget& dialog, const char* id)
{
    return dialog.findChild<T*>(QString::fromLatin1(id));
}

// Runs action on the dialog once its exec() is under way.
void WhenShown(QDialog& dialog, std::function<void()> action)
{
    // exec() blocks its caller, so the action has to come from a timer that its event loop serves.
    // Ticks before the dialog is visible are skipped. The timer stops before the action runs,
    // since an event loop inside the action could otherwise start it again. As a child of the
    // dialog it goes when the dialog goes.
    auto* timer = new QTimer(&dialog);
    QObject::connect(timer, &QTimer::timeout, &dialog, [&dialog, timer, action] {
        if (!dialog.isVisible()) return;
        timer->stop();
        action();
    });
    timer->start(10);
}

// Narrow dialogs are as wide as their titles need and show their texts whole.
TEST(UninstallDlgTest, NarrowDialogsFitTheirTitlesAndTexts)
{
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<inst::CUninstallDlg>());
    dialogs.push_back(std::make_unique<inst::CShortcutDlg>());
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        QApplication::processEvents();
        EXPECT_GE(dialog->width(), plat::WidthForTitle(dialog->windowTitle()));
        // Each cut text becomes a failure of its own, so one run names them all.
        for (const std::string& cut : testsupport::CutTexts(dialog.get())) ADD_FAILURE() << cut;
        // A new title is fitted too.
        dialog->setWindowTitle(dialog->windowTitle() + dialog->windowTitle());
        // Events are processed before measuring, as the fitting may wait for the event loop.
        QApplication::processEvents();
        EXPECT_GE(dialog->width(), plat::WidthForTitle(dialog->windowTitle()));
        dialog->hide();
    }
}

TEST(UninstallDlgTest, TheDeleteSavesBoxStartsUncheckedAndItsStateIsKeptOnOk)
{
    // Both states are tried, since a getter with a fixed answer would pass with one alone.
    for (const bool check : {false, true}) {
        inst::CUninstallDlg dialog;
        ASSERT_NE(Item<QCheckBox>(dialog, "1017"), nullptr);
        EXPECT_FALSE(Item<QCheckBox>(dialog, "1017")->isChecked());
        EXPECT_EQ(dialog.windowTitle(), inst::FromCp932("アンインストール設定"));
        WhenShown(dialog, [&] {
            Item<QCheckBox>(dialog, "1017")->setChecked(check);
            Item<QPushButton>(dialog, "1")->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetDeleteSaves(), check);
    }

    // Button "2" cancels: the box was checked, yet the dialog must still report false.
    inst::CUninstallDlg dialog;
    WhenShown(dialog, [&] {
        Item<QCheckBox>(dialog, "1017")->setChecked(true);
        Item<QPushButton>(dialog, "2")->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(dialog.GetDeleteSaves());
}

class UninstallProgressDlgTest : public ::testing::Test {
protected:
    // Title and text are joined with a bar, so one comparison covers both, and no box waits for a
    // user.
    void SetUp() override
    {
        plat::SetMessageBoxHookForTesting([this](QMessageBox& box) {
            boxes.push_back(box.windowTitle() + "|" + box.text());
            return QMessageBox::Ok;
        });
    }
    void TearDown() override { plat::SetMessageBoxHookForTesting(nullptr); }

    std::vector<QString> boxes;
};

TEST_F(UninstallProgressDlgTest, RunsTheWorkerOffTheGuiThreadAndClosesAtItsEnd)
{
    const std::thread::id gui = std::this_thread::get_id();
    std::thread::id worker;
    // Atomic because the GUI thread sets it while the worker polls it.
    std::atomic<bool> release{false};
    inst::CUninstallProgressDlg dialog([&](inst::IUninstallProgress& progress) {
        worker = std::this_thread::get_id();
        // The worker is held at 3 of 7 so that the GUI thread can read these values; they differ
        // from the final 100 of 100, which shows that both updates arrive.
        progress.SetRange(7);
        progress.SetPos(3);
        // The dialog stays while the worker runs, whatever the user does.
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        progress.ShowMessage(inst::kUninstallDoneText);
        progress.SetRange(100);
        progress.SetPos(100);
    });
    WhenShown(dialog, [&] {
        // Both ways of closing are tried while the worker is held. The checks follow 300 ms later,
        // giving a wrong close time to take effect, and release is set last so that they see the
        // held state.
        dialog.reject();
        dialog.close();
        QTimer::singleShot(300, &dialog, [&] {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(Item<QProgressBar>(dialog, "1020")->maximum(), 7);
            EXPECT_EQ(Item<QProgressBar>(dialog, "1020")->value(), 3);
            release = true;
        });
    });

    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_TRUE(release);
    EXPECT_NE(worker, gui);
    EXPECT_EQ(dialog.windowTitle(), inst::FromCp932("アンインストール中"));
    // Comparing the whole list also proves that the box came up exactly once.
    EXPECT_EQ(boxes, std::vector<QString>{"Installer|" + inst::FromCp932(inst::kUninstallDoneText)});
    EXPECT_EQ(Item<QProgressBar>(dialog, "1020")->maximum(), 100);
    EXPECT_EQ(Item<QProgressBar>(dialog, "1020")->value(), 100);
}

TEST_F(UninstallProgressDlgTest, ADialogDestroyedBeforeItsBoxWasShownDoesNotHang)
{
    std::atomic<bool> asked{false};
    {
        // The flag is set before ShowMessage, so the dialog may be destroyed just before or during
        // that call; neither may leave the worker waiting for an answer.
        auto dialog = std::make_unique<inst::CUninstallProgressDlg>([&](inst::IUninstallProgress& progress) {
            asked = true;
            progress.ShowMessage("x");
        });
        // show() returns at once, unlike exec(), so the GUI thread can wait for the worker without
        // serving its events.
        dialog->show();
        while (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // No event loop ran: the box is still queued when the dialog goes.
    }
    EXPECT_TRUE(boxes.empty());
    // A request that outlived the dialog would be delivered here and recorded by the hook.
    QApplication::processEvents();
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
