/*
 * Copies the primary screen's size and depth from Qt into the caller's facts, which stay untouched
 * when it returns false.
 */
#include "platform/qt/ScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace plat {

bool CQtScreenInfo::GetPrimaryScreen(ScreenFacts& facts) const
{
    // QGuiApplication::primaryScreen is only valid with a GUI application object.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return false;
    const QSize size = screen->size();
    // Device-independent pixels: at a scale factor of 2, a 3840-pixel-wide screen gives 1920.
    facts.width = size.width();
    facts.height = size.height();
    facts.depth = screen->depth();
    return true;
}

}  // namespace plat
