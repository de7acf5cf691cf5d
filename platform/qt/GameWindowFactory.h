// Making the engine's window from code that must stay free of Qt headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CursorSource.h"
#include "platform/GameWindow.h"
#include "platform/HeldInputSource.h"
#include "platform/InputMethod.h"

namespace plat {

struct GameWindowParts {
    std::unique_ptr<IGameWindow> window;
    // Both belong to the window and live as long as it does.
    IInputMethodWindow* inputMethod = nullptr;
    ICursorSource* cursor = nullptr;
    IHeldInputSource* held = nullptr;
};

// The Qt window (CQtGameWindow); an application object must exist (GuiApplication.h). events
// must outlive the window. The window is not shown until IGameWindow::Show.
GameWindowParts CreateGameWindow(const std::string& titleCp932, int32_t width, int32_t height,
                                 const std::vector<MenuEntry>& menu, const std::vector<Accelerator>& accelerators,
                                 IWindowEvents* events);

}  // namespace plat
