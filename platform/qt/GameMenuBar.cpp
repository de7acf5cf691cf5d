/*
 * Builds the bar once in the constructor and keeps two lists of the resulting actions: m_commands
 * for lookup by command id and m_positions for lookup by place on the bar. Later calls only change
 * those actions. The pointers are not owned here, so the object may be used only while the bar and
 * its menus exist.
 */
#include "platform/qt/GameMenuBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/qt/QtText.h"

namespace plat {

namespace {

QString CommandName(uint32_t command) { return QStringLiteral("cmd%1").arg(command); }

}  // namespace

CGameMenuBar::CGameMenuBar(QMenuBar* bar, const std::vector<MenuEntry>& table, CommandHandler onCommand,
                           OpenHandler onOpen)
{
    auto addCommand = [&](QAction* action, uint32_t command, bool grayed) {
        action->setObjectName(CommandName(command));
        action->setEnabled(!grayed);
        // The lambda holds its own copies of the handler and the id, because the constructor's
        // parameters are gone when the action fires. With bar as the context object, the
        // connection ends when the bar is destroyed.
        QObject::connect(action, &QAction::triggered, bar, [onCommand, command] { onCommand(command); });
        m_commands.push_back({command, action});
    };

    for (size_t pos = 0; pos < table.size(); ++pos) {
        const MenuEntry& entry = table[pos];
        const QString text = QStringFromCp932(entry.text);
        // An entry with items becomes a menu even if it has a command, which is then not used; an
        // entry with neither becomes an empty menu.
        if (entry.items.empty() && entry.command != 0) {
            QAction* action = bar->addAction(text);
            addCommand(action, entry.command, entry.grayed);
            m_positions.push_back(action);
            continue;
        }
        QMenu* menu = bar->addMenu(text);
        const QString name = QStringLiteral("menu%1").arg(pos);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        menu->menuAction()->setEnabled(!entry.grayed);
        QObject::connect(menu, &QMenu::aboutToShow, bar, [onOpen] { onOpen(); });
        for (const MenuItem& item : entry.items) {
            if (item.command == 0) {
                menu->addSeparator();
                continue;
            }
            addCommand(menu->addAction(QStringFromCp932(item.text)), item.command, item.grayed);
        }
        // Each table entry adds exactly one action here, in either branch, so the index equals the
        // bar position. Separators and menu items do not shift it.
        m_positions.push_back(menu->menuAction());
    }
}

void CGameMenuBar::EnableCommand(uint32_t command, bool enabled)
{
    for (const CommandAction& entry : m_commands)
        if (entry.command == command) entry.action->setEnabled(enabled);
}

void CGameMenuBar::SetCommandText(uint32_t command, const char* text)
{
    if (text == nullptr) return;
    const QString shown = QStringFromCp932(text);
    for (const CommandAction& entry : m_commands)
        if (entry.command == command) entry.action->setText(shown);
}

void CGameMenuBar::EnableMenuPosition(int position, bool enabled)
{
    if (position < 0 || static_cast<size_t>(position) >= m_positions.size()) return;
    m_positions[static_cast<size_t>(position)]->setEnabled(enabled);
}

}  // namespace plat
