// The application's event loop with the engine's idle pass.
//
// The engine has no loop of its own: between events the loop calls onIdle(count), again and
// again while it returns non-zero (count is 0 on the first call after an event and grows by one
// with each further call). When onIdle returns 0 the loop stops calling it and blocks until the
// next event arrives, so a game waiting for the player uses next to no CPU.
//
// What restarts the idle calls: every event that the loop itself delivers - input, window events,
// posted events, the window's timers (the engine's 10 ms frame timer among them) - except paint
// and update requests, and except events delivered while onIdle itself runs (they are its own
// doing). Each such event also sets count back to 0. The events are seen by an application event
// filter; it needs no cooperation from the senders.
//
// onIdle is only ever called by the main loop itself, never inside a handler that runs a nested
// loop (a modal message box) or pumps events: the application (CGameApplication) counts the
// deliveries in progress. Events seen in such a nested loop resume the idle calls once the main
// loop is about to wait again.
//
// A QApplication must exist (GuiApplication.h or CGameApplication). Qt-free header.
#pragma once

#include <functional>

namespace plat {

// Runs the loop until QuitEventLoop (or the last window closes); returns the exit code.
int RunEventLoop(const std::function<int(int count)>& onIdle);

// Makes RunEventLoop return `returnCode` once the current event has been handled.
void QuitEventLoop(int returnCode);

}  // namespace plat
