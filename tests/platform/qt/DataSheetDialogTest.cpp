// The save and load sheet's dialog over a scripted sheet: what it shows, what it reports, how it
// closes, and the comment editor's input rules. The modal dialogs are played from timers.
#include "platform/qt/DataSheetDialog.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "platform/GameWindow.h"
#include "platform/TextCodec.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/GameMessageBox.h"
#include "tests/platform/qt/ModalRun.h"
#include "tests/platform/qt/WidgetFit.h"

namespace {

// A sheet that hands out fixed rows and writes every call down as a short line.
class FakeSheet : public plat::IDataSheet {
public:
    std::string Caption() const override { return "SAVE"; }
    int PageCount() const override { return static_cast<int>(pageTexts.size()); }
    std::string PageText(int page) const override { return pageTexts[static_cast<size_t>(page)]; }
    // Page 1 rather than 0, so a dialog that ignored this and opened its first tab would be
    // caught: the tests expect tab 1 current and page 0 unread.
    int FirstPage() const override { return 1; }
    std::string CloseText() const override { return "閉じる"; }

    plat::DataSheetRow Row(int page, int row) override
    {
        // Counted per row, so one full read of a page adds 8 to its entry, and a second read of
        // the same page would show as 16.
        ++reads[page];
        auto it = rows.find({page, row});
        if (it != rows.end()) return it->second;
        // A row the test did not set up carries only its date text. Everything else keeps its
        // default, which is what leaves the edit button disabled and the thumbnail empty.
        plat::DataSheetRow empty;
        empty.dateText = "NO DATA";
        return empty;
    }
    // Row 4 alone refuses the highlight, so one sheet serves for both outcomes.
    bool CanHighlight(int, int row) override { return row != 4; }
    bool OnSlot(int page, int row, const plat::DataSheetMessage& message) override
    {
        // Written down before the test's own handler runs, so the order in calls is the order in
        // which the dialog asked.
        calls.push_back("slot " + std::to_string(page) + " " + std::to_string(row));
        return onSlot(page, row, message);
    }
    bool OnEditComment(int page, int row, const std::string& comment, const plat::DataSheetMessage&) override
    {
        calls.push_back("edit " + std::to_string(page) + " " + std::to_string(row));
        edited = comment;
        // Both texts are replaced, so the next read of the row shows the new comment. When
        // editStores is false the row keeps its old text, while edited still holds what the dialog
        // handed over.
        if (editStores) rows[{page, row}].comment = rows[{page, row}].shownComment = comment;
        return editStores;
    }
    bool OnGestureTick(bool rightButtonDown) override
    {
        ticks.push_back(rightButtonDown);
        // The handler gets every tick so far, not just this one, so it can look for a change such
        // as down and then up. Returning true closes the dialog.
        return gesture(ticks);
    }
    void OnClosed(int page) override { calls.push_back("closed " + std::to_string(page)); }

    std::vector<std::string> pageTexts = {"Page  1", "Page  2", "Quick"};
    std::map<std::pair<int, int>, plat::DataSheetRow> rows;
    // By default a slot click leaves the sheet open. A test that wants it closed returns true from
    // its own handler.
    std::function<bool(int, int, const plat::DataSheetMessage&)> onSlot = [](int, int, const auto&) { return false; };
    std::function<bool(const std::vector<bool>&)> gesture = [](const std::vector<bool>&) { return false; };
    bool editStores = true;

    std::vector<std::string> calls;
    std::map<int, int> reads;   // page -> rows read
    std::vector<bool> ticks;
    std::string edited;
};

// Pixel (x, y): blue x, green y, red 0x80, alpha 0 (the alpha byte must not matter).
std::vector<uint8_t> PatternThumbnail()
{
    std::vector<uint8_t> bgra;
    // Rows run from the top down with x innermost, four bytes a pixel. With a 100 by 75 thumbnail
    // both coordinates fit in a byte, so each pixel tells its own position, and a flipped or
    // shifted picture fails the pixel checks.
    for (int y = 0; y < plat::kDataThumbnailHeight; ++y)
        for (int x = 0; x < plat::kDataThumbnailWidth; ++x)
            bgra.insert(bgra.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0x80, 0x00});
    return bgra;
}

