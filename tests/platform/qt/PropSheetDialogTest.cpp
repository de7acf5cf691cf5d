// The property sheet dialog over small scripted pages: the widgets it builds from the declared
// controls, the state it shows, the actions it reports, the page timers and how the sheet ends.
// The modal dialog is played from a timer.
#include "platform/qt/PropSheetDialog.h"
#include "platform/qt/DialogUnits.h"
#include "tests/platform/qt/ModalRun.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

using plat::PageCtlDef;
using plat::PageCtlKind;
using plat::PageCtlState;

// The sheet names each widget after its id in decimal, so the slider is found as "102". Ids must
// therefore be unique within a page, though the three pages can share them.
enum : int {
    kGroup = 100,
    kLabel = 101,
    kSlider = 102,
    kCheck = 103,
    kRadioA = 104,
    kRadioB = 105,
    kList = 106,
    kPicture = 107,
    kProgress = 108,
    kCopy = 109,
    kSwatch = 110,
    kEdit = 111,
    kFixedLabel = 112,
};
// Handed to StartTimer and given back in OnTimer; it is not a control id.
constexpr int kTickTimer = 7;

// A page that keeps its controls' state itself and writes every call into a shared log.
class FakePage : public plat::IPropPage {
public:
    // The log is kept by reference and must outlive the page.
    FakePage(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    std::string Caption() const override { return m_name; }
    // Each rectangle is x, y, width, height in units of a 6 x 12 pixel character. Captions left
    // empty belong to controls whose content comes from State or that have no text.
    std::vector<PageCtlDef> Controls() const override
    {
        return {
            {kGroup, PageCtlKind::Group, {4, 4, 300, 200}, "枠"},
            {kLabel, PageCtlKind::Label, {10, 20, 120, 16}, "ラベル"},
            {kSlider, PageCtlKind::Slider, {10, 40, 200, 24}, ""},
            {kCheck, PageCtlKind::Check, {10, 70, 120, 20}, "チェック"},
            {kRadioA, PageCtlKind::Radio, {10, 92, 80, 20}, "Ａ"},
            {kRadioB, PageCtlKind::Radio, {100, 92, 80, 20}, "Ｂ"},
            {kList, PageCtlKind::MultiList, {10, 120, 150, 80}, ""},
            {kPicture, PageCtlKind::Picture, {320, 10, 4, 3}, ""},
            {kProgress, PageCtlKind::Progress, {10, 210, 200, 12}, ""},
            {kCopy, PageCtlKind::Button, {220, 210, 80, 24}, "コピー"},
            {kSwatch, PageCtlKind::Swatch, {320, 40, 40, 40}, ""},
            {kEdit, PageCtlKind::Edit, {10, 240, 300, 60}, ""},
            {kFixedLabel, PageCtlKind::Label, {320, 90, 60, 16}, "固定"},
        };
    }
    // The host pointer is stored here and used by OnButton and OnTimer, so this call has to come
    // before them. startTimer is read only here, so a test sets it before the page is first shown.
    void OnInitDialog(plat::IPropPageHost& host) override
    {
        m_host = &host;
        Log("init");
        if (startTimer) host.StartTimer(kTickTimer, 10);
    }
    // Builds a complete snapshot from the fields at each call, so a handler only changes fields
    // and the sheet picks up the result. The group box and the copy button have no entry and stay
    // as declared.
    std::vector<PageCtlState> State() const override
    {
        std::vector<PageCtlState> states;
        PageCtlState label;
        label.id = kLabel;
        label.text = labelText;
        states.push_back(label);
        PageCtlState slider;
        slider.id = kSlider;
        slider.min = 0;
        slider.max = 250;
        slider.page = 25;
        slider.pos = sliderPos;
        slider.enabled = !checked;   // the check switches the slider off
        states.push_back(slider);
        PageCtlState check;
        check.id = kCheck;
        check.checked = checked;
        states.push_back(check);
        for (int id : {kRadioA, kRadioB}) {
            PageCtlState radio;
            radio.id = id;
            // One field stands behind both radio buttons, so they can never both be reported as
            // checked.
            radio.checked = radioChecked == id;
            states.push_back(radio);
        }
        PageCtlState list;
        list.id = kList;
        list.items = items;
        list.selected = selected;
        states.push_back(list);
        PageCtlState picture;
        picture.id = kPicture;
        picture.width = 4;
        picture.height = 3;
        // Blue, green, red, alpha; the pixel (x, y) is red 10x, green 20y, blue 7.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                picture.pixels.insert(picture.pixels.end(), {7, static_cast<uint8_t>(20 * y), static_cast<uint8_t>(10 * x), 0});
        // 4 x 3 pixels of 4 bytes make 48 bytes, row by row. The last pixel (3, 2) is stored as 7,
        // 40, 30, 0 and must come out as red 30, green 40, blue 7.
        states.push_back(picture);
        PageCtlState progress;
        progress.id = kProgress;
        progress.min = 0;
        progress.max = 27;
        progress.pos = ticks;
        states.push_back(progress);
        PageCtlState swatch;
        swatch.id = kSwatch;
        swatch.colour = 0x123456;
        swatch.visible = !hideSwatch;
        states.push_back(swatch);
        PageCtlState fixed;   // no text: the declared caption stays
        fixed.id = kFixedLabel;
        fixed.enabled = !checked;
        states.push_back(fixed);
        PageCtlState edit;
        edit.id = kEdit;
        // The CR LF pair must reach the edit box as a single line break.
        edit.text = "一行目\r\n二行目";
        states.push_back(edit);
        return states;
    }
    // Whole-number division drops the remainder: 137 / 10 * 10 is 130. The log keeps the 137 that
    // was reported, so a test can tell the report from the corrected value.
    void OnSlider(int id, int pos) override
    {
        Log("slider " + std::to_string(id) + " " + std::to_string(pos));
        // The page keeps the slider on steps of 10.
        sliderPos = pos / 10 * 10;
    }
    void OnCheck(int id, bool on) override
    {
        Log("check " + std::to_string(id) + " " + (on ? "1" : "0"));
        if (id == kCheck) checked = on;
        // Only a button going on moves the choice; a report of one going off leaves it as it is.
        if ((id == kRadioA || id == kRadioB) && on) radioChecked = id;
    }
    // The focus is logged before anything else happens, so the line shows where it was when the
    // click was reported.
    void OnButton(int id) override
    {
        Log("button " + std::to_string(id) + " focus " + std::to_string(m_host->FocusId()));
        if (id == kCopy) m_host->SetClipboardText("写し");
    }
    // Takes the whole new selection, not the change. Rows 1 and 2 give "select 106 1 2" and the
    // label "2行"; an empty selection would give "0行".
    void OnSelect(int id, const std::vector<int>& rows) override
    {
        std::string line = "select " + std::to_string(id);
        for (int row : rows) line += " " + std::to_string(row);
        Log(line);
        selected = rows;
        labelText = std::to_string(rows.size()) + "行";
    }
    void OnTimer(int timerId) override
    {
        if (timerId != kTickTimer) return;
        ++ticks;
        // Stops the timer from inside its own tick, which the host has to allow.
        if (ticks == 3) m_host->StopTimer(kTickTimer);
    }
    void OnOK() override { Log("ok"); }
    void OnCancel() override { Log("cancel"); }
    void OnDestroy() override { Log("destroy"); }

    std::string labelText = "始め";
    int sliderPos = 120;
    bool checked = false;
    int radioChecked = kRadioB;
    std::vector<std::string> items{"ON\tあ", "OFF\tい", "ON\tう"};
    // Row numbers count from 0, so this selects the "OFF" row.
    std::vector<int> selected{1};
    int ticks = 0;
    bool startTimer = false;
    bool hideSwatch = true;

private:
    // The page name in front lets one shared log show the order of calls across pages.
    void Log(const std::string& what) { m_log.push_back(m_name + " " + what); }

    std::string m_name;
    std::vector<std::string>& m_log;
    // Null until OnInitDialog.
    plat::IPropPageHost* m_host = nullptr;
};

class FakeSheet : public plat::IPropSheet {
public:
    FakeSheet() : first("P1", log), second("P2", log), third("P3", log) {}
    std::string Caption() const override { return "設定"; }
    int PageCount() const override { return 3; }
    plat::IPropPage& Page(int index) override { return index == 0 ? first : index == 1 ? second : third; }

