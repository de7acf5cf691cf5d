/*
 * Drives a game window from both ends: the Send functions deliver made-up Qt events to a widget
 * before they return, and the window's callbacks come back as text lines that tests look up. The
 * callbacks that record do so through one function, so the lines keep the order of the calls. The
 * window gets a plain pointer to the events object, which therefore has to outlive it.
 */
#include "tests/platform/qt/WindowTestSupport.h"

#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

namespace qttest {

void RecordingEvents::Add(std::string line)
{
    // The line is stored before the hook runs, so the hook already finds it in the list. Its
    // argument refers into the vector and is good only until another line is added.
    lines.push_back(std::move(line));
    if (onLine) onLine(lines.back());
}

void RecordingEvents::OnMouseMove(int32_t x, int32_t y)
{
    Add("move " + std::to_string(x) + "," + std::to_string(y));
}

void RecordingEvents::OnMouseButton(plat::MouseButton button, bool down, int32_t x, int32_t y)
{
    // Any button other than left or right is written as M. A right press at 10,20 gives "button R
    // down 10,20".
    const char* name = button == plat::MouseButton::Left ? "L" : button == plat::MouseButton::Right ? "R" : "M";
    Add(std::string("button ") + name + (down ? " down " : " up ") + std::to_string(x) + "," + std::to_string(y));
}

void RecordingEvents::OnMouseWheel(int32_t delta, int32_t x, int32_t y, uint32_t modifiers)
{
    Add("wheel " + std::to_string(delta) + " " + std::to_string(x) + "," + std::to_string(y) + " mod " +
        std::to_string(modifiers));
}

void RecordingEvents::OnKey(uint8_t virtualKey, bool down, bool repeat)
{
    char hex[8];
    // Two upper-case digits with a leading zero: key 0x0D is written "0D".
    std::snprintf(hex, sizeof hex, "%02X", virtualKey);
    Add(std::string("key ") + hex + (down ? " down" : " up") + (repeat ? " repeat" : ""));
}

void RecordingEvents::OnTimer(uint32_t id) { Add("timer " + std::to_string(id)); }
void RecordingEvents::OnCommand(uint32_t id) { Add("cmd " + std::to_string(id)); }
void RecordingEvents::OnMenuOpen() { Add("menuopen"); }
void RecordingEvents::OnActivate(bool active) { Add(active ? "activate 1" : "activate 0"); }
void RecordingEvents::OnMinimize(bool minimized) { Add(minimized ? "minimize 1" : "minimize 0"); }

bool RecordingEvents::OnCloseRequest()
{
    // The request is recorded whichever answer the test has chosen in allowClose.
    Add("close?");
    return allowClose;
}

void RecordingEvents::OnDestroy() { Add("destroy"); }

// Plain text comparison from the start of the line: "timer 1" also finds "timer 10". Count below
// compares whole lines, so "key 11 down" does not count "key 11 down repeat".
std::vector<std::string> RecordingEvents::With(const std::string& prefix) const
{
    std::vector<std::string> result;
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0) result.push_back(line);
    return result;
}

int RecordingEvents::Count(const std::string& line) const
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

std::vector<plat::MenuEntry> EngineMenu()
{
    // Entries that open a submenu have id 0 and list their children; commands placed directly on
    // the bar have an id and no children.
    return {
        {"ゲーム(&G)", 0, false, {{"タイトルに戻る(&T)", 32775, true}, {"", 0, false}, {"ゲームの終了(&X)", 105, false}}},
        {"画面(&M)", 0, false, {{"フルスクリーン(&F)", 32773, false}, {"ウィンドウ(&W)", 32772, false}}},
        {"設定(&C) ...", 32778, true, {}},
        {"セーブ(&S) ...", 32800, false, {}},
        {"ロード(&L) ...", 32801, false, {}},
        {"ヘルプ(&H)", 0, false, {{"マニュアル(&M)", 57670, false}}},
    };
}

std::vector<plat::Accelerator> EngineAccelerators()
{
    // Keys are Windows virtual-key codes. None of these three ids occurs in the menu above, so a
    // recorded command tells a shortcut from a menu choice.
    return {
        {0x0D, plat::KEYMOD_ALT, 32771},
        {0x74, 0, 32802},
        {0x76, 0, 32803},
    };
}

std::unique_ptr<plat::CQtGameWindow> MakeWindow(RecordingEvents& events, int32_t width, int32_t height)
{
    return std::make_unique<plat::CQtGameWindow>("テスト", width, height, EngineMenu(), EngineAccelerators(),
                                                 &events);
}

void ShowAndActivate(plat::CQtGameWindow& window)
{
    window.Show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
}

void SendMouse(QWidget* widget, QEvent::Type type, QPointF pos, Qt::MouseButton button)
{
    // Qt reports the buttons held after the event, so a release must no longer include the button
    // that went up.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void SendWheel(QWidget* widget, QPointF pos, int angleDeltaY, Qt::KeyboardModifiers modifiers)
{
    // The angle is in eighths of a degree, so one notch of a common wheel is 120. The pixel
    // distance is left null, as for a wheel that reports only angles.
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, angleDeltaY), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

void SendKey(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    // The event carries no text, so a receiver has only the key code and modifiers to go by.
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(widget, &event);
}

}  // namespace qttest
