/*
 * A zero-interval timer drives the idle calls: Run starts it and enters exec(), Tick turns a
 * timeout into one onIdle call, and a zero result stops the timer. The event filter and the
 * dispatcher's aboutToBlock signal start it again through Resume. A restart that is asked for
 * inside a nested delivery is only noted in m_resumePending and carried out when the main loop is
 * about to wait.
 */
#include "platform/qt/EventLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include "platform/qt/GameApplication.h"

namespace plat {

namespace {

class CIdleRunner : public QObject {
public:
    explicit CIdleRunner(const std::function<int(int)>& onIdle) : m_onIdle(onIdle)
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    }

    int Run()
    {
        // exec() raises loopLevel() by one, so the main loop's level is worked out before it
        // starts: called at level 0 it is 1, and a modal box's loop inside a handler then reads 2.
        m_baseLevel = QThread::currentThread()->loopLevel() + 1;
        QCoreApplication::instance()->installEventFilter(this);
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { AboutToBlock(); });
        Resume();
        const int result = QCoreApplication::exec();
        m_timer.stop();
        QCoreApplication::instance()->removeEventFilter(this);
        return result;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The timer's own events must not count as activity, or m_count would go back to 0 before
        // each Tick and never grow.
        if (m_inIdle || watched == &m_timer) return false;
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
            return false;
        default:
            break;
        }
        // The filter runs inside notify(), so a direct delivery has depth 1. AboutToBlock passes 0
        // because its signal comes between deliveries.
        if (DeliveredByMainLoop(1))
            Resume();
        else
            m_resumePending = true;
        return false;
    }

private:
    // True when the current delivery (at `depth` deliveries deep) comes straight from the main
    // loop. Without CGameApplication only nested event loops can be told apart.
    bool DeliveredByMainLoop(int depth) const
    {
        if (QThread::currentThread()->loopLevel() != m_baseLevel) return false;
        return !CGameApplication::IsTracking() || CGameApplication::DeliveryDepth() == depth;
    }

    void Resume()
    {
        m_resumePending = false;
        m_count = 0;
        if (!m_timer.isActive()) m_timer.start();
    }

    void AboutToBlock()
    {
        if (m_resumePending && DeliveredByMainLoop(0)) Resume();
    }

    void Tick()
    {
        if (m_inIdle || !DeliveredByMainLoop(1)) {
            // Inside a nested loop or a handler that pumps events: wait for the main loop.
            m_timer.stop();
            // Without this flag the stopped timer would stay off until the next event delivered
            // directly by the main loop.
            m_resumePending = true;
            return;
        }
        m_inIdle = true;
        const int more = m_onIdle(m_count);
        m_inIdle = false;
        if (more != 0)
            ++m_count;
        else
            m_timer.stop();
    }

    const std::function<int(int)>& m_onIdle;
    QTimer m_timer;
    int m_baseLevel = 1;
    int m_count = 0;
    bool m_inIdle = false;
    bool m_resumePending = false;
};

}  // namespace

int RunEventLoop(const std::function<int(int count)>& onIdle)
{
    CIdleRunner runner(onIdle);
    return runner.Run();
}

void QuitEventLoop(int returnCode) { QCoreApplication::exit(returnCode); }

}  // namespace plat
