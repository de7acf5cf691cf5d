/*
 * Creates the Qt window and hands it out through Qt-free interfaces, with ownership in
 * parts.window and plain pointers beside it.
 */
#include "platform/qt/GameWindowFactory.h"

#include "platform/qt/QtGameWindow.h"

namespace plat {

GameWindowParts CreateGameWindow(const std::string& titleCp932, int32_t width, int32_t height,
                                 const std::vector<MenuEntry>& menu, const std::vector<Accelerator>& accelerators,
                                 IWindowEvents* events)
{
    auto window = std::make_unique<CQtGameWindow>(titleCp932, width, height, menu, accelerators, events);
    GameWindowParts parts;
    // The pointers must be fetched before the move below, which leaves window null.
    parts.inputMethod = window->InputMethodWindow();
    parts.cursor = window->CursorSource();
    parts.held = window->HeldInput();
    parts.window = std::move(window);
    return parts;
}

}  // namespace plat
