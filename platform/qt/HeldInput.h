// CHeldInput: the keys and mouse buttons the player holds now, whichever window of the program
// has the input. An application event filter sees presses and releases wherever they go (the
// game window, a message box, a sheet, a menu), so a key let go in a box is let go for the game
// too; the program losing the input to another program lets go of everything.
//
// On X11 the server is asked as well (IServerInputState). It knows of releases that reach no
// widget (a button let go over a window a modal box blocks), and it tells the auto-repeat from
// real releases: X sends a release and a new press for every repeat, and Qt flags the pair only
// when the press is already queued, which under load it often is not. A release of a key the
// server still holds is a repeat, and so is the press that follows it.
//
// Boxes, sheets and menus get no repeats of Return, Enter and Space, so a key held since before
// a box opened cannot answer it.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

#include <QObject>

#include "platform/HeldInputSource.h"
#include "platform/ServerInputState.h"

class QEvent;
class QKeyEvent;
class QWidget;

namespace plat {

class CHeldInput : public QObject, public IHeldInputSource {
public:
    // server: null where the display server cannot be asked. home: the game window, whose keys
    // go to the game with their repeats flagged.
    CHeldInput(std::unique_ptr<IServerInputState> server, const QWidget* home);
    ~CHeldInput() override;
    CHeldInput(const CHeldInput&) = delete;
    CHeldInput& operator=(const CHeldInput&) = delete;

    // Records a key, mouse-button or application-state event; true when it must go no further
    // (a repeat for a box). The application filter calls it; a filter that swallows input before
    // it (the transition guard) calls it too.
    bool Observe(QObject* watched, QEvent* event);
    // Whether a key event, as last observed, is a repeat (the event's own flag when it was not
    // observed).
    bool IsRepeat(const QKeyEvent& event) const;
    // Everything counts as let go.
    void ReleaseAll();

    // IHeldInputSource: the recorded state, less what the server says is up.
    void GetHeld(std::bitset<256>& held) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KeyEventId {
        int type = 0;
        int key = 0;
        quint64 timestamp = 0;
        quint32 scanCode = 0;
        bool autoRepeat = false;
        bool operator==(const KeyEventId& other) const
        {
            return type == other.type && key == other.key && timestamp == other.timestamp &&
                   scanCode == other.scanCode && autoRepeat == other.autoRepeat;
        }
    };

    static KeyEventId IdOf(const QKeyEvent& event);
    bool ObserveKey(QObject* watched, const QKeyEvent& event);
    bool ServerHolds(quint32 scanCode);
    bool IsHome(const QObject* watched) const;

    std::unique_ptr<IServerInputState> m_server;
    const QWidget* m_home;
    std::bitset<256> m_held;
    std::bitset<256> m_pairPending;         // a release judged a repeat waits for its press
    std::array<quint32, 256> m_scanCodes{};   // of each held key's press; 0 when unknown
    KeyEventId m_lastKey;
    bool m_lastKeyRepeat = false;
};

// The server state for the running Qt platform: X11's under "xcb", else none.
std::unique_ptr<IServerInputState> CreateServerInputStateForQt();

}  // namespace plat