// Page 1: row 0 saved with a two-line comment and a thumbnail, the rest empty.
FakeSheet MakeSheet()
{
    FakeSheet sheet;
    plat::DataSheetRow saved;
    saved.hasSave = true;
    saved.thumbnail = PatternThumbnail();
    // The strings that pass through the sheet are CP932: the editor test gets 0x82 0xA0 back for
    // one kana. These ordinary literals therefore have to be compiled as CP932, while the
    // expectations use u8 literals, which are UTF-8 whatever the ordinary character set is.
    saved.dateText = "2024/01/02 03:04:05 テスト";
    saved.comment = saved.shownComment = "こんにちは\n二行目";
    saved.editEnabled = true;
    sheet.rows[{1, 0}] = saved;
    return sheet;
}

// Takes UTF-8, hence the u8 prefix on expected texts that are not plain ASCII. A u8 literal
// converts to const char* only up to C++17; from C++20 on it is an array of char8_t.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

using testsupport::ModalDialog;

// The page has to be fetched again after a change of tab, as a pointer taken before still names
// the page that was on show then.
QWidget* CurrentPage(QDialog& dialog) { return dialog.findChild<QTabWidget*>()->currentWidget(); }

// Finds a control by its numeric id, which is its Qt object name. The same ids occur on every
// page, so the search starts from one page and not from the dialog. T must match the control's
// class or a base of it: QWidget finds a control of whatever kind.
template <typename T>
T* Control(QWidget* page, const char* id)
{
    T* control = page->findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Runs the sheet with the player acting once it is up.
void RunSheet(FakeSheet& sheet, const std::function<void(QDialog&)>& player)
{
    // Returns only when the dialog has closed, so checks after RunSheet see all that was reported,
    // the closing included. The player must close the dialog itself unless the sheet's gesture
    // does.
    testsupport::RunModal(player, [&] { plat::RunDataSheetDialog(nullptr, sheet); });
}

// Takes the hook out again on every way out of the scope, a failed ASSERT included. The hook is
// global and may hold references to a test's locals, so it must not outlive them.
struct HookScope {
    explicit HookScope(plat::MessageBoxHook hook) { plat::SetMessageBoxHookForTesting(std::move(hook)); }
    ~HookScope() { plat::SetMessageBoxHookForTesting(nullptr); }
};

void Type(QWidget* widget, const QString& text)
{
    // The key code is left unknown and only the text counts, so characters that no key stands for,
    // such as kana, still arrive as typed input and not as a paste.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text, Qt::NoModifier);
}

TEST(DataSheetDialogTest, ShowsTabsRowsAndThumbnailAndReadsPagesWhenShown)
{
    FakeSheet sheet = MakeSheet();
    RunSheet(sheet, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), U("SAVE"));
        auto* tabs = dialog.findChild<QTabWidget*>();
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(0), U("Page  1"));
        EXPECT_EQ(tabs->tabText(2), U("Quick"));
        EXPECT_EQ(tabs->currentIndex(), 1);
        // Only the page on show has been read.
        EXPECT_EQ(sheet.reads[1], 8);
        // The count for the other page must be zero here, or the 8 expected after the change of
        // tab would prove nothing.
        EXPECT_EQ(sheet.reads[0], 0);

        QWidget* page = CurrentPage(dialog);
        EXPECT_EQ(Control<QLabel>(page, "1071")->text(), U(u8"2024/01/02 03:04:05 テスト"));
        EXPECT_EQ(Control<QLabel>(page, "1074")->text(), U(u8"こんにちは\n二行目"));
        EXPECT_TRUE(Control<QPushButton>(page, "1101")->isEnabled());
        EXPECT_EQ(Control<QLabel>(page, "1082")->text(), U("NO DATA"));   // row 3
        EXPECT_FALSE(Control<QPushButton>(page, "1104")->isEnabled());
        EXPECT_TRUE(Control<QLabel>(page, "1081")->pixmap().isNull());

        const QImage thumbnail = Control<QLabel>(page, "1070")->pixmap().toImage();
        ASSERT_EQ(thumbnail.size(), QSize(100, 75));
        // Pixel (10, 20) was stored as blue 10, green 20, red 0x80, alpha 0. qRgb makes an opaque
        // colour, so this also checks that the zero alpha byte was dropped. The second pixel is
        // the last one of the picture and catches a wrong row length.
        EXPECT_EQ(thumbnail.pixel(10, 20), qRgb(0x80, 20, 10));
        EXPECT_EQ(thumbnail.pixel(99, 74), qRgb(0x80, 74, 99));

        // One button besides the pages: the close button with the sheet's text.
        const auto buttons = dialog.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), U(u8"閉じる"));

        tabs->setCurrentIndex(0);
        EXPECT_EQ(sheet.reads[0], 8);
        EXPECT_EQ(Control<QLabel>(CurrentPage(dialog), "1071")->text(), U("NO DATA"));
        // The click comes with page 0 on show, so the sheet is told "closed 0" and not the page it
        // opened with.
        QTest::mouseClick(buttons[0], Qt::LeftButton);
    });
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{"closed 0"}));
}

