#include "platform/qt/EffectInputGuard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>

namespace plat {

CEffectInputGuard::~CEffectInputGuard() { Stop(); }

void CEffectInputGuard::Start()
{
    if (m_active || QCoreApplication::instance() == nullptr) return;
    m_ctrl = (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
    m_left = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
    m_heldTicks = 0;
    QCoreApplication::instance()->installEventFilter(this);
    m_active = true;
}

void CEffectInputGuard::Stop()
{
    if (!m_active) return;
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
    m_active = false;
}

void CEffectInputGuard::HoldTimer(int timerId) { m_heldTimers.insert(timerId); }

void CEffectInputGuard::HoldTimersOf(const QObject* receiver) { m_heldReceivers.insert(receiver); }

void CEffectInputGuard::ReleaseTimers()
{
    m_heldTimers.clear();
    m_heldReceivers.clear();
}

void CEffectInputGuard::PumpEvents()
{
    if (!m_active) return;
    // Input is not excluded here on purpose: it must arrive, so that the filter records and
    // swallows it.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool CEffectInputGuard::eventFilter(QObject* watched, QEvent* event)
{
    // A modal box asked during the effect (the quit question) takes the player's input itself;
    // the game window is blocked behind it anyway.
    if (event->type() != QEvent::Timer && QGuiApplication::modalWindow() != nullptr) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (m_observer) m_observer(watched, event);
        const auto* key = static_cast<const QKeyEvent*>(event);
        // The modifiers of Ctrl's own press and release do not always include the key itself.
        if (key->key() == Qt::Key_Control) m_ctrl = event->type() == QEvent::KeyPress;
        else m_ctrl = (key->modifiers() & Qt::ControlModifier) != 0;
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        if (m_observer) m_observer(watched, event);
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        m_left = (mouse->buttons() & Qt::LeftButton) != 0;
        m_ctrl = (mouse->modifiers() & Qt::ControlModifier) != 0;
        return true;
    }
    case QEvent::ShortcutOverride:
        event->accept();   // an accepted override keeps the key from triggering a shortcut
        return true;
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
        return true;
    case QEvent::Timer:
        if (m_heldReceivers.count(watched) != 0 ||
            m_heldTimers.count(static_cast<const QTimerEvent*>(event)->timerId()) != 0) {
            ++m_heldTicks;
            return true;
        }
        return false;
    default:
        return false;
    }
}

}  // namespace plat
