#include "installer/ui/InstallProgressDlg.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "installer/core/InstallRecord.h"
#include "installer/ui/DialogText.h"
#include "installer/ui/DiscPromptDlg.h"
#include "platform/qt/GameMessageBox.h"
#include "tests/installer/CopyFixture.h"

namespace {

using copytest::AddItem;
using copytest::DiscDrive;
using copytest::Pattern;

// Every message box is answered by the test and its text noted.
class BoxAnswers {
public:
    explicit BoxAnswers(std::function<QMessageBox::StandardButton(const std::string&)> answer)
    {
        plat::SetMessageBoxHookForTesting([this, answer](QMessageBox& box) {
            const std::string text = inst::ToCp932(box.text());
            texts.push_back(text);
            return answer(text);
        });
    }
    ~BoxAnswers() { plat::SetMessageBoxHookForTesting(nullptr); }

    std::vector<std::string> texts;
};

inst::CDiscPromptDlg* OpenDiscPrompt()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* prompt = qobject_cast<inst::CDiscPromptDlg*>(widget);
        if (prompt != nullptr && prompt->isVisible()) return prompt;
    }
    return nullptr;
}

// The copy's block: a pause takes effect before the next one.
constexpr uint64_t kOneBlock = 4096;

// Calls check every 20 ms from the event loop until it returns true.
void Poll(QObject* context, std::function<bool()> check)
{
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check] {
        if (check()) timer->deleteLater();
    });
    timer->start(20);
}