TEST(DataSheetDialogTest, EveryTabIsInSightAndEveryRowShowsItsDateAndCommentWhole)
{
    struct Case {
        const char* mode;
        std::vector<std::string> extraTabs;
        QFont font;
    };
    // The default face, and the face a Japanese desktop draws in, whose dates run wider than its
    // average character.
    const QFont japanese(QStringLiteral("IPAGothic"), 9);
    const Case cases[] = {{"save", {}, QApplication::font()},
                          {"load", {"Quick", "Auto"}, QApplication::font()},
                          {"save", {}, japanese},
                          {"load", {"Quick", "Auto"}, japanese}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.font.family().toStdString());
        testsupport::AppFontScope fontScope(c.font);
        FakeSheet sheet;
        sheet.pageTexts.clear();
        // Ten page tabs, and up to two more in the load case, make twelve to fit. The single-digit
        // names have two spaces, so all ten have seven characters.
        for (int page = 1; page <= 10; ++page) sheet.pageTexts.push_back(page < 10 ? "Page  " + std::to_string(page) : "Page 10");
        for (const std::string& tab : c.extraTabs) sheet.pageTexts.push_back(tab);
        plat::DataSheetRow saved;
        saved.hasSave = true;
        saved.thumbnail = PatternThumbnail();
        saved.dateText = "2026/12/18 07:37:23 サンプルゲーム";
        // After the first line break this text holds a backslash and an n as two characters, while
        // shownComment has real line breaks there. The label must show the latter: it has 3 line
        // breaks, and this one would give only 1.
        saved.comment = "－前回終了時のデータ－\nミオ：一行目です。\\n二行目です。\\n三行目";
        saved.shownComment = "－前回終了時のデータ－\nミオ：一行目です。\n二行目です。\n三行目";
        saved.editEnabled = true;
        // Every third row is saved and those between stay empty, so each page is measured with
        // both kinds of row on it.
        for (int page = 0; page < sheet.PageCount(); ++page)
            for (int row = 0; row < plat::kDataSheetRows; row += 3) sheet.rows[{page, row}] = saved;
        RunSheet(sheet, [&](QDialog& dialog) {
            auto* tabs = dialog.findChild<QTabWidget*>();
            EXPECT_TRUE(testsupport::TabsFit(tabs)) << tabs->tabBar()->sizeHint().width() << " > " << tabs->tabBar()->width();
            EXPECT_GE(dialog.width(), plat::WidthForTitle(dialog.windowTitle()));
            for (int page = 0; page < tabs->count(); ++page) {
                SCOPED_TRACE(page);
                tabs->setCurrentIndex(page);
                // Lets the newly shown page be laid out before its texts are measured; the sizes
                // could otherwise be those from before the change of tab.
                QApplication::processEvents();
                QWidget* shown = CurrentPage(dialog);
                for (const char* id : {"1069", "1070", "1071", "1074", "1101", "1128", "1120", "1097", "1098", "1099"})
                    EXPECT_TRUE(Control<QWidget>(shown, id)->isVisible()) << id;
                EXPECT_EQ(Control<QLabel>(shown, "1074")->text().count(QLatin1Char('\n')), 3);
                // Each text that is cut off becomes a failure of its own, so one run names them
                // all.
                for (const std::string& cut : testsupport::CutTexts(shown)) ADD_FAILURE() << cut;
            }
            dialog.reject();
        });
    }
}

