// CEffectInputGuard: the application's input while a transition runs. Transitions draw frame
// after frame on the main thread without returning to the event loop; whenever events are
// delivered meanwhile (a repaint, the effect polling input), this filter, installed on the whole
// application, keeps them from reaching the game:
// - mouse buttons, double clicks, keys, shortcuts, wheel turns and context-menu requests are
//   swallowed, after the held Ctrl key and left button have been recorded from them;
// - timer events of the timers it is told to hold (the game's screen timer, the idle timer) are
//   swallowed: a held periodic timer simply misses its ticks and goes on after Stop;
// - everything else, paint events and other timers included, passes.
// While a modal box is open (a question asked during the effect) its input passes: the box needs
// it, and Qt keeps it from the game window behind the box.
//
// Use: Start when an effect begins, then once per skip poll PumpEvents and read IsCtrlDown /
// IsLeftButtonDown; DiscardPendingInput at the effect's end drops the clicks still queued; Stop.
// Main thread only.
#pragma once

#include <functional>
#include <set>
#include <utility>

#include <QObject>

namespace plat {

class CEffectInputGuard : public QObject {
public:
    CEffectInputGuard() = default;
    ~CEffectInputGuard() override;   // Stop
    CEffectInputGuard(const CEffectInputGuard&) = delete;
    CEffectInputGuard& operator=(const CEffectInputGuard&) = delete;

    // Installs the filter on the application; the held state starts from what Qt knows now
    // (the keyboard's modifiers as the window system reports them, the buttons of the last mouse
    // event). Nothing without an application object. Starting twice does nothing.
    void Start();
    // Removes the filter; held timers tick again. Stopping a stopped guard does nothing.
    void Stop();
    bool IsActive() const { return m_active; }

    // Ticks of this timer (an id from QObject::startTimer or QTimer::timerId) are swallowed while
    // active. Held until ReleaseTimers.
    void HoldTimer(int timerId);
    // Every timer event sent to this object is swallowed while active (a QTimer object, or a
    // window whose startTimer ids are its own business). The object must outlive the hold.
    void HoldTimersOf(const QObject* receiver);
    void ReleaseTimers();
    // Timer events swallowed since Start.
    int HeldTicks() const { return m_heldTicks; }

    // Delivers the window system's pending events now (they pass through the filter), so that the
    // held state is current. The effect's skip poll calls it.
    void PumpEvents();
    // The same, at the effect's end: the clicks and keys still queued are delivered to the
    // filter and go no further.
    void DiscardPendingInput() { PumpEvents(); }

    // Sees every event the guard swallows, before it goes (the held-key record must hear of
    // releases during an effect too). Empty: none.
    void SetObserver(std::function<void(QObject*, QEvent*)> observer) { m_observer = std::move(observer); }

    bool IsCtrlDown() const { return m_ctrl; }
    bool IsLeftButtonDown() const { return m_left; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QObject*, QEvent*)> m_observer;
    bool m_active = false;
    bool m_ctrl = false;
    bool m_left = false;
    int m_heldTicks = 0;
    std::set<int> m_heldTimers;
    std::set<const QObject*> m_heldReceivers;
};

}  // namespace plat
