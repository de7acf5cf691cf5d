/*
 * Tracks whether the input-method status window is believed open, so Hide acts only on an open
 * one.
 */
#include "foundation/IMEBar.h"

namespace org {

CIMEBar::~CIMEBar() = default;

bool CIMEBar::Show(plat::IInputMethodWindow* window)
{
    if (m_locked || window == nullptr || !window->HasInputMethod())
        return false;
    if (!window->OpenStatusWindow())
        return false;
    m_shown = true;
    return true;
}

void CIMEBar::Hide(plat::IInputMethodWindow* window)
{
    if (m_locked || !m_shown || window == nullptr || !window->HasInputMethod())
        return;
    window->DetachInputContext();
    // A failed close leaves m_shown set, so a later Hide tries again.
    if (window->CloseStatusWindow())
        m_shown = false;
}

}  // namespace org
