// The desktop services the Kuv program hands its application object: the Qt window, the registry
// files under the user's configuration folder, the mount table, the instance lock and the
// screen saver over D-Bus.
#pragma once

#include "engine/app/AppPlatform.h"
#include "foundation/RegistryStore.h"
#include "platform/SystemProbe.h"
#include "platform/audio/SdlAudioDeviceSource.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/qt/QtScreenSource.h"
#include "platform/qt/ScreenInfo.h"
#include "platform/qt/ScreenSaver.h"

namespace kuv {

class CQtAppPlatform : public IAppPlatform {
public:
    CQtAppPlatform();

    org::IRegistry& Registry() override { return m_registry; }
    const plat::CMountTable& Mounts() override { return m_mounts; }
    plat::IScreenSaver& ScreenSaver() override { return m_screenSaver; }
    const plat::IScreenInfo& ScreenInfo() override { return m_screenInfo; }
    std::unique_ptr<plat::IInstanceLock> CreateInstanceLock(const std::string& title,
                                                            std::function<void()> onActivate) override;
    AppWindowParts CreateWindow(const std::string& title, int32_t width, int32_t height,
                                const std::vector<plat::MenuEntry>& menu,
                                const std::vector<plat::Accelerator>& accelerators,
                                plat::IWindowEvents* events) override;
    int MessageBox(const char* text, const char* caption, int type) override;
    bool OpenDocument(const char* logicalPath) override;
    plat::IAudioOutput* AudioOutput() override { return &m_audio; }
    plat::ISystemProbe& SystemProbe() override { return m_systemProbe; }

    // The sound device did not let go when sound stopped: SDL still waits on the sound server.
    bool SoundStillClosing() const { return m_audio.StillClosing(); }

private:
    org::CRegistryStore m_registry;
    plat::CMountTable m_mounts;
    plat::CDBusScreenSaver m_screenSaver;
    plat::CQtScreenInfo m_screenInfo;
    plat::CSdlAudioOutput m_audio;
    plat::CQtScreenSource m_screenSource;
    plat::CSdlAudioDeviceSource m_audioDevices;
    plat::CSystemProbe m_systemProbe{&m_screenSource, &m_audioDevices};
};

}  // namespace kuv
