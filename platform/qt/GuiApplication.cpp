/*
 * Creates the CGameApplication on construction and destroys it here, where its type is complete.
 */
#include "platform/qt/GuiApplication.h"

#include "platform/qt/GameApplication.h"

namespace plat {

CGuiApplication::CGuiApplication(int& argc, char** argv) : m_app(std::make_unique<CGameApplication>(argc, argv)) {}

CGuiApplication::~CGuiApplication() = default;

}  // namespace plat
