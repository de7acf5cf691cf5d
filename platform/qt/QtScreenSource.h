// The screens for the system information report, as Qt sees them (a QGuiApplication must exist).
#pragma once

#include "platform/SystemProbe.h"

namespace plat {

class CQtScreenSource : public IScreenSource {
public:
    // "Qt " and the version of the Qt library the program runs on.
    std::string LibraryVersion() override;
    // Every screen in Qt's order: its name (CP932) and its geometry on the desktop.
    std::vector<ScreenReport> Screens() override;
};

}  // namespace plat
