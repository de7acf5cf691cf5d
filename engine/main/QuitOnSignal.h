// What the program does on a signal to end (SIGTERM, SIGINT, SIGHUP): the close without the
// question, the way the script's End ends the game, from whatever state the engine is in.
#pragma once

namespace kuv {

class CKuvApp;

// On the main thread, from the signal's notification. Without a modal dialog the window closes at
// once. While one runs its own loop (the quit question, a start-up error box, the save or the
// settings sheet) every loop is ended instead: the dialog returns as if closed without an answer
// and the main loop returns, so ExitInstance does the orderly exit (exit save, settings, lock) and
// closes the window that still stands.
// The notification is an event, so work that holds the main thread finishes first: a large
// picture is decoded to its end by the decoder library, which offers no way to stop between rows.
void EndOnQuitSignal(CKuvApp& app);

}  // namespace kuv