    // Declared before the pages because members are built in this order and destroyed in reverse:
    // the pages hold references to the log.
    std::vector<std::string> log;
    FakePage first, second, third;
};

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

using testsupport::ModalDialog;

// Gives the page in front at the time of the call, so it has to be asked again after a tab change.
QWidget* CurrentPage(QDialog& dialog) { return dialog.findChild<QTabWidget*>()->currentWidget(); }

// Searches below the given page only, so equal ids on other pages do not get in the way. A widget
// of another type than T counts as missing; that is reported with the id, and null is returned.
template <typename T>
T* Control(QWidget* page, int id)
{
    T* control = page->findChild<T*>(QString::number(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Looks at the dialog's direct children only, which keeps out the buttons that sit on the pages.
QPushButton* SheetButton(QDialog& dialog, const char* text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->text() == U(text)) return button;
    }
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

// Runs the sheet with the player acting once it is up.
bool RunSheet(FakeSheet& sheet, const std::function<void(QDialog&)>& player)
{
    return testsupport::RunModal(player, [&] { return plat::RunPropSheetDialog(nullptr, sheet); });
}

TEST(PropSheetDialogTest, BuildsEachPageWhenItsTabIsFirstShownAndShowsItsState)
{
    FakeSheet sheet;
    RunSheet(sheet, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), U(u8"設定"));
        auto* tabs = dialog.findChild<QTabWidget*>();
        // A failed ASSERT leaves only this lambda, before the reject at its end. The time limit in
        // RunModal then closes the sheet.
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(1), U("P2"));
        // OK and Cancel only: no Apply, no Help.
        const auto buttons = dialog.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(buttons.size(), 2);
        EXPECT_EQ(buttons[0]->text(), U("OK"));
        EXPECT_EQ(buttons[1]->text(), U(u8"キャンセル"));
        // Only the first page has been built.
        EXPECT_EQ(sheet.log, (std::vector<std::string>{"P1 init"}));
        EXPECT_EQ(tabs->widget(1)->findChild<QSlider*>(QString::number(kSlider)), nullptr);

        QWidget* page = CurrentPage(dialog);
        // Declared for a 6 x 12 pixel character, drawn in the sheet's font.
        const plat::CDialogUnits units(page->font());
        // The edges are scaled, not the width and height: right is 10 + 200 = 210 and bottom 40 +
        // 24 = 64. With a character 8 wide, x runs from 13 up to 280, a width of 267, where
        // scaling 200 by itself would give 266. QRect takes its bottom right corner as inclusive,
        // hence the - 1.
        const int cw = units.CharWidth(), ch = units.CharHeight();
        EXPECT_EQ(Control<QSlider>(page, kSlider)->geometry(),
                  QRect(QPoint(10 * cw / 6, 40 * ch / 12), QPoint(210 * cw / 6 - 1, 64 * ch / 12 - 1)));
        EXPECT_EQ(Control<QGroupBox>(page, kGroup)->title(), U(u8"枠"));
        EXPECT_EQ(Control<QLabel>(page, kLabel)->text(), U(u8"始め"));
        EXPECT_EQ(Control<QLabel>(page, kFixedLabel)->text(), U(u8"固定"));
        auto* slider = Control<QSlider>(page, kSlider);
        EXPECT_EQ(slider->maximum(), 250);
        EXPECT_EQ(slider->pageStep(), 25);
        EXPECT_EQ(slider->value(), 120);
        EXPECT_TRUE(slider->isEnabled());
        EXPECT_EQ(Control<QCheckBox>(page, kCheck)->text(), U(u8"チェック"));
        EXPECT_FALSE(Control<QCheckBox>(page, kCheck)->isChecked());
        EXPECT_FALSE(Control<QRadioButton>(page, kRadioA)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(page, kRadioB)->isChecked());
        auto* list = Control<QListWidget>(page, kList);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(1)->text(), U(u8"OFF\tい"));
        EXPECT_EQ(list->selectedItems().size(), 1);
        EXPECT_TRUE(list->item(1)->isSelected());
        const QImage picture = Control<QLabel>(page, kPicture)->pixmap().toImage();
        ASSERT_EQ(picture.size(), QSize(4, 3));
        EXPECT_EQ(picture.pixel(3, 2), qRgb(30, 40, 7));
        EXPECT_EQ(picture.pixel(0, 1), qRgb(0, 20, 7));
        EXPECT_EQ(Control<QProgressBar>(page, kProgress)->maximum(), 27);
        // isHidden looks at the widget's own state; isVisible would also be false just because a
        // parent is not shown.
        EXPECT_TRUE(Control<QPushButton>(page, kSwatch)->isHidden());
        EXPECT_TRUE(Control<QPushButton>(page, kSwatch)->styleSheet().contains(QStringLiteral("#123456")));
        EXPECT_EQ(Control<QPlainTextEdit>(page, kEdit)->toPlainText(), U(u8"一行目\n二行目"));

