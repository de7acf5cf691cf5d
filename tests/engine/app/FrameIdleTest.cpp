// The frame loop while the player reads: once the text stands in full and nothing moves, the
// frame timer stops and passes do no work, so the process sleeps; a click is answered without
// waiting for a tick, and whatever moves or is polled (the reveal, a screen, a sound wait, Ctrl)
// runs the timer again.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/screens/GmBase.h"
#include "engine/screens/MesWnd.h"
#include "tests/engine/app/KuvAppFixture.h"

namespace {

constexpr uint32_t kFrame = kuv::TIMER_SLOT_FRAME;
// The slowest reveal speed: a line lasts frames even on a slow machine (some 0.7 s).
constexpr uint8_t kSlowestReveal = 255;

// A screen that paints itself one colour, asks for ticks while it has timed work, counts the
// frame ticks it gets and, when asked, ends itself on its next tick (as a screen's own animation
// or button would).
class TickedScreen : public kuv::CGmBase {
public:
    TickedScreen(int& ticks, bool endOnTick, const bool& timedWork)
        : m_ticks(ticks), m_endOnTick(endOnTick), m_timedWork(timedWork)
    {
    }
    bool Initialize(void*) override { return true; }
    bool WantsTicks() const override { return m_timedWork; }
    void OnTimer() override
    {
        ++m_ticks;
        if (m_endOnTick) End();
    }
    bool Draw(const RECT& clip, kuv::IGraphic* target) override { return target->FillRect(clip, 0, 90, 0, 255); }

private:
    int& m_ticks;
    bool m_endOnTick;
    const bool& m_timedWork;
};

class FrameIdleTest : public testsupport::KuvAppRunningTest {
protected:
    void SetUp() override
    {
        KuvAppRunningTest::SetUp();
        app.GetConfig().effectSpeed = 0;    // the message window opens at once
        app.GetConfig().messageSpeed = 0;   // lines show at once unless a test reveals them
        app.SetGamenFactory([this](int) { return std::make_unique<TickedScreen>(screenTicks, screenEndsOnTick, screenHasTimedWork); });
    }
    std::string StartScript() const override
    {
        // Saving and loading on, as in a game in progress: the message window's buttons show them
        // so, and a screen that ends turns them on again.
        return std::string("[start]\r\n") + testsupport::kSampleSetMesWnd + "EnableMenu 3, 1\r\nEnableMenu 4, 1\r\n" +
               "一行目の文章です。\r\n二行目の文章です。\r\n";
    }
    void WriteGameFiles() override { testsupport::WriteSamplePictures(dir); }

    testsupport::FakeGameWindow& Window() { return *platform.window; }

    // What the window shows of the message window.
    std::vector<uint32_t> MessageArea()
    {
        std::vector<uint32_t> pixels;
        for (int32_t y = 420; y < 600; ++y) {
            for (int32_t x = 0; x < 800; ++x) pixels.push_back(Window().SurfacePixel(x, y));
        }
        return pixels;
    }

