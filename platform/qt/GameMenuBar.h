// The game window's menu bar, built from the engine's menu table.
//
// Names for finding the parts (tests, accessibility tools): each command's QAction is called
// "cmd<id>" (e.g. "cmd32775"); the menu at bar position p is a QMenu called "menu<p>" whose
// menuAction() carries the same name. A command on the bar itself is its own position.
// Item texts keep their "&" mnemonics; an item with command 0 is a separator.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/GameWindow.h"

class QAction;
class QMenuBar;

namespace plat {

class CGameMenuBar {
public:
    using CommandHandler = std::function<void(uint32_t command)>;
    using OpenHandler = std::function<void()>;

    // Fills `bar` (which must be empty) from the table. onCommand gets every triggered command;
    // onOpen is called whenever one of the menus is about to open.
    CGameMenuBar(QMenuBar* bar, const std::vector<MenuEntry>& table, CommandHandler onCommand, OpenHandler onOpen);

    // Enables or greys every action of the command; unknown commands do nothing.
    void EnableCommand(uint32_t command, bool enabled);
    // Enables or greys a whole position of the bar (a menu or a command on the bar).
    void EnableMenuPosition(int position, bool enabled);
    // Gives every action of the command the text (CP932); unknown commands and a null text do
    // nothing.
    void SetCommandText(uint32_t command, const char* text);

private:
    struct CommandAction {
        uint32_t command;
        QAction* action;
    };
    std::vector<CommandAction> m_commands;
    std::vector<QAction*> m_positions;
};

}  // namespace plat