        tabs->setCurrentIndex(1);
        EXPECT_EQ(sheet.log, (std::vector<std::string>{"P1 init", "P2 init"}));
        EXPECT_NE(CurrentPage(dialog)->findChild<QSlider*>(QString::number(kSlider)), nullptr);
        // Back and forth: a page is initialised once.
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(1);
        EXPECT_EQ(sheet.log.size(), 2u);
        // The modal loop runs until the dialog closes, so every player has to end it in some way.
        dialog.reject();
    });
}

TEST(PropSheetDialogTest, ActionsReachThePageAndItsStateIsShownAgain)
{
    FakeSheet sheet;
    std::vector<std::string> afterInit;
    RunSheet(sheet, [&](QDialog& dialog) {
        QWidget* page = CurrentPage(dialog);
        // Drops "P1 init", so that the log holds only what the actions below cause.
        sheet.log.clear();

        auto* slider = Control<QSlider>(page, kSlider);
        // The signal, the page's handler and the new display all run inside this call, so the
        // corrected value can be checked on the next line without waiting.
        slider->setValue(137);
        // The page's own value is shown, and showing it is not reported back as a move.
        EXPECT_EQ(slider->value(), 130);

        auto* check = Control<QCheckBox>(page, kCheck);
        QTest::mouseClick(check, Qt::LeftButton);
        EXPECT_TRUE(check->isChecked());
        EXPECT_FALSE(slider->isEnabled());
        EXPECT_FALSE(Control<QLabel>(page, kFixedLabel)->isEnabled());
        EXPECT_EQ(Control<QLabel>(page, kFixedLabel)->text(), U(u8"固定"));

        // The page keeps the radio pair exclusive; a click on the checked one keeps it checked.
        auto* radioA = Control<QRadioButton>(page, kRadioA);
        auto* radioB = Control<QRadioButton>(page, kRadioB);
        // Turning A on makes State report B as off. B is then unchecked by the display, not by the
        // player, so the log has no "check 105 0".
        radioA->click();
        EXPECT_TRUE(radioA->isChecked());
        EXPECT_FALSE(radioB->isChecked());
        // The second click is still reported as on, which is why "check 104 1" stands twice in the
        // expected log.
        radioA->click();
        EXPECT_TRUE(radioA->isChecked());

        auto* list = Control<QListWidget>(page, kList);
        // Adds row 2 to the selected row 1, as the list allows several. The page gets both rows
        // and answers with a new label text.
        list->item(2)->setSelected(true);
        EXPECT_EQ(Control<QLabel>(page, kLabel)->text(), U(u8"2行"));

        // The button reports where the keyboard focus was, and the page's text reaches the
        // clipboard.
        dialog.activateWindow();
        // A widget has keyboard focus only while its window is active, so the focus set below
        // would not count before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // click() does not move the focus as a real mouse press could, so the button reports 103,
        // the check box.
        check->setFocus();
        Control<QPushButton>(page, kCopy)->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), U(u8"写し"));
        // Copied before the sheet closes, because closing adds the cancel and destroy lines.
        afterInit = sheet.log;
        dialog.reject();
    });
    EXPECT_EQ(afterInit, (std::vector<std::string>{"P1 slider 102 137", "P1 check 103 1", "P1 check 104 1",
                                                   "P1 check 104 1", "P1 select 106 1 2",
                                                   "P1 button 109 focus 103"}));
}

