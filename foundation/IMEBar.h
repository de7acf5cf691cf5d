// org::CIMEBar: shows or hides the input-method status window of the game window. The main window
// derives from it: it hides the status window while the game runs and shows it again when it is
// destroyed, then locks the switch so that nothing later hides it again.
#pragma once

#include "platform/InputMethod.h"

namespace org {

class CIMEBar {
public:
    CIMEBar() = default;
    virtual ~CIMEBar();

    // Opens the status window of the given window's input method. False when locked, when the
    // window is null or has no input method, or when opening fails; otherwise it is believed shown
    // and the result is true.
    bool Show(plat::IInputMethodWindow* window);

    // Detaches the input context (typing in the window never starts a conversion), then closes
    // the status window; when the close succeeds it is no longer believed shown. Does nothing
    // when locked, when not believed shown, or when the window is null or has no input method.
    void Hide(plat::IInputMethodWindow* window);

    // From now on Show and Hide do nothing. There is no unlock: the main window locks the switch
    // only as it goes away.
    void Lock() { m_locked = true; }

    bool IsShown() const { return m_shown; }
    bool IsLocked() const { return m_locked; }

private:
    bool m_shown = true;    // the status window is open when the program starts
    bool m_locked = false;
};

}  // namespace org