TEST(DataSheetDialogTest, SlotClickAsksThroughTheBoxAndClosesOnlyWhenTheSheetSaysSo)
{
    // Both answers lead to the same calls, since the sheet is asked once and closed once either
    // way. What tells them apart is whether the dialog is still open right after the click.
    struct Case {
        QMessageBox::StandardButton answer;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        // No: the sheet stays, the page is read again, Escape closes it.
        {QMessageBox::No, {"slot 1 5", "closed 1"}},
        {QMessageBox::Yes, {"slot 1 5", "closed 1"}},
    };
    for (const Case& c : cases) {
        FakeSheet sheet = MakeSheet();
        sheet.onSlot = [&](int page, int row, const plat::DataSheetMessage& message) {
            const bool yes = message("確認", "セーブしますか？", plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION) ==
                             plat::ID_YES;
            // Changed whatever the answer, so that after a No the row's label can only read
            // "saved" if the dialog read the page again.
            sheet.rows[{page, row}].dateText = "saved";
            return yes;
        };
        // Declared before the hook, which writes to them by reference: locals are destroyed in
        // reverse order, so the hook is gone first.
        QWidget* boxParent = nullptr;
        QString boxTitle, boxText;
        // Answers in place of the player: it notes what the box would show and returns the button
        // of this case, so no box has to be clicked.
        HookScope hook([&](QMessageBox& box) {
            boxParent = box.parentWidget();
            boxTitle = box.windowTitle();
            boxText = box.text();
            return c.answer;
        });
        bool openAfterClick = false;
        QString rowText;
        RunSheet(sheet, [&](QDialog& dialog) {
            QWidget* page = CurrentPage(dialog);
            QTest::mouseClick(Control<QPushButton>(page, "1092"), Qt::LeftButton);   // row 5
            EXPECT_EQ(boxParent, &dialog);
            // The slot, its question and the answer have all run by the time mouseClick returns,
            // so the dialog's state can be read at once. After a Yes it is closed already and must
            // not be sent Escape.
            openAfterClick = dialog.isVisible();
            if (openAfterClick) {
                rowText = Control<QLabel>(page, "1090")->text();
                QTest::keyClick(&dialog, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(boxTitle, U(u8"確認"));
        EXPECT_EQ(boxText, U(u8"セーブしますか？"));
        EXPECT_EQ(openAfterClick, c.answer == QMessageBox::No);
        if (openAfterClick) {
            EXPECT_EQ(rowText, U("saved"));
        }
        EXPECT_EQ(sheet.calls, c.calls);
    }
}

TEST(DataSheetDialogTest, RightButtonGestureAndTimerTicksClose)
{
    // Closes once the button went down and up again.
    const auto downThenUp = [](const std::vector<bool>& ticks) {
        // Goes through the whole history on each call and keeps no state between calls. Ticks of
        // up, down, down give false; one more up gives true. Ticks that were up from the start
        // never do.
        bool down = false;
        for (bool tick : ticks) {
            if (tick) down = true;
            else if (down) return true;
        }
        return false;
    };
    {
        FakeSheet sheet = MakeSheet();
        sheet.gesture = downThenUp;
        RunSheet(sheet, [&](QDialog& dialog) {
            QPushButton* slot = Control<QPushButton>(CurrentPage(dialog), "1069");
            // Pressed on a slot button on purpose: the gesture must work over the controls too,
            // and the right button must not count as a slot click, which would put a "slot" line
            // into calls.
            QTest::mousePress(slot, Qt::RightButton);
            QTest::mouseRelease(slot, Qt::RightButton);
        });
        EXPECT_EQ(sheet.calls, (std::vector<std::string>{"closed 1"}));
        // Shows that the press itself reached the sheet as a tick with the button down.
        EXPECT_NE(std::find(sheet.ticks.begin(), sheet.ticks.end(), true), sheet.ticks.end());
    }
    {
        // Without input, the timer keeps asking with the button up.
        FakeSheet sheet = MakeSheet();
        sheet.gesture = [](const std::vector<bool>& ticks) { return ticks.size() == 3; };
        QElapsedTimer clock;
        clock.start();
        // The player does nothing, so only the sheet's answer to the third tick can end the
        // dialog. If the timer stopped asking, this call would not return.
        RunSheet(sheet, [](QDialog&) {});
        // Only a lower bound, so a slow machine passes while ticks that come without a pause fail.
        EXPECT_GE(clock.elapsed(), 250);
        EXPECT_EQ(sheet.ticks, (std::vector<bool>{false, false, false}));
        EXPECT_EQ(sheet.calls, (std::vector<std::string>{"closed 1"}));
    }
}

TEST(DataSheetDialogTest, HighlightFollowsPointerAndFocusOnRowsThatMayHighlight)
{
    FakeSheet sheet = MakeSheet();
    RunSheet(sheet, [&](QDialog& dialog) {
        QWidget* page = CurrentPage(dialog);
        // Reads the state from a dynamic property of the group box. A box that never had it set
        // gives an invalid QVariant, which counts as false.
        const auto lit = [&](const char* box) { return Control<QGroupBox>(page, box)->property("highlighted").toBool(); };
        QGroupBox* row0 = Control<QGroupBox>(page, "1128");
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // Sent straight to the box, so the test does not depend on where the real pointer is.
        QApplication::sendEvent(row0, &enter);
        EXPECT_TRUE(lit("1128"));

        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(Control<QPushButton>(page, "1080"), &focusIn);   // row 2
        // One highlight is shared by pointer and focus: the focus on row 2 takes it from row 0,
        // though the pointer never left.
        EXPECT_FALSE(lit("1128"));
        EXPECT_TRUE(lit("1126"));

        QApplication::sendEvent(Control<QPushButton>(page, "1088"), &focusIn);   // row 4 may not highlight
        // The light still goes out on row 2 when the focus moves to a row that refuses it, rather
        // than staying behind.
        EXPECT_FALSE(lit("1126"));
        EXPECT_FALSE(lit("1125"));

        QApplication::sendEvent(row0, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(row0, &leave);
        EXPECT_FALSE(lit("1128"));
        dialog.reject();
    });
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{"closed 1"}));
}

// Plays the comment editor opened by the edit button of row 0 on page 1.
void EditRowZero(QDialog& sheetDialog, const std::function<void(QDialog&, QPlainTextEdit*)>& player)
{
    bool played = false;
    // Must be queued before the click. The click opens a modal editor and does not return until
    // that closes, so the player can only run from a timer inside the editor's own event loop.
    QTimer::singleShot(0, &sheetDialog, [&] {
        QDialog* editor = ModalDialog();
        // A failed ASSERT leaves only this lambda. The sheet's own dialog is ruled out so that the
        // player never types into the wrong window.
        ASSERT_TRUE(editor != nullptr && editor != &sheetDialog);
        player(*editor, Control<QPlainTextEdit>(editor, "1130"));
        played = true;
    });
    QTest::mouseClick(Control<QPushButton>(CurrentPage(sheetDialog), "1101"), Qt::LeftButton);
    // Without this a button that opened no editor would pass unnoticed, as the player's checks
    // would simply not run.
    EXPECT_TRUE(played);
}

TEST(DataSheetDialogTest, CommentEditorRefusesCharactersWithoutCp932AndStopsAt126)
{
    // The codec has no form for the euro sign (the assertion names no literal: gtest would print
    // it as an ordinary string, which cannot hold it).
    const char* euro = u8"€";
    std::string unused;
    // The rest of the test rests on this: if the codec could encode the character, the editor
    // would be right to accept it.
    ASSERT_FALSE(plat::Utf8ToCp932(euro, unused));

    FakeSheet sheet = MakeSheet();
    QString shown;
    RunSheet(sheet, [&](QDialog& dialog) {
        EditRowZero(dialog, [&](QDialog& editor, QPlainTextEdit* edit) {
            EXPECT_EQ(editor.windowTitle(), U(u8"コメント編集"));
            EXPECT_EQ(Control<QPushButton>(&editor, "1")->text(), U("OK"));
            EXPECT_EQ(Control<QPushButton>(&editor, "2")->text(), U(u8"ｷｬﾝｾﾙ"));
            EXPECT_EQ(edit->toPlainText(), U(u8"こんにちは\n二行目"));
            // Five characters, the line break and three more make 9. The selection counts the
            // break as one character, too.
            EXPECT_EQ(edit->textCursor().selectedText().size(), 9);   // all of it

            Type(edit, U("A"));   // replaces the selection
            Type(edit, U(euro));
            // Characters are judged one by one: the emoji has no CP932 form and is dropped, but
            // the B inserted with it stays.
            edit->insertPlainText(U(u8"😀B"));
            Type(edit, U(u8"あ"));
            EXPECT_EQ(edit->toPlainText(), U(u8"ABあ"));

            // Three characters are in already, so 123 of these 200 fit and the rest are cut off.
            // The y typed after them finds the editor full.
            edit->insertPlainText(QString(200, QLatin1Char('x')));
            Type(edit, U("y"));
            EXPECT_EQ(edit->toPlainText(), U(u8"ABあ") + QString(123, QLatin1Char('x')));
            QTest::mouseClick(Control<QPushButton>(&editor, "1"), Qt::LeftButton);
        });
        shown = Control<QLabel>(CurrentPage(dialog), "1074")->text();
        dialog.reject();
    });
    // "あ" is 0x82 0xA0 in CP932: 2 + 2 + 123 bytes.
    EXPECT_EQ(sheet.edited, std::string("AB\x82\xA0", 4) + std::string(123, 'x'));
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{"edit 1 0", "closed 1"}));
    EXPECT_EQ(shown, U(u8"ABあ") + QString(123, QLatin1Char('x')));
}

TEST(DataSheetDialogTest, CommentEditorCancelChangesNothingAndTheRowShowsWhatTheSheetKept)
{
    FakeSheet sheet = MakeSheet();
    // The sheet refuses every edit, so whatever the row shows afterwards comes from the sheet and
    // not from the editor.
    sheet.editStores = false;
    QString shown;
    RunSheet(sheet, [&](QDialog& dialog) {
        EditRowZero(dialog, [](QDialog& editor, QPlainTextEdit* edit) {
            Type(edit, U("z"));
            QTest::mouseClick(Control<QPushButton>(&editor, "2"), Qt::LeftButton);
        });
        // Cancel must not reach the sheet at all, not even with the old text.
        EXPECT_TRUE(sheet.calls.empty());

        EditRowZero(dialog, [](QDialog& editor, QPlainTextEdit* edit) {
            // The editor opens afresh with the row's comment selected, so this replaces it all,
            // and nothing of the cancelled z is left.
            Type(edit, U("a"));
            // Return has to break the line here and not press OK, which would close the editor
            // before the b.
            QTest::keyClick(edit, Qt::Key_Return);
            Type(edit, U("b"));
            QTest::mouseClick(Control<QPushButton>(&editor, "1"), Qt::LeftButton);
        });
        shown = Control<QLabel>(CurrentPage(dialog), "1074")->text();
        dialog.reject();
    });
    // The fake notes the text before it refuses, so this checks what the dialog passed on: the
    // line break arrives as a single \n.
    EXPECT_EQ(sheet.edited, "a\nb");
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{"edit 1 0", "closed 1"}));
    EXPECT_EQ(shown, U(u8"こんにちは\n二行目"));   // the sheet could not store it
}

}  // namespace
