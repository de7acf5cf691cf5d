// The sample game's music reaches the sound device: SDL's disk driver writes what the mixer
// plays into a file, which must hold more than silence once the start script has begun its music.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QCoreApplication>

#include "engine/app/KuvApp.h"
#include "engine/data/FileCtrl.h"
#include "tests/engine/SampleGameFiles.h"
#include "tests/engine/qt/TempFolderQtAppPlatform.h"
#include "tests/support/ScopedEnv.h"

namespace {

TEST(SampleSoundQtTest, TheMusicIsWrittenToTheSoundDevice)
{
    testsupport::TempDir dir;
    testsupport::ScopedEnv configHome("XDG_CONFIG_HOME", dir.HostOf("config").c_str());
    testsupport::ScopedEnv runtimeDir("XDG_RUNTIME_DIR", dir.HostPath().c_str());
    testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    testsupport::ScopedEnv output("SDL_DISKAUDIOFILE", dir.HostOf("audio.raw").c_str());
    testsupport::ScopedCurrentDir inFolder(dir.HostPath());
    kuv::CFileCtrl::ResetForTesting();
    ASSERT_TRUE(testsupport::CopySampleGame(dir));
    for (const char* name : {"Kuv.inf", "System/Graphic.so", "System/Sound.so"}) {
        dir.WriteHostFile(name, testsupport::SampleGameFile(name));
    }

    testsupport::TempFolderQtAppPlatform platform(dir);
    kuv::CKuvApp app;
    app.SetPlatform(&platform);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.IsSoundAvailable());
    // The script starts the music before its first message; the device plays it meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        app.OnIdle(0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    app.ExitInstance();
    app.SetPlatform(nullptr);
    kuv::CFileCtrl::ResetForTesting();

    const std::string bytes = dir.ReadHostFile("audio.raw");
    ASSERT_GT(bytes.size(), 44100u);   // the device ran for a while
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(peak, 2000);   // music, not silence
}

}  // namespace
