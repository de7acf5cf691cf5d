/*
 * Keeps one bit set of held keys and mouse buttons up to date from the events an application-wide
 * filter sees, and hands it out on request. Events enter through eventFilter or Observe.
 * ObserveKey turns a key event into a bit, judges whether it is a repeat and stores that verdict
 * with the event's identity, where IsRepeat later looks it up. GetHeld first clears the bits the
 * server reports as up, so its result can be less than what the events alone recorded.
 */
#include "platform/qt/HeldInput.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "platform/qt/KeyMap.h"

namespace plat {

namespace {

// Mouse buttons share the bit set with the keys, under their virtual-key codes. Button events fill
// no scan-code slot, so GetHeld checks the buttons through separate flags.
constexpr size_t kLeftButton = 0x01;
constexpr size_t kRightButton = 0x02;

// Keys that answer a box or press a button of a sheet.
bool AnswersBox(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

}  // namespace

CHeldInput::CHeldInput(std::unique_ptr<IServerInputState> server, const QWidget* home)
    : m_server(std::move(server)), m_home(home)
{
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->installEventFilter(this);
}

CHeldInput::~CHeldInput()
{
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

bool CHeldInput::eventFilter(QObject* watched, QEvent* event)
{
    if (Observe(watched, event)) return true;
    return QObject::eventFilter(watched, event);
}

bool CHeldInput::Observe(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return ObserveKey(watched, *static_cast<const QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButtons buttons = static_cast<const QMouseEvent*>(event)->buttons();
        // buttons() is the state after the event, so on a release the released button is already
        // missing. Both bits are rewritten each time, which also corrects one whose release was
        // missed.
        m_held[kLeftButton] = (buttons & Qt::LeftButton) != 0;
        m_held[kRightButton] = (buttons & Qt::RightButton) != 0;
        return false;
    }
    case QEvent::ApplicationStateChange:
        if (static_cast<const QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
            ReleaseAll();
        return false;
    default:
        return false;
    }
}

bool CHeldInput::ObserveKey(QObject* watched, const QKeyEvent& event)
{
    // One key event passes the filter several times (its window, the focus widget, the widgets
    // it propagates to); it is judged once.
    const KeyEventId id = IdOf(event);
    if (!(id == m_lastKey)) {
        m_lastKey = id;
        const uint8_t vk = VirtualKeyFromQt(event.key(), event.modifiers());
        if (event.type() == QEvent::KeyPress) {
            // A key kept down can arrive as a release and a press that Qt flags as no repeat. The
            // release finds the key still down at the server, sets m_pairPending and leaves m_held
            // alone; this press then counts as a repeat.
            m_lastKeyRepeat = event.isAutoRepeat() || (vk != 0 && m_pairPending[vk]);
            if (vk != 0) {
                m_pairPending[vk] = false;
                m_held[vk] = true;
                m_scanCodes[vk] = event.nativeScanCode();
            }
        } else {
            const bool serverHolds = !event.isAutoRepeat() && ServerHolds(event.nativeScanCode());
            m_lastKeyRepeat = event.isAutoRepeat() || serverHolds;
            if (vk != 0) {
                // The repeat's press, when Qt did not see it coming, is a repeat as well.
                m_pairPending[vk] = serverHolds;
                if (!m_lastKeyRepeat) m_held[vk] = false;
            }
        }
    }
    return m_lastKeyRepeat && AnswersBox(event.key()) && !IsHome(watched);
}

CHeldInput::KeyEventId CHeldInput::IdOf(const QKeyEvent& event)
{
    return KeyEventId{static_cast<int>(event.type()), event.key(), event.timestamp(), event.nativeScanCode(),
                      event.isAutoRepeat()};
}

bool CHeldInput::IsRepeat(const QKeyEvent& event) const
{
    return IdOf(event) == m_lastKey ? m_lastKeyRepeat : event.isAutoRepeat();
}

bool CHeldInput::ServerHolds(quint32 scanCode)
{
    ServerInputState state;
    // Read comes last in the test, so the server is asked only for a code that can index its
    // table. False makes the caller take an unflagged release as real.
    if (m_server == nullptr || scanCode == 0 || scanCode >= state.keycodes.size() || !m_server->Read(state))
        return false;
    return state.keycodes[scanCode];
}

bool CHeldInput::IsHome(const QObject* watched) const
{
    if (m_home == nullptr || watched == nullptr) return false;
    if (watched->isWidgetType()) return static_cast<const QWidget*>(watched)->window() == m_home;
    if (watched->isWindowType()) return watched == m_home->windowHandle();
    return false;
}

void CHeldInput::ReleaseAll()
{
    m_held.reset();
    // A pending mark left set would turn the next real press of that key into a repeat.
    m_pairPending.reset();
    m_scanCodes.fill(0);
}

void CHeldInput::GetHeld(std::bitset<256>& held)
{
    // A round trip to the server only while something is held: this runs on every frame pass.
    ServerInputState state;
    if (m_held.any() && m_server != nullptr && m_server->Read(state)) {
        for (size_t vk = 0; vk < m_held.size(); ++vk) {
            const quint32 code = m_scanCodes[vk];
            // A key with an unknown scan code cannot be checked here, so its bit stays until an
            // event clears it.
            if (m_held[vk] && code != 0 && code < state.keycodes.size() && !state.keycodes[code]) m_held[vk] = false;
        }
        if (!state.left) m_held[kLeftButton] = false;
        if (!state.right) m_held[kRightButton] = false;
    }
    held = m_held;
}

std::unique_ptr<IServerInputState> CreateServerInputStateForQt()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    return CreateX11ServerInputState(nullptr);
}

}  // namespace plat
