// Fixtures for tests of the application object: a game folder in a temporary directory with a
// fake desktop, and one where the engine has started (decoder library and start script present).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <filesystem>
#include <string>

#include "engine/app/KuvApp.h"
#include "engine/data/FileCtrl.h"
#include "engine/app/MainWnd.h"
#include "engine/graphics/SpriteCtrl.h"
#include "tests/engine/app/FakeAppPlatform.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// The whole content of a host file; empty when it cannot be read.
inline std::string ReadFile(const char* hostPath)
{
    std::string bytes;
    if (FILE* file = std::fopen(hostPath, "rb")) {
        char block[65536];
        size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
        std::fclose(file);
    }
    return bytes;
}

// The sample game's pictures (the message window's among them), copied into a game folder; how
// many were copied. And the script line that sets the message window up from them.
inline int WriteSamplePictures(const testsupport::TempDir& dir)
{
    int copied = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KUV_SAMPLE_GAME_DIR "/GRP1")) {
        const std::string name = entry.path().filename().string();
        dir.WriteHostFile("GRP1/" + name, ReadFile(entry.path().c_str()));
        ++copied;
    }
    return copied;
}
constexpr char kSampleSetMesWnd[] = "SetMesWnd 0, 420, \"メッセウィンドウ\", \"メッセスキップ\"\r\n";

class KuvAppTest : public ::testing::Test {
protected:
    KuvAppTest() : inFolder(dir.HostPath()), platform(dir)
    {
        kuv::CFileCtrl::ResetForTesting();
        app.SetPlatform(&platform);
    }
    ~KuvAppTest() override { kuv::CFileCtrl::ResetForTesting(); }

    void WriteKuvInf(const std::string& extra = "")
    {
        dir.WriteHostFile("Kuv.inf", "[system]\r\nTitle=テスト\r\nbrand=brand\r\ncode name=code\r\nwindow_w=800\r\n"
                                     "window_h=600\r\nGraphicDecodeDLL=System\\Graphic.dll\r\nStrFile=strings.txt\r\n" +
                                         extra);
    }

    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inFolder;
    FakeAppPlatform platform;
    kuv::CKuvApp app;
};

class KuvAppRunningTest : public KuvAppTest {
protected:
    void SetUp() override
    {
        WriteKuvInf();
        dir.WriteHostFile("System/Graphic.so", ReadFile(KUV_GRAPHIC_LIB_PATH));
        dir.WriteHostFile("SNR/start.txt", StartScript());
        WriteGameFiles();
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(platform.window, nullptr);
    }
    void TearDown() override { app.ExitInstance(); }

    // The script "start" of the game; by default it waits for a click for ever.
    virtual std::string StartScript() const { return "[start]\r\nCLK 0\r\n"; }
    // More files of the game folder, written before the engine starts.
    virtual void WriteGameFiles() {}

    // Paints the composed picture one colour and runs one idle pass over the given area.
    void RepaintWith(uint8_t r, uint8_t g, uint8_t b, const RECT* area)
    {
        kuv::IGraphic* picture = app.GetSpriteCtrl()->GetGraphic(0);
        ASSERT_NE(picture, nullptr);
        picture->Fill(r, g, b, 255);
        app.GetSpriteCtrl()->InvalidateSprite(app.GetSpriteCtrl()->GetSprite(0));
        app.GetSpriteCtrl()->CollectUpdates();
        app.GetSpriteCtrl()->Render();
        app.AddUpdateRect(area);
        platform.window->presented.clear();
        app.OnIdle(0);
    }

    // The event loop's part: passes while the application asks for them; then, while the frame
    // timer runs, its tick and the pass after it. False when the timer stopped (nothing would
    // wake the engine any more) or ten seconds went by before done() held.
    bool RunLoopUntil(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            for (int pass = 0; pass < 1000 && app.OnIdle(0) != 0; ++pass) {
            }
            if (done()) return true;
            if (platform.window->IsTimerRunning(kuv::TIMER_SLOT_FRAME)) ++ticksWhileWaiting;
            if (!platform.window->FireTimer(kuv::TIMER_SLOT_FRAME)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    bool AtClickWait() const { return app.GetWait(kuv::WAIT_CLICK) && !app.GetWait(kuv::WAIT_TEXT); }
    // The pointer released over the picture, away from the message window's buttons.
    void Click()
    {
        platform.windowEvents->OnMouseButton(plat::MouseButton::Left, true, 400, 300);
        platform.windowEvents->OnMouseButton(plat::MouseButton::Left, false, 400, 300);
    }

    int ticksWhileWaiting = 0;   // frame ticks RunLoopUntil fired
};

}  // namespace testsupport
