// The keyboard side of the game window: accelerators first, then keys as virtual-key codes, and
// a repeat of the held Ctrl key.
//
// Ctrl repeat: the engine skips text while Ctrl is held and counts on repeated key-downs of it,
// which X11 and Wayland do not produce for modifier keys. While Ctrl is held, a timer sends
// OnKey(0x11, true, true) after the usual keyboard delay and then at the usual repeat rate, until
// Ctrl is released, the window loses the keyboard, or the window system starts repeating Ctrl
// itself (then its repeats pass through instead).
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include <QObject>
#include <QTimer>

#include "platform/GameWindow.h"

class QKeyEvent;

namespace plat {

class CGameKeyboard : public QObject {
public:
    static constexpr int kRepeatDelayMs = 500;
    static constexpr int kRepeatIntervalMs = 33;

    CGameKeyboard(std::vector<Accelerator> accelerators, IWindowEvents* events, QObject* parent = nullptr);

    // A key press for the game window; `repeat` is the caller's judgement of whether the press
    // repeats a held key. An accelerator becomes OnCommand (its repeats are swallowed, so holding
    // Alt+Enter toggles once); other keys become OnKey. Returns true when the event was used;
    // keys without a virtual-key code are not used.
    bool KeyPress(const QKeyEvent& event, bool repeat);
    // True when the key (pressed with its modifiers) is an accelerator; nothing is sent.
    bool IsAccelerator(const QKeyEvent& event) const;
    // Only the accelerator part of KeyPress: true when the press was an accelerator (consumed).
    bool TryAccelerator(const QKeyEvent& event, bool repeat);
    // A key release: OnKey(..., false, false). Swallowed are releases the caller judges to be
    // repeats (`repeat`; X11 sends a release before every repeated press while the key is still
    // down) and the release of a key whose press was an accelerator (letting Return go after
    // Alt+Enter must not reach the game as a Return release).
    bool KeyRelease(const QKeyEvent& event, bool repeat);

    // The window lost the keyboard: the Ctrl repeat stops.
    void FocusLost();

    // Delay and interval of the Ctrl repeat in milliseconds.
    void SetCtrlRepeat(int delayMs, int intervalMs);
    bool IsCtrlRepeating() const { return m_repeat.isActive(); }

private:
    void OnRepeat();

    std::vector<Accelerator> m_accelerators;
    IWindowEvents* m_events;
    std::bitset<256> m_heldAsAccelerator;
    QTimer m_repeat;
    int m_delayMs = kRepeatDelayMs;
    int m_intervalMs = kRepeatIntervalMs;
};

}  // namespace plat
