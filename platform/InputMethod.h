// The input-method side of a window: what the engine needs to show or hide the status window of
// the input method (the small bar showing the conversion mode) and to keep typing in the game
// window from ever starting a conversion. The real implementation sits on the game's widget; tests
// use a fake.
#pragma once

namespace plat {

class IInputMethodWindow {
public:
    virtual ~IInputMethodWindow() = default;

    // True when the window has an input method attached (a default input-method window). When it
    // has none, the other operations are not called.
    virtual bool HasInputMethod() = 0;

    // Asks the input method to open its status window. True when the request succeeded; false
    // when the input method refused or failed (the status window is then not known to be open).
    virtual bool OpenStatusWindow() = 0;

    // Asks the input method to close its status window. True when it is closed; false when the
    // request failed (it may still be open).
    virtual bool CloseStatusWindow() = 0;

    // Detaches the input context from the window, so key presses in it reach the window as plain
    // keys and never start a conversion. Cannot fail; doing it twice is harmless.
    virtual void DetachInputContext() = 0;
};

}  // namespace plat
