/*
 * Checks the menu bar that the window builds from its table, and both directions of its use: the
 * game changing entries, and chosen entries reaching the game. Entries are found by the object
 * names "cmd<id>" and "menu<p>" or by their place on the bar, and an entry that is a command on
 * the bar can be reached either way. Text and enabled state are read directly from the Qt actions,
 * while triggered commands and opened menus are read from the recorded event lines.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "tests/platform/qt/WindowTestSupport.h"

namespace {

using qttest::RecordingEvents;

// Builds the object name from the id, so 32775 looks for "cmd32775" among all descendants of the
// window. The result is null when no action has that name, and the window keeps ownership of the
// action.
QAction* Command(QWidget& window, uint32_t id)
{
    return window.findChild<QAction*>(QStringLiteral("cmd%1").arg(id));
}

TEST(GameWindowMenuTest, BarFollowsTheTableWithUtf8TextsMnemonicsAndGreying)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    const QList<QAction*> bar = window->menuBar()->actions();
    // This has to stop the test on a mismatch, because positions 0 to 5 are indexed below without
    // further checks.
    ASSERT_EQ(bar.size(), 6);

    // Position texts: CP932 in the table, UTF-8 on screen, "&" kept for the mnemonic.
    const char* const texts[] = {u8"ゲーム(&G)", u8"画面(&M)", u8"設定(&C) ...", u8"セーブ(&S) ...",
                                 u8"ロード(&L) ...", u8"ヘルプ(&H)"};
    for (int pos = 0; pos < 6; ++pos) EXPECT_EQ(bar[pos]->text(), QString::fromUtf8(texts[pos])) << pos;

    // Menus at positions 0, 1, 5 carry "menu<p>"; the bar commands are their own positions.
    for (int pos : {0, 1, 5}) {
        QMenu* menu = window->findChild<QMenu*>(QStringLiteral("menu%1").arg(pos));
        ASSERT_NE(menu, nullptr) << pos;
        // A menu's own action is the entry that shows it on the bar, so this ties the name
        // "menu<p>" to position p.
        EXPECT_EQ(menu->menuAction(), bar[pos]);
    }
    // Positions 2, 3 and 4 open no menu: the command's action sits directly on the bar, so the
    // same object is found by name and by position.
    EXPECT_EQ(bar[2], Command(*window, 32778));
    EXPECT_EQ(bar[3], Command(*window, 32800));
    EXPECT_EQ(bar[4], Command(*window, 32801));

    struct Item {
        uint32_t id;
        const char* text;
        bool enabled;
    };
    // Two of these start greyed, 32775 and 32778; the tests below that enable commands or change
    // texts depend on this starting state.
    const Item items[] = {
        {32775, u8"タイトルに戻る(&T)", false}, {105, u8"ゲームの終了(&X)", true},
        {32773, u8"フルスクリーン(&F)", true},  {32772, u8"ウィンドウ(&W)", true},
        {32778, u8"設定(&C) ...", false},       {32800, u8"セーブ(&S) ...", true},
        {57670, u8"マニュアル(&M)", true},
    };
    for (const Item& item : items) {
        QAction* action = Command(*window, item.id);
        ASSERT_NE(action, nullptr) << item.id;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.text)) << item.id;
        EXPECT_EQ(action->isEnabled(), item.enabled) << item.id;
    }

    // The empty entry of the game menu is a separator between its two commands.
    const QList<QAction*> game = window->findChild<QMenu*>(QStringLiteral("menu0"))->actions();
    // Command, separator, command: the count also guards the index 1 used next.
    ASSERT_EQ(game.size(), 3);
    EXPECT_TRUE(game[1]->isSeparator());
}

TEST(GameWindowMenuTest, EnablingByCommandAndByPosition)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    QAction* returnTitle = Command(*window, 32775);
    QAction* settings = Command(*window, 32778);
    QAction* screenMenu = window->menuBar()->actions()[1];

    // Both commands start greyed, so becoming enabled is a real change and not the state they had
    // anyway.
    window->EnableCommand(32775, true);
    window->EnableCommand(32778, true);
    EXPECT_TRUE(returnTitle->isEnabled());
    EXPECT_TRUE(settings->isEnabled());
    window->EnableCommand(32775, false);
    EXPECT_FALSE(returnTitle->isEnabled());

    window->EnableMenuPosition(1, false);
    EXPECT_FALSE(screenMenu->isEnabled());
    window->EnableMenuPosition(1, true);
    EXPECT_TRUE(screenMenu->isEnabled());
    // A command on the bar is greyed by its position as well.
    window->EnableMenuPosition(2, false);
    // Position 2 and command 32778 share one action, so the later call wins over the earlier
    // EnableCommand. The loop below skips this action because it stays greyed.
    EXPECT_FALSE(settings->isEnabled());

    // Unknown commands and positions change nothing and do not crash.
    window->EnableCommand(12345, false);
    window->EnableMenuPosition(-1, false);
    // Valid positions run from 0 to 5, so -1 and 6 are the nearest values outside on either side.
    window->EnableMenuPosition(6, false);
    for (QAction* action : window->menuBar()->actions()) {
        if (action == settings) continue;
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }
}

TEST(GameWindowMenuTest, ACommandTakesANewTextAndKeepsItsState)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    QAction* returnTitle = Command(*window, 32775);
    const QString extras = QString::fromUtf8(u8"おまけ画面に戻る(&R)");

    window->SetCommandText(32775, "おまけ画面に戻る(&R)");   // CP932 in, UTF-8 on screen
    EXPECT_EQ(returnTitle->text(), extras);
    // Changing the text must not rebuild the action in its default enabled state; the pointer
    // taken before the change still shows the same action.
    EXPECT_FALSE(returnTitle->isEnabled());   // greyed as before
    window->SetCommandText(32775, "タイトルに戻る(&R)");
    EXPECT_EQ(returnTitle->text(), QString::fromUtf8(u8"タイトルに戻る(&R)"));

    // Unknown commands and a null text change nothing.
    window->SetCommandText(12345, "x");
    // Null leaves the previous text in place rather than clearing it.
    window->SetCommandText(32775, nullptr);
    EXPECT_EQ(returnTitle->text(), QString::fromUtf8(u8"タイトルに戻る(&R)"));
    // A different command keeps its text, which shows that the changes were confined to the id
    // that was given.
    EXPECT_EQ(Command(*window, 105)->text(), QString::fromUtf8(u8"ゲームの終了(&X)"));
}

TEST(GameWindowMenuTest, TriggeredItemsBecomeCommandsAndOpeningAMenuIsReported)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    // Qt ignores trigger() on a disabled action, so this uses two commands that are enabled from
    // the start.
    Command(*window, 32773)->trigger();
    Command(*window, 32800)->trigger();   // on the bar itself
    EXPECT_EQ(events.lines, (std::vector<std::string>{"cmd 32773", "cmd 32800"}));

    events.lines.clear();
    QMenu* screen = window->findChild<QMenu*>(QStringLiteral("menu1"));
    // Unlike exec, popup returns without waiting for a choice, so the test can close the menu
    // itself. Opening gives one "menuopen", and closing without a choice adds no line.
    screen->popup(QPoint(0, 0));
    screen->close();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"menuopen"}));
}

}  // namespace