    int screenTicks = 0;
    bool screenEndsOnTick = false;
    bool screenHasTimedWork = true;
};

TEST_F(FrameIdleTest, WhileThePlayerReadsTheTimerIsOffAndAClickMovesOnAtOnce)
{
    ASSERT_TRUE(RunLoopUntil([this] { return AtClickWait(); }));
    EXPECT_EQ(org::ToStdString(app.GetLastMessage()), "一行目の文章です。");
    EXPECT_FALSE(Window().IsTimerRunning(kFrame));

    // Passes after events that change nothing (the pointer moving over the picture) neither draw
    // nor ask for more, and the timer stays off.
    Window().presented.clear();
    for (int pass = 0; pass < 50; ++pass) EXPECT_EQ(app.OnIdle(0), 0);
    EXPECT_TRUE(Window().presented.empty());
    EXPECT_FALSE(Window().IsTimerRunning(kFrame));
    EXPECT_TRUE(AtClickWait());

    // The passes that follow the click, with no tick in between, already show the next message,
    // and its reveal runs the timer again until the text stands in full.
    app.GetConfig().messageSpeed = kSlowestReveal;
    Click();
    for (int pass = 0; pass < 1000 && app.OnIdle(0) != 0; ++pass) {
    }
    EXPECT_EQ(org::ToStdString(app.GetLastMessage()), "二行目の文章です。");
    EXPECT_TRUE(app.GetWait(kuv::WAIT_TEXT));
    EXPECT_TRUE(Window().IsTimerRunning(kFrame));
    ASSERT_TRUE(RunLoopUntil([this] { return AtClickWait(); }));
    EXPECT_GE(ticksWhileWaiting, 1);
    EXPECT_FALSE(Window().IsTimerRunning(kFrame));

    // The last piece of the reveal was shown before the timer stopped: drawing everything again
    // changes nothing on the window.
    const std::vector<uint32_t> shown = MessageArea();
    RECT whole{0, 0, 800, 600};
    app.AddUpdateRect(&whole);
    app.OnIdle(0);
    EXPECT_TRUE(MessageArea() == shown);
}

TEST_F(FrameIdleTest, WhatMovesOrIsPolledKeepsTheFrameTimerRunning)
{
    ASSERT_TRUE(RunLoopUntil([this] { return AtClickWait(); }));
    struct Case {
        const char* what;
        std::function<void()> begin;
        std::function<void()> end;
        bool ticks;
    };
    const Case cases[] = {
        {"a screen with timed work", [this] { ASSERT_TRUE(app.Gamen(kuv::GM_LOG, nullptr)); },
         [this] { app.EndAllGamen(); }, true},
        // Input reaches a screen as events: one that only waits for it sleeps like a message.
        {"a screen that waits for input",
         [this] {
             screenHasTimedWork = false;
             ASSERT_TRUE(app.Gamen(kuv::GM_LOG, nullptr));
         },
         [this] {
             app.EndAllGamen();
             screenHasTimedWork = true;
         },
         false},
        {"a screen while another program has the focus",
         [this] {
             app.SetActive(false);
             ASSERT_TRUE(app.Gamen(kuv::GM_LOG, nullptr));
         },
         [this] {
             app.EndAllGamen();
             app.SetActive(true);
         },
         true},
        {"the movie wait", [this] { app.SetWait(kuv::WAIT_MOVIE, true); },
         [this] { app.SetWait(kuv::WAIT_MOVIE, false); }, true},
        {"Ctrl held", [] { org::g_Input.SetKeyDown(VK_CONTROL, true); },
         [] { org::g_Input.SetKeyDown(VK_CONTROL, false); }, true},
        // Waits that end on their own timers or on input need no ticks.
        {"a timed wait", [this] { ASSERT_TRUE(app.WaitTimer(5000)); },
         [this] {
             app.GetMainWnd()->KillTimerSlot(kuv::TIMER_SLOT_WAIT);
             app.SetWait(kuv::WAIT_TIMER, false);
         },
         false},
        {"the message window hidden by the player", [this] { app.SetWait(kuv::WAIT_MESWND, true); },
         [this] { app.SetWait(kuv::WAIT_MESWND, false); }, false},
        // A game held by another program's focus changes nothing until it comes back.
        {"a reveal while another program has the focus",
         [this] {
             app.SetActive(false);
             app.SetWait(kuv::WAIT_TEXT, true);
         },
         [this] {
             app.SetWait(kuv::WAIT_TEXT, false);
             app.SetActive(true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.begin();
        app.OnIdle(0);
        EXPECT_EQ(Window().IsTimerRunning(kFrame), c.ticks);
        c.end();
        app.OnIdle(0);
        EXPECT_FALSE(Window().IsTimerRunning(kFrame));
        EXPECT_TRUE(AtClickWait());
    }
}

TEST_F(FrameIdleTest, TheTopScreenIsTickedAndTheGamePictureComesBackWhenItEnds)
{
    ASSERT_TRUE(RunLoopUntil([this] { return AtClickWait(); }));
    const uint32_t game = Window().SurfacePixel(400, 100);
    const std::vector<uint32_t> message = MessageArea();
    ASSERT_NE(game, 0xFF005A00u);
    ASSERT_TRUE(app.Gamen(kuv::GM_LOG, nullptr));
    RECT whole{0, 0, 800, 600};
    app.AddUpdateRect(&whole);   // the screen comes into view
    app.OnIdle(0);
    EXPECT_EQ(Window().SurfacePixel(400, 100), 0xFF005A00u);
    for (int tick = 0; tick < 3; ++tick) ASSERT_TRUE(Window().FireTimer(kFrame));
    EXPECT_EQ(screenTicks, 3);

    // A screen that ends on its own tick: the pass after it removes it, shows the game picture
    // again at once and lets the timer stop.
    app.EndAllGamen();
    screenEndsOnTick = true;
    ASSERT_TRUE(app.Gamen(kuv::GM_LOG, nullptr));
    ASSERT_TRUE(RunLoopUntil([this] { return app.GetTopGamen() == nullptr; }));
    EXPECT_EQ(Window().SurfacePixel(400, 100), game);
    EXPECT_TRUE(MessageArea() == message);
    EXPECT_FALSE(Window().IsTimerRunning(kFrame));
    EXPECT_TRUE(AtClickWait());
}

TEST_F(FrameIdleTest, ARevealTheScriptNoLongerWaitsForStillRunsToItsEnd)
{
    ASSERT_TRUE(RunLoopUntil([this] { return AtClickWait(); }));
    app.GetConfig().messageSpeed = kSlowestReveal;
    Click();
    for (int pass = 0; pass < 1000 && app.OnIdle(0) != 0; ++pass) {
    }
    const kuv::CMesWnd* mesWnd = app.GetMainWnd()->GetMesWnd();
    ASSERT_EQ(mesWnd->GetRevealState(), kuv::REVEAL_RUNNING);
    // As a screen that clears every wait leaves it.
    app.SetWait(kuv::WAIT_TEXT, false);
    EXPECT_TRUE(RunLoopUntil([mesWnd] { return mesWnd->GetRevealState() == kuv::REVEAL_DONE; }));
    app.OnIdle(0);
    EXPECT_FALSE(Window().IsTimerRunning(kFrame));
}

// A script that waits for a sound effect to end: the end is noticed only by polling, so the
// timer runs until it is over, and the script then goes on by itself.
class FrameIdleSoundTest : public FrameIdleTest {
protected:
    std::string StartScript() const override
    {
        return "[start]\r\nSE_P 0, \"SE_CHIME.ogg\", 0, 0\r\nSE_W 0\r\nCLK 0\r\n";
    }
    void WriteGameFiles() override
    {
        WriteKuvInf("SoundDLL=System\\Sound.dll\r\n");
        dir.WriteHostFile("System/Sound.so", testsupport::ReadFile(KUV_SAMPLE_GAME_DIR "/System/Sound.so"));
        dir.WriteHostFile("SE/SE_CHIME.ogg", testsupport::ReadFile(KUV_SAMPLE_GAME_DIR "/SE/SE_CHIME.ogg"));
    }
};

TEST_F(FrameIdleSoundTest, ASoundWaitIsPolledUntilTheSoundEnds)
{
    ASSERT_TRUE(app.IsSoundAvailable());
    ASSERT_TRUE(RunLoopUntil([this] { return app.GetWait(kuv::WAIT_SOUND); }));
    // The sound plays only as far as the test mixes it: while it lasts, the wait goes on, with
    // the timer running.
    for (int tick = 0; tick < 5; ++tick) {
        ASSERT_TRUE(Window().FireTimer(kFrame));
        EXPECT_EQ(app.OnIdle(0), 0);
    }
    EXPECT_TRUE(app.GetWait(kuv::WAIT_SOUND));
    EXPECT_TRUE(Window().IsTimerRunning(kFrame));

    // 480 000 frames: ten seconds or more at the mixer's rate; the chime lasts about one.
    for (int block = 0; block < 100; ++block) platform.audio.Mix(4800);
    ASSERT_TRUE(RunLoopUntil([this] { return app.GetWait(kuv::WAIT_CLICK); }));
    EXPECT_FALSE(app.GetWait(kuv::WAIT_SOUND));
    EXPECT_FALSE(Window().IsTimerRunning(kFrame));
}

}  // namespace
