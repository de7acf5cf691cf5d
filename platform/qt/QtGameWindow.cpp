#include "platform/qt/QtGameWindow.h"

#include <algorithm>
#include <climits>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QTimerEvent>

#include "platform/qt/DataSheetDialog.h"
#include "platform/qt/PropSheetDialog.h"
#include "platform/qt/GameMessageBox.h"
#include "platform/qt/QtText.h"

namespace plat {

namespace {

// Stands in when the window is made without an events object (tools, tests of the window alone).
class NullWindowEvents : public IWindowEvents {
public:
    void OnMouseMove(int32_t, int32_t) override {}
    void OnMouseButton(MouseButton, bool, int32_t, int32_t) override {}
    void OnMouseWheel(int32_t, int32_t, int32_t, uint32_t) override {}
    void OnKey(uint8_t, bool, bool) override {}
    void OnTimer(uint32_t) override {}
    void OnCommand(uint32_t) override {}
    void OnMenuOpen() override {}
    void OnActivate(bool) override {}
    void OnMinimize(bool) override {}
    bool OnCloseRequest() override { return true; }
    void OnDestroy() override {}
};

IWindowEvents* OrNull(IWindowEvents* events)
{
    static NullWindowEvents null;
    return events != nullptr ? events : &null;
}

}  // namespace

CQtGameWindow::CQtGameWindow(const std::string& titleCp932, int32_t width, int32_t height,
                             const std::vector<MenuEntry>& menu, const std::vector<Accelerator>& accelerators,
                             IWindowEvents* events, QWidget* parent)
    : QMainWindow(parent),
      m_events(OrNull(events)),
      m_surface(new CGameSurface(width, height, m_events, this)),
      m_keyboard(accelerators, m_events),
      m_menu(
          menuBar(), menu, [this](uint32_t command) { m_events->OnCommand(command); },
          [this] { m_events->OnMenuOpen(); })
{
    setWindowTitle(QStringFromCp932(titleCp932));
    setContextMenuPolicy(Qt::NoContextMenu);
    setCentralWidget(m_surface);
    setFocusProxy(m_surface);
    m_surface->setFocus();
    // Window mode has the size of the surface and the menu bar, and the player cannot change it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    qApp->installEventFilter(this);
    // Installed after the window's own filter, so it runs first and sees every key, also those
    // the window takes for the game.
    m_held = std::make_unique<CHeldInput>(CreateServerInputStateForQt(), this);
    m_effectGuard.SetObserver([this](QObject* watched, QEvent* event) { m_held->Observe(watched, event); });
}

CQtGameWindow::~CQtGameWindow()
{
    // Events sent while the widgets below are torn down must not reach a half-destroyed window.
    qApp->removeEventFilter(this);
    m_effectGuard.Stop();
    m_effectGuard.SetObserver(nullptr);
    m_held.reset();
    NotifyDestroy();
}

bool CQtGameWindow::SetTimer(uint32_t id, uint32_t ms)
{
    KillTimer(id);
    if (m_destroyed) return false;
    const int interval = static_cast<int>(std::clamp<uint32_t>(ms, kMinTimerMs, INT_MAX));
    const int timerId = startTimer(interval, Qt::PreciseTimer);
    if (timerId == 0) return false;
    m_timers[id] = timerId;
    return true;
}

void CQtGameWindow::KillTimer(uint32_t id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    killTimer(it->second);
    m_timers.erase(it);
}

void CQtGameWindow::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, timerId] : m_timers) {
        if (timerId == event->timerId()) {
            const uint32_t engineId = id;   // OnTimer may change the map
            m_events->OnTimer(engineId);
            return;
        }
    }
    QMainWindow::timerEvent(event);
}

void CQtGameWindow::Present(const RECT& rect, const uint8_t* bits, int32_t width, int32_t height, int32_t pitch)
{
    m_surface->Present(rect, bits, width, height, pitch);
}

void CQtGameWindow::BeginEffectInput()
{
    // The window's own timers (the screen timer among them) wait until the effect is over.
    m_effectGuard.HoldTimersOf(this);
    m_effectGuard.Start();
}

void CQtGameWindow::PollEffectInput(bool& ctrlDown, bool& leftButtonDown)
{
    m_effectGuard.PumpEvents();
    ctrlDown = m_effectGuard.IsCtrlDown();
    leftButtonDown = m_effectGuard.IsLeftButtonDown();
}

void CQtGameWindow::EndEffectInput()
{
    m_effectGuard.DiscardPendingInput();
    m_effectGuard.Stop();
    m_effectGuard.ReleaseTimers();
}

void CQtGameWindow::EnableCommand(uint32_t command, bool enabled) { m_menu.EnableCommand(command, enabled); }

void CQtGameWindow::EnableMenuPosition(int position, bool enabled) { m_menu.EnableMenuPosition(position, enabled); }

void CQtGameWindow::SetCommandText(uint32_t command, const char* text) { m_menu.SetCommandText(command, text); }

