// The main window's menu bar and accelerator keys, as tables for the platform window, with the
// command numbers the window and the application act on.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/GameWindow.h"

namespace kuv {

// Command numbers of the menu and the accelerators.
enum : uint32_t {
    CMD_GAME_END = 105,          // close the window (asks first when the setting says so)
    CMD_TOGGLE_SCREEN = 32771,   // Alt+Enter: full screen <-> window
    CMD_WINDOW_MODE = 32772,
    CMD_FULL_SCREEN = 32773,
    CMD_RETURN_TITLE = 32775,
    CMD_CONFIG = 32778,          // the settings sheet
    CMD_SAVE = 32800,            // the save sheet
    CMD_LOAD = 32801,            // the load sheet
    CMD_QUICK_SAVE = 32802,      // F5
    CMD_QUICK_LOAD = 32803,      // F7
    CMD_MANUAL = 57670,
};

// The return-to-title item's texts once a title has been shown: it returns to the title, or,
// while a scene replayed from the extras screen runs, to the extras screen.
constexpr const char* kReturnTitleText = "タイトルに戻る(&R)";
constexpr const char* kReturnExtrasText = "おまけ画面に戻る(&R)";

// Positions on the menu bar.
enum : int {
    MENU_POS_GAME = 0,
    MENU_POS_SCREEN = 1,     // greyed whenever switching between window and full screen is not allowed
    MENU_POS_CONFIG = 2,
    MENU_POS_SAVE = 3,
    MENU_POS_LOAD = 4,
    MENU_POS_HELP = 5,
};

// The virtual keys of the accelerators.
enum : uint8_t {
    VK_KEY_F5 = 0x74,
    VK_KEY_F7 = 0x76,
};

// The menu bar as it starts: return to title, settings, save and load greyed (the application
// enables them as screens change).
std::vector<plat::MenuEntry> BuildMainMenu();

// F5 quick save, F7 quick load (no modifier), Alt+Enter full screen <-> window.
std::vector<plat::Accelerator> BuildMainAccelerators();

}  // namespace kuv
