// The Kuv program: the engine on the desktop. The game is the current folder (its Kuv.inf names
// the rest).
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

#include "engine/app/KuvApp.h"
#include "engine/main/QtAppPlatform.h"
#include "engine/main/QuitOnSignal.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QuitSignals.h"
#include "platform/SessionBus.h"

namespace kuv {
extern CKuvApp g_Kuv;
}

namespace {

// Qt ends the program with a terse message when it finds no display; say what is missing.
bool HasDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv)
{
    if (!HasDisplay()) {
        std::fprintf(stderr, "Kuv: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                             "the engine needs a desktop session to open its window.\n");
        return 2;
    }
    // Up to the first picture: without a session, D-Bus clients give up at once instead of
    // trying to launch a bus.
    auto noBusLaunch = std::make_unique<plat::CNoSessionBusLaunch>();
    plat::CGuiApplication application(argc, argv);
    kuv::CQtAppPlatform platform;
    kuv::g_Kuv.SetPlatform(&platform);
    // A signal to end closes the window as the script's End does, without the question: the
    // settings are written, the sound stops and the lock is let go on the way out.
    // Every start-up box ends the start, so a signal answered during one needs nothing more here.
    plat::CQuitSignals quitSignals([](int) { kuv::EndOnQuitSignal(kuv::g_Kuv); });

    int result = 1;
    const bool started = kuv::g_Kuv.InitInstance();
    noBusLaunch.reset();
    if (started) {
        result = plat::RunEventLoop([](int count) { return kuv::g_Kuv.OnIdle(count); });
    }
    kuv::g_Kuv.ExitInstance();
    kuv::g_Kuv.SetPlatform(nullptr);
    // A sound server that stopped answering keeps a thread blocked in SDL that still uses the
    // sound output: the destructors would wait for it, and exit handlers run under it. What has to
    // be written (settings, system save, registry, error log) was written by ExitInstance, so
    // the program ends here without them.
    // The same holds for a movie whose release still waits on that server.
    if (platform.SoundStillClosing() || kuv::g_Kuv.MoviesStillReleasing()) {
        std::fflush(nullptr);
        _exit(result);
    }
    return result;
}
