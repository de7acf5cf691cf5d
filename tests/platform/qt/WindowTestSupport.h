// Shared pieces of the game-window tests: an events object that writes down every call as a
// short line, the engine's menu and accelerator tables, and a window made from them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QEvent>
#include <QPointF>

#include "platform/GameWindow.h"
#include "platform/qt/QtGameWindow.h"

namespace qttest {

// Every call becomes one line, e.g. "key 11 down repeat", "cmd 32771", "move 10,20".
class RecordingEvents : public plat::IWindowEvents {
public:
    void OnMouseMove(int32_t x, int32_t y) override;
    void OnMouseButton(plat::MouseButton button, bool down, int32_t x, int32_t y) override;
    void OnMouseWheel(int32_t delta, int32_t x, int32_t y, uint32_t modifiers) override;
    void OnKey(uint8_t virtualKey, bool down, bool repeat) override;
    void OnTimer(uint32_t id) override;
    void OnCommand(uint32_t id) override;
    void OnMenuOpen() override;
    void OnActivate(bool active) override;
    void OnMinimize(bool minimized) override;
    bool OnCloseRequest() override;
    void OnDestroy() override;

    // Lines that start with `prefix`, in order.
    std::vector<std::string> With(const std::string& prefix) const;
    int Count(const std::string& line) const;

    std::vector<std::string> lines;
    bool allowClose = true;
    std::function<void(const std::string&)> onLine;   // called after each line is added

private:
    void Add(std::string line);
};

// The engine's menu: Game (return to title greyed, exit), Screen (full screen, window), three
// commands on the bar (settings greyed), Help. Texts as the engine has them (CP932).
std::vector<plat::MenuEntry> EngineMenu();
// Alt+Enter 32771, F5 32802, F7 32803.
std::vector<plat::Accelerator> EngineAccelerators();

constexpr int32_t kGameW = 160;
constexpr int32_t kGameH = 120;

std::unique_ptr<plat::CQtGameWindow> MakeWindow(RecordingEvents& events, int32_t width = kGameW,
                                                int32_t height = kGameH);

// Shows the window and waits until it is on screen and active.
void ShowAndActivate(plat::CQtGameWindow& window);

// Sends mouse and wheel events straight to a widget (positions in its coordinates).
void SendMouse(QWidget* widget, QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::NoButton);
void SendWheel(QWidget* widget, QPointF pos, int angleDeltaY, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Sends a key event through the application (its event filters see it, as they see real keys).
void SendKey(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             bool autoRepeat = false);

}  // namespace qttest