TEST(PropSheetDialogTest, PageTimersTickUntilStoppedAndNeverAfterTheSheetCloses)
{
    FakeSheet sheet;
    sheet.first.startTimer = true;
    sheet.second.startTimer = true;
    RunSheet(sheet, [&](QDialog& dialog) {
        QWidget* page = CurrentPage(dialog);
        auto* bar = Control<QProgressBar>(page, kProgress);
        // The bar shows 3 only after the third tick has been counted and the state displayed
        // again, so this checks that timer ticks refresh the page too.
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == 3; }, 2000));
        // The page stopped its timer at the third tick.
        QTest::qWait(60);
        // At 10 ms a timer still running would have ticked several more times in the 60 ms wait.
        EXPECT_EQ(sheet.first.ticks, 3);
        EXPECT_EQ(bar->value(), 3);
        // A page not shown yet has started nothing.
        EXPECT_EQ(sheet.second.ticks, 0);
        dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.second.ticks >= 1; }, 2000));
        // Leaves soon after the first tick, normally before the page's own stop at the third, so
        // it is the closing sheet that has to end this timer.
        dialog.reject();
    });
    const int ticks = sheet.second.ticks;
    // The page object outlives the dialog and qWait keeps the event loop running, so a leftover
    // timer would still raise the count.
    QTest::qWait(60);
    EXPECT_EQ(sheet.second.ticks, ticks);
}

