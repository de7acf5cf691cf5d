// plat::CQtScreenInfo: the screen facts from Qt.
#pragma once

#include "platform/ScreenInfo.h"

namespace plat {

// The primary screen as Qt sees it. Needs a QGuiApplication (or QApplication); without one, or
// without a screen, it reports nothing.
class CQtScreenInfo : public IScreenInfo {
public:
    bool GetPrimaryScreen(ScreenFacts& facts) const override;
};

}  // namespace plat