TEST(InstallProgressDlgTest, CopiesTwoDiscsAndThePromptClosesByItselfWhenTheDiscArrives)
{
    DiscDrive drive;
    drive.AddFile(1, "one.dat", Pattern(70000, 1));
    drive.AddFile(2, "two/two.dat", Pattern(9000, 2));
    inst::CFileList list;
    list.SetName(drive.InstallLogical().c_str());
    AddItem(list, 0, "one.dat", 70000, 1);
    AddItem(list, 1, "two\\two.dat", 9000, 2);
    BoxAnswers boxes([](const std::string&) { return QMessageBox::Ok; });
    inst::CInstallRecord record;
    inst::CInstallProgressDlg dialog(&list, drive.Settings(), record);
    EXPECT_NE(dialog.findChild<QProgressBar*>("1010"), nullptr);
    ASSERT_NE(dialog.findChild<QPushButton*>("1016"), nullptr);

    std::string promptText, promptCaption;
    bool promptHasButtons = false;
    Poll(&dialog, [&] {
        inst::CDiscPromptDlg* prompt = OpenDiscPrompt();
        if (prompt == nullptr) return false;
        promptText = inst::ToCp932(prompt->findChild<QLabel*>("text")->text());
        promptCaption = inst::ToCp932(prompt->windowTitle());
        promptHasButtons = prompt->findChild<QPushButton*>("1") && prompt->findChild<QPushButton*>("2");
        drive.Insert(2);   // no button pressed: the prompt sees the disc by itself
        return true;
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(dialog.IsCompleted());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(promptText, "Disc2をDVD-ROMドライブに入れてOKを押して下さい。");
    EXPECT_EQ(promptCaption, "Sample Game");
    EXPECT_TRUE(promptHasButtons);
    const QProgressBar* bar = dialog.findChild<QProgressBar*>("1010");
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(drive.Dir().ReadHostFile("games/sample/two/two.dat"), Pattern(9000, 2));
    EXPECT_EQ(record.Files().size(), 2u);
}

TEST(InstallProgressDlgTest, TheCaptionShowsTheFileAndGrowsByADotAboutOnceASecond)
{
    DiscDrive drive;
    drive.AddFile(1, "MOV/movie.dat", Pattern(10, 1));
    inst::CFileList list;
    list.SetName(drive.InstallLogical().c_str());
    AddItem(list, 0, "MOV\\movie.dat", 10, 1);
    inst::CInstallRecord record;
    inst::CInstallProgressDlg dialog(&list, drive.Settings(), record);
    dialog.Worker().SetPaused(true);   // holds the copy at its first block
    std::vector<std::pair<std::string, qint64>> captions;
    QElapsedTimer clock;
    Poll(&dialog, [&] {
        const std::string caption = inst::ToCp932(dialog.windowTitle());
        if (captions.empty() || captions.back().first != caption) captions.emplace_back(caption, clock.elapsed());
        if (captions.size() < 4) return false;
        dialog.Worker().SetPaused(false);
        return true;
    });
    clock.start();
    dialog.exec();
    EXPECT_TRUE(dialog.IsCompleted());
    ASSERT_GE(captions.size(), 4u);
    EXPECT_EQ(captions[0].first, "インストール中");
    EXPECT_EQ(captions[1].first, "MOV/movie.dat　コピー中");
    EXPECT_EQ(captions[2].first, "MOV/movie.dat　コピー中・");
    EXPECT_EQ(captions[3].first, "MOV/movie.dat　コピー中・・");
    // Late timer ticks on a busy machine can only delay a caption, never bring one early.
    EXPECT_GE(captions[1].second, 1000);
    EXPECT_LT(captions[1].second, 5000);
    // Each caption is seen at the next 20 ms poll, so the gap between two seen changes can fall
    // short of the real one by a poll's length.
    EXPECT_GE(captions[3].second - captions[2].second, 1000 - 50);
}

// The cancel button holds the copy while it asks; No lets it go on, Yes stops it before the next
// block, with the message that the installation was stopped.
TEST(InstallProgressDlgTest, CancelAsksWhetherToStopWhileTheCopyWaits)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "yes" : "no");
        DiscDrive drive;
        drive.AddFile(1, "big.dat", Pattern(32 << 20, 1));
        inst::CFileList list;
        list.SetName(drive.InstallLogical().c_str());
        AddItem(list, 0, "big.dat", 32 << 20, 1);
        inst::CInstallRecord record;
        inst::CInstallProgressDlg dialog(&list, drive.Settings(), record);
        bool heldWhileAsking = false;
        BoxAnswers boxes([&](const std::string& text) {
            if (text != "中断しますか？") return QMessageBox::Ok;
            // The block in hand when the box opened may still be written (however long the
            // worker's thread waits for the processor); after it nothing moves.
            const uint64_t before = dialog.Worker().CopiedBytes();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            heldWhileAsking = dialog.Worker().CopiedBytes() - before <= kOneBlock && before < (32u << 20);
            return stop ? QMessageBox::Yes : QMessageBox::No;
        });
        dialog.Worker().SetPaused(true);   // the test presses the button in the middle of the copy
        QTimer::singleShot(300, &dialog, [&] {
            dialog.Worker().SetPaused(false);
            while (dialog.Worker().CopiedBytes() == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
            dialog.findChild<QPushButton*>("1016")->click();
        });
        dialog.exec();
        EXPECT_TRUE(heldWhileAsking);
        EXPECT_EQ(dialog.IsCompleted(), !stop);
        EXPECT_EQ(dialog.findChild<QPushButton*>("1016")->isEnabled(), !stop);
        if (stop) {
            EXPECT_EQ(boxes.texts, (std::vector<std::string>{"中断しますか？", "インストールが中断されました。"}));
            EXPECT_TRUE(record.Files().empty());
        } else {
            EXPECT_EQ(boxes.texts, std::vector<std::string>{"中断しますか？"});
            EXPECT_EQ(drive.Dir().ReadHostFile("games/sample/big.dat"), Pattern(32 << 20, 1));
        }
    }
}

// A dialog destroyed while the worker waits for an answer ends the worker instead of hanging.
TEST(InstallProgressDlgTest, DestroyingTheDialogWhileTheWorkerAsksStopsTheCopy)
{
    DiscDrive drive;
    drive.AddFile(1, "one.dat", "1");
    inst::CFileList list;
    list.SetName(drive.InstallLogical().c_str());
    AddItem(list, 0, "one.dat", 1, 2);   // disc 2 never comes
    inst::CInstallRecord record;
    BoxAnswers boxes([](const std::string&) { return QMessageBox::Ok; });
    auto dialog = std::make_unique<inst::CInstallProgressDlg>(&list, drive.Settings(), record);
    dialog->show();   // starts the worker, which asks for disc 2 and waits
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    inst::CCopyWorker& worker = dialog->Worker();
    EXPECT_FALSE(worker.HasEnded());
    dialog.reset();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(record.Files().empty());
}

}  // namespace