TEST(PropSheetDialogTest, EveryWayOutEndsTheShownPagesOnceAndOnlyOkCounts)
{
    struct Case {
        const char* name;
        std::function<void(QDialog&)> close;
        bool ok;
    };
    const Case cases[] = {
        {"OK", [](QDialog& d) { QTest::mouseClick(SheetButton(d, "OK"), Qt::LeftButton); }, true},
        {"Enter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, true},
        {"Cancel", [](QDialog& d) { QTest::mouseClick(SheetButton(d, u8"キャンセル"), Qt::LeftButton); }, false},
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        {"close box", [](QDialog& d) { d.close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sheet for each way out, so that every log starts empty.
        FakeSheet sheet;
        const bool ok = RunSheet(sheet, [&](QDialog& dialog) {
            // Pages 1 and 3 are shown; page 2 never is.
            dialog.findChild<QTabWidget*>()->setCurrentIndex(2);
            // Going back puts page 1 in front, so page 3 has to get its closing calls without
            // being the current page.
            dialog.findChild<QTabWidget*>()->setCurrentIndex(0);
            c.close(dialog);
        });
        EXPECT_EQ(ok, c.ok);
        const std::string end = c.ok ? "ok" : "cancel";
        // Both shown pages hear ok or cancel before either is destroyed, in page order and once
        // each. Page 2 was never initialised and gets no call at all.
        EXPECT_EQ(sheet.log, (std::vector<std::string>{"P1 init", "P3 init", "P1 " + end, "P3 " + end, "P1 destroy",
                                                       "P3 destroy"}));
    }
}

}  // namespace
