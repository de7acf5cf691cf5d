// ISptHost: what the interpreter asks of the application. Kept narrow so the interpreter can
// run (and be tested) without a window.
#pragma once

#include <cstdint>

namespace kuv {

class CEventFlags;

class ISptHost {
public:
    virtual ~ISptHost() = default;
    // Shows the strings-file text of key in a message box ("ERR_RUN_SPT_CMD", "ERR_FIND_LABEL").
    virtual void ShowKeyMessage(const char* key) = 0;
    // A message line of the script: length bytes of text, followed by a NUL.
    virtual void SetMessage(const char* text, int length) = 0;
    // A global variable or an event flag changed: the system save is written at once.
    virtual void WriteSystemSave() = 0;

    // The application's script load (SptLoad): replaces the current script, logging a failure.
    virtual bool LoadScript(const char* name) = 0;
    // A click wait with a time-out in ms, and a timed wait (both nothing while skipping). False
    // when the window timer cannot be started.
    virtual bool WaitClick(int32_t ms) = 0;
    virtual bool WaitTimer(int32_t ms) = 0;
    // Modes: 0 auto, 1 skip, 2 effect scaling.
    virtual void SetMode(int mode, bool on) = 0;
    // Enables or greys an item of the main window's menu (flags as the menu call takes them).
    virtual int EnableMenu(int item, uint32_t flags) = 0;
    // 1 asks the main window to close as the player's close would; any other code ends the game
    // at once.
    virtual int CloseMainWnd(int code) = 0;
    // The application's event-flag bytes.
    virtual CEventFlags& GetEventFlags() = 0;
    // The text height of the player's text style.
    virtual void SetTextHeight(int32_t height) = 0;
};

}  // namespace kuv
