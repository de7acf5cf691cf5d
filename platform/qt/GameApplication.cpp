/*
 * Keeps a global count of the event deliveries running on the main thread, raised and lowered
 * around QApplication::notify, and a flag that says whether the count is being kept.
 */
#include "platform/qt/GameApplication.h"

#include <QLocale>
#include <QThread>

#include "platform/qt/QtTranslations.h"

namespace plat {

namespace {

int g_depth = 0;
bool g_tracking = false;

}  // namespace

CGameApplication::CGameApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    g_tracking = true;
    InstallQtTranslations(*this, QLocale::system());
}

CGameApplication::~CGameApplication() { g_tracking = false; }

bool CGameApplication::notify(QObject* receiver, QEvent* event)
{
    // Only the main thread's deliveries count; other threads' objects have loops of their own.
    if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
    // The destructor lowers the count, so it also gets back to its old value when a handler leaves
    // by an exception.
    struct Depth {
        Depth() { ++g_depth; }
        ~Depth() { --g_depth; }
    } depth;
    return QApplication::notify(receiver, event);
}

int CGameApplication::DeliveryDepth() { return g_depth; }

bool CGameApplication::IsTracking() { return g_tracking; }

}  // namespace plat
