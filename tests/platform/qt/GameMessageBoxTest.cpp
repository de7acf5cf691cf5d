/*
 * Checks how the game's message boxes turn type bits into Qt buttons and icons, and the pressed
 * button back into an answer code. Most tests install a hook that receives the finished
 * QMessageBox, notes what it shows and returns the button to press, so no one has to click. One
 * test leaves the hook out and clicks a real modal dialog from a timer. The rest cover the width
 * needed for the title, bytes that can't be decoded, and button texts under an installed Qt
 * catalogue.
 */
#include "platform/qt/GameMessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "platform/qt/DialogUnits.h"
#include "platform/qt/QtTranslations.h"
#include "tests/platform/qt/WindowTestSupport.h"

namespace {

using qttest::RecordingEvents;

// Removes the hook whatever the test's outcome.
struct HookScope {
    // The hooks here capture local variables by reference. Declare the scope after those
    // variables, so that it is destroyed first and no hook is left pointing at dead ones.
    explicit HookScope(plat::MessageBoxHook hook) { plat::SetMessageBoxHookForTesting(std::move(hook)); }
    ~HookScope() { plat::SetMessageBoxHookForTesting(nullptr); }
};

TEST(GameMessageBoxTest, TypeBitsChooseButtonsAndIconAndTheAnswerMapsBack)
{
    struct Case {
        int type;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        // What the hook returns as the player's choice. NoButton stands for a box closed without
        // pressing anything.
        QMessageBox::StandardButton press;
        int answer;
    };
    const Case cases[] = {
        {plat::MB_OK_ONLY, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok, plat::ID_OK},
        {plat::MB_OK_ONLY | plat::MB_ICON_WARNING, QMessageBox::Ok, QMessageBox::Warning, QMessageBox::Ok,
         plat::ID_OK},
        {plat::MB_OKCANCEL_BUTTONS | plat::MB_ICON_INFO, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Information, QMessageBox::Cancel, plat::ID_CANCEL},
        {plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
         QMessageBox::Yes, plat::ID_YES},
        {plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
         QMessageBox::No, plat::ID_NO},
        {0x10, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, plat::ID_OK},
        // Closed without a button: Cancel, else No, else OK.
        {plat::MB_OKCANCEL_BUTTONS, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoIcon, QMessageBox::NoButton,
         plat::ID_CANCEL},
        {plat::MB_YESNO_BUTTONS, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoIcon, QMessageBox::NoButton,
         plat::ID_NO},
        {plat::MB_OK_ONLY, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::NoButton, plat::ID_OK},
    };

    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    for (const Case& c : cases) {
        QString title, text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        HookScope hook([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            buttons = box.standardButtons();
            icon = box.icon();
            return c.press;
        });
        // The question is a plain literal, in the compiler's execution character set, while the
        // expected text is always UTF-8. The comparison below thus covers the decoding too.
        EXPECT_EQ(window->MessageBox("ゲームを終了しますか？", c.type), c.answer) << c.type;
        EXPECT_EQ(title, QString::fromUtf8(u8"テスト"));   // captioned with the window title
        EXPECT_EQ(text, QString::fromUtf8(u8"ゲームを終了しますか？"));
        EXPECT_EQ(buttons, c.buttons) << c.type;
        EXPECT_EQ(icon, c.icon) << c.type;
    }
}

TEST(GameMessageBoxTest, AShortQuestionStillLeavesRoomForTheWholeTitle)
{
    const char* const captions[] = {u8"インストールの中断の確認", u8"サンプルゲーム", u8"終了", ""};
    for (const char* caption : captions) {
        int width = 0;
        HookScope hook([&](QMessageBox& box) {
            box.show();
            // The width is read only after the box has been shown and its events handled, when the
            // layout has settled its size.
            QApplication::processEvents();
            width = box.width();
            box.hide();
            return QMessageBox::No;
        });
        const QString title = QString::fromUtf8(caption);
        plat::ShowGameMessageBox(nullptr, title, "中断しますか？", plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION);
        // A lower bound only, since the text and buttons may need more room than the title. It has
        // to hold for the empty caption as well.
        EXPECT_GE(width, plat::WidthForTitle(title)) << caption;
    }
}

TEST(GameMessageBoxTest, UnmappableBytesDoNotLoseTheRestOfTheText)
{
    QString text;
    HookScope hook([&](QMessageBox& box) {
        text = box.text();
        return QMessageBox::Ok;
    });
    // The literal is split before B because a hex escape takes in every hex digit that follows:
    // "\x40B" would be read as one escape.
    plat::ShowGameMessageBox(nullptr, QStringLiteral("t"), "A\x85\x40" "B", plat::MB_OK_ONLY);   // 0x8540: unassigned
    // The ends and the presence of U+FFFD are checked, but not how many replacement characters
    // stand between A and B.
    EXPECT_TRUE(text.startsWith(QLatin1Char('A'))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char('B'))) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0xFFFD))) << text.toStdString();
}