void CQtGameWindow::SetFullScreen(bool on)
{
    if (on == m_fullScreen) return;
    m_fullScreen = on;
    if (on) {
        if (!isMinimized()) m_windowPos = geometry().topLeft();
        menuBar()->setVisible(false);
        m_surface->SetFixedToPicture(false);
        // Window managers refuse full screen to a window whose size hints say it cannot be
        // resized, and the fixed-size layout leaves those limits behind: clear them.
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        layout()->activate();
        if (m_shown) showFullScreen();
    } else {
        menuBar()->setVisible(true);
        m_surface->SetFixedToPicture(true);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        layout()->activate();
        if (m_shown) {
            showNormal();
            PlaceClientArea(m_windowPos);
        }
    }
}

void CQtGameWindow::ShowMenuBar(bool show)
{
    if (m_fullScreen) menuBar()->setVisible(show);
}

void CQtGameWindow::Show()
{
    m_shown = true;
    if (m_fullScreen)
        showFullScreen();
    else
        show();
}

void CQtGameWindow::Minimize() { showMinimized(); }

void CQtGameWindow::Restore()
{
    if (m_fullScreen)
        showFullScreen();
    else
        showNormal();
}

void CQtGameWindow::Raise()
{
    if (isMinimized()) Restore();
    raise();
    activateWindow();
}

bool CQtGameWindow::IsMinimized() const { return isMinimized(); }

void* CQtGameWindow::MovieParent() { return static_cast<QWidget*>(m_surface); }

POINT CQtGameWindow::GetPosition() const
{
    const QPoint p = m_fullScreen ? m_windowPos : geometry().topLeft();
    return POINT{p.x(), p.y()};
}

void CQtGameWindow::Move(int32_t x, int32_t y)
{
    if (m_fullScreen)
        m_windowPos = QPoint(x, y);
    else
        PlaceClientArea(QPoint(x, y));
}

void CQtGameWindow::PlaceClientArea(const QPoint& position)
{
    // geometry() leaves the frame out whether or not the window is shown; move() counts the frame
    // only once the desktop has told its size, so a move before the first show and pos() read
    // later would not refer to the same corner. The layout first gives the window-mode size.
    layout()->activate();
    setGeometry(QRect(position, size()));
}

int32_t CQtGameWindow::ScreenWidth() const
{
    const QScreen* s = screen();
    return s != nullptr ? s->geometry().width() : 0;
}

int32_t CQtGameWindow::ScreenHeight() const
{
    const QScreen* s = screen();
    return s != nullptr ? s->geometry().height() : 0;
}

int CQtGameWindow::MessageBox(const char* text, int type) { return ShowGameMessageBox(this, windowTitle(), text, type); }

void CQtGameWindow::RunDataSheet(IDataSheet& sheet) { RunDataSheetDialog(this, sheet); }

bool CQtGameWindow::RunPropSheet(IPropSheet& sheet) { return RunPropSheetDialog(this, sheet); }

void CQtGameWindow::Close() { close(); }

void CQtGameWindow::closeEvent(QCloseEvent* event)
{
    if (!m_destroyed && !m_events->OnCloseRequest()) {
        event->ignore();
        return;
    }
    event->accept();
    NotifyDestroy();
}

void CQtGameWindow::NotifyDestroy()
{
    if (m_destroyed) return;
    m_destroyed = true;
    m_keyboard.FocusLost();
    m_events->OnDestroy();
    // Nothing follows OnDestroy: timers the engine left running stop here.
    for (const auto& [id, timerId] : m_timers) killTimer(timerId);
    m_timers.clear();
}

void CQtGameWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const bool minimized = isMinimized();
    if (minimized == m_minimized) return;
    m_minimized = minimized;
    if (minimized) m_keyboard.FocusLost();
    m_events->OnMinimize(minimized);
}

void CQtGameWindow::SetActive(bool active)
{
    if (active == m_active) return;
    m_active = active;
    if (!active) m_keyboard.FocusLost();
    m_events->OnActivate(active);
}

bool CQtGameWindow::FilterKey(QWidget* target, QKeyEvent* event)
{
    // While the menu bar has the keyboard (menu navigation) only accelerators are taken from it.
    QMenuBar* bar = menuBar();
    const bool toMenuBar = target == bar || bar->isAncestorOf(target);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accelerators win over Qt's own shortcuts (menu mnemonics): claiming the override makes
        // Qt deliver the key as a key press, which the filter then turns into the command.
        if (m_keyboard.IsAccelerator(*event)) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress: {
        const bool repeat = m_held->IsRepeat(*event);
        return toMenuBar ? m_keyboard.TryAccelerator(*event, repeat) : m_keyboard.KeyPress(*event, repeat);
    }
    case QEvent::KeyRelease:
        return toMenuBar ? false : m_keyboard.KeyRelease(*event, m_held->IsRepeat(*event));
    default:
        return false;
    }
}

bool CQtGameWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ApplicationStateChange:
        if (watched == qApp)
            SetActive(static_cast<QApplicationStateChangeEvent*>(event)->applicationState() == Qt::ApplicationActive);
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->window() == this) return FilterKey(widget, static_cast<QKeyEvent*>(event));
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_surface) m_keyboard.FocusLost();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace plat
