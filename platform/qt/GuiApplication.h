// The application object for code that must stay free of Qt headers (the program's main).
// It creates the engine's QApplication (CGameApplication), which must exist before any window,
// and must outlive them.
#pragma once

#include <memory>

namespace plat {

class CGameApplication;

class CGuiApplication {
public:
    // argc and argv must outlive this object.
    CGuiApplication(int& argc, char** argv);
    ~CGuiApplication();
    CGuiApplication(const CGuiApplication&) = delete;
    CGuiApplication& operator=(const CGuiApplication&) = delete;

private:
    std::unique_ptr<CGameApplication> m_app;
};

}  // namespace plat
