// What the application needs of the desktop, gathered in one place so that start-up can be run
// with fakes. The program's main supplies the real services (Qt window, registry files, mount
// table, instance lock, D-Bus screen saver); tests supply their own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/Registry.h"
#include "platform/CursorSource.h"
#include "platform/GameWindow.h"
#include "platform/HeldInputSource.h"
#include "platform/InputMethod.h"
#include "platform/InstanceLock.h"
#include "platform/Mounts.h"
#include "platform/ScreenInfo.h"
#include "platform/ScreenSaver.h"
#include "platform/SystemProbe.h"
#include "platform/audio/AudioOutput.h"

namespace kuv {

struct AppWindowParts {
    std::unique_ptr<plat::IGameWindow> window;
    plat::IInputMethodWindow* inputMethod = nullptr;   // owned by the window; may be null
    plat::ICursorSource* cursor = nullptr;             // owned by the window; may be null
    plat::IHeldInputSource* held = nullptr;            // owned by the window; may be null
};

class IAppPlatform {
public:
    virtual ~IAppPlatform() = default;
    virtual org::IRegistry& Registry() = 0;
    virtual const plat::CMountTable& Mounts() = 0;
    virtual plat::IScreenSaver& ScreenSaver() = 0;
    virtual const plat::IScreenInfo& ScreenInfo() = 0;
    // The lock that keeps a second engine of the same title from starting; onActivate runs when
    // another start asks this one to come to the front.
    virtual std::unique_ptr<plat::IInstanceLock> CreateInstanceLock(const std::string& title,
                                                                    std::function<void()> onActivate) = 0;
    virtual AppWindowParts CreateWindow(const std::string& title, int32_t width, int32_t height,
                                        const std::vector<plat::MenuEntry>& menu,
                                        const std::vector<plat::Accelerator>& accelerators,
                                        plat::IWindowEvents* events) = 0;
    // A message box with no owner window (before the window exists), captioned with caption.
    virtual int MessageBox(const char* text, const char* caption, int type) = 0;
    // Opens a document (the manual) with the desktop's program for it; false when that fails.
    virtual bool OpenDocument(const char* logicalPath) = 0;
    // Where the sound manager's mix goes; owned by the platform and alive as long as it is.
    virtual plat::IAudioOutput* AudioOutput() = 0;
    // What the settings sheet's system information page reports. This one knows the Linux facts
    // only (no screens, no sound devices); the program's platform adds those from Qt and SDL.
    virtual plat::ISystemProbe& SystemProbe()
    {
        static plat::CSystemProbe probe(nullptr, nullptr);
        return probe;
    }
};

}  // namespace kuv
