/*
 * Asks Qt for the screens anew on each call, so a monitor plugged in later appears in the next
 * list.
 */
#include "platform/qt/QtScreenSource.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>


namespace plat {

std::string CQtScreenSource::LibraryVersion() { return std::string("Qt ") + qVersion(); }

std::vector<ScreenReport> CQtScreenSource::Screens()
{
    std::vector<ScreenReport> screens;
    if (QGuiApplication::instance() == nullptr) return screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        ScreenReport report;
        report.name = SystemTextToCp932(screen->name().toStdString());
        // Qt gives geometry in device-independent pixels: a 3840-wide panel at scale factor 2
        // reports 1920.
        const QRect geometry = screen->geometry();
        report.x = geometry.x();
        report.y = geometry.y();
        report.width = geometry.width();
        report.height = geometry.height();
        screens.push_back(std::move(report));
    }
    return screens;
}

}  // namespace plat
