/*
 * Builds the menu bar and accelerator tables that CreateMainWindow gives the platform window;
 * CMainWnd::OnCommand acts on their command numbers.
 */
#include "engine/app/MainMenu.h"

#include "engine/Input.h"

namespace kuv {

std::vector<plat::MenuEntry> BuildMainMenu()
{
    // Entries must be pushed in MENU_POS_ order, because EnableMenuPosition finds them by
    // position: the screen menu has to stay second, at 1. Headings that open a submenu carry
    // command 0.
    std::vector<plat::MenuEntry> menu;
    menu.push_back({"ゲーム(&G)", 0, false,
                    {{"タイトルに戻る(&T)", CMD_RETURN_TITLE, true}, {"ゲームの終了(&X)", CMD_GAME_END, false}}});
    menu.push_back({"画面(&M)", 0, false,
                    {{"フルスクリーン(&F)", CMD_FULL_SCREEN, false}, {"ウィンドウ(&W)", CMD_WINDOW_MODE, false}}});
    menu.push_back({"設定(&C) ...", CMD_CONFIG, true, {}});
    menu.push_back({"セーブ(&S) ...", CMD_SAVE, true, {}});
    menu.push_back({"ロード(&L) ...", CMD_LOAD, true, {}});
    menu.push_back({"ヘルプ(&H)", 0, false, {{"マニュアル(&M)", CMD_MANUAL, false}}});
    return menu;
}

std::vector<plat::Accelerator> BuildMainAccelerators()
{
    return {
        {VK_KEY_F5, 0, CMD_QUICK_SAVE},
        {VK_KEY_F7, 0, CMD_QUICK_LOAD},
        {VK_RETURN, plat::KEYMOD_ALT, CMD_TOGGLE_SCREEN},
    };
}

}  // namespace kuv
