// The QApplication of the engine. It counts the event deliveries in progress, so that the idle
// loop (EventLoop.h) can tell the main loop's own dispatching from events that are handled
// inside a handler (a modal dialog's loop, a loop that pumps events while it draws).
#pragma once

#include <QApplication>

namespace plat {

class CGameApplication : public QApplication {
public:
    // argc and argv must outlive the application, as QApplication requires.
    CGameApplication(int& argc, char** argv);
    ~CGameApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Deliveries in progress on the main thread: 0 between events, 1 inside a handler called by
    // the event loop, more inside events sent or dispatched from a handler.
    static int DeliveryDepth();
    // True while a CGameApplication exists (otherwise DeliveryDepth means nothing).
    static bool IsTracking();
};

}  // namespace plat