TEST(GameMessageBoxTest, TheRealDialogIsModalAndAnswersWithTheClickedButton)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    bool sawModal = false;
    // Looks for the box until it is there; the timer dies with the test.
    QTimer player;
    player.setInterval(10);
    // MessageBox blocks until it is answered, so the click has to come from a timer run by the
    // box's own event loop. A tick that finds no box yet returns and the next one tries again.
    QObject::connect(&player, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        // Stopped before the click, so that no later tick can act on a box that is closing.
        player.stop();
        sawModal = box->parentWidget() == window.get();
        box->button(QMessageBox::No)->click();
    });
    player.start();
    EXPECT_EQ(window->MessageBox("終了？", plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION), plat::ID_NO);
    EXPECT_TRUE(sawModal);
}

// The standard buttons speak the player's language when Qt's catalogue for it is installed; the
// game's own text is left as it is.
TEST(GameMessageBoxTest, StandardButtonsFollowThePlayersLanguage)
{
    QStringList shown;
    // Each call refills shown with exactly three texts: the message, the Yes button and the No
    // button, at 0, 1 and 2. The hook is gone again when the call returns.
    auto ask = [&] {
        shown.clear();
        HookScope hook([&](QMessageBox& box) {
            shown << box.text() << box.button(QMessageBox::Yes)->text() << box.button(QMessageBox::No)->text();
            return QMessageBox::No;
        });
        plat::ShowGameMessageBox(nullptr, QStringLiteral("t"), "ゲームを終了しますか？", plat::MB_YESNO_BUTTONS);
    };
    // The first round is taken before this test installs any catalogue, to show that none is left
    // over from elsewhere. On a Japanese system the buttons may rightly be Japanese already, so
    // the check is skipped there.
    ask();
    ASSERT_EQ(shown.size(), 3);
    // The program installs the catalogue of the language it runs in.
    if (QLocale::system().language() != QLocale::Japanese) {
        EXPECT_FALSE(shown[1].contains(QString::fromUtf8(u8"はい"))) << "a catalogue was left installed";
    }

    QTranslator* japanese = plat::InstallQtTranslations(*qApp, QLocale(QStringLiteral("ja_JP")));
    ASSERT_NE(japanese, nullptr) << "Qt's Japanese catalogue is not installed";
    ask();
    // The translator is removed and deleted before the checks that follow, because a failing
    // ASSERT leaves the test at once and would otherwise keep Japanese buttons installed for later
    // tests.
    QCoreApplication::removeTranslator(japanese);
    delete japanese;
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QString::fromUtf8(u8"ゲームを終了しますか？"));
    // Looks for the word inside the text rather than for equality, as a button's text may also
    // carry a keyboard mnemonic.
    EXPECT_TRUE(shown[1].contains(QString::fromUtf8(u8"はい"))) << shown[1].toStdString();
    EXPECT_TRUE(shown[2].contains(QString::fromUtf8(u8"いいえ"))) << shown[2].toStdString();

    // A language without a catalogue keeps Qt's own texts.
    EXPECT_EQ(plat::InstallQtTranslations(*qApp, QLocale(QLocale::Zulu)), nullptr);
}

}  // namespace
