// The program's screen host: what a screen asks of it reaches the running application, its
// window, the sound manager and the input object.
#include "engine/app/KuvAppGmHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/GmBase.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SptCtrl.h"
#include "engine/script/SptSound.h"
#include "engine/sound/DxSound.h"
#include "engine/sound/ISound.h"
#include "tests/engine/SampleGameFiles.h"

namespace {

// The pointer where the test puts it.
class FixedCursor : public plat::ICursorSource {
public:
    bool GetCursorClientPos(POINT& point) override
    {
        point = POINT{33, 44};
        return true;
    }
};

// A screen that notes the pointer moves it is sent.
class PointerScreen : public kuv::CGmBase {
public:
    // Holds a reference, so the list passed in must outlive every screen made with it.
    explicit PointerScreen(std::vector<std::string>& moves) : m_moves(moves) {}
    bool Initialize(void*) override { return true; }
    bool OnMouseMove(uint32_t, int32_t x, int32_t y) override
    {
        m_moves.push_back(std::to_string(x) + "," + std::to_string(y));
        return true;
    }

private:
    std::vector<std::string>& m_moves;
};

// The fixture starts the sample game, lets it settle and puts a fixed pointer into the global
// input object. Tests then act through host and look at app, or change app and ask host, so both
// directions of the forwarding are covered.
class KuvAppGmHostTest : public testsupport::KuvAppSampleTest {
protected:
    void SetUp() override
    {
        KuvAppSampleTest::SetUp();
        app.GetConfig().effectSpeed = 0;   // the message window opens at once
        // Passes run until one returns 0, with a limit of ten so that a game that never settles
        // cannot hang the test.
        for (int i = 0; i < 10 && app.OnIdle(0) != 0; ++i) {
        }
        // The input object is global and outlives this fixture, so its former source is kept and
        // put back in TearDown.
        previousCursor = org::g_Input.GetWindow();
        org::g_Input.SetWindow(&cursor);
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed: cursor is a member, and the global object
        // would otherwise keep a pointer to it.
        org::g_Input.SetWindow(previousCursor);
        // Key state is global too; a test that stops at a failed assertion while Ctrl is held
        // would pass it on to the next test.
        org::g_Input.ReleaseAllKeys();
        KuvAppSampleTest::TearDown();
    }
    // Looks the voice up afresh on each call, so the result follows sounds being stopped and
    // replayed; null when there is none.
    kuv::ISound* Voice() const { return app.GetSptCtrl()->GetSound().GetPack(kuv::SND_CH_VOICE)->Get(0); }

    kuv::CKuvAppGmHost host{app};
    FixedCursor cursor;
    plat::ICursorSource* previousCursor = nullptr;
};

TEST_F(KuvAppGmHostTest, PicturesAndSettingsAreTheApplications)
{
    // Checked apart from the comparison, which two null pointers would also pass.
    EXPECT_NE(host.GetBackBuffer(), nullptr);
    EXPECT_EQ(host.GetBackBuffer(), app.GetBackBuffer());
    EXPECT_NE(host.GetScreenGraphic(), nullptr);
    EXPECT_EQ(host.GetScreenGraphic(), app.GetScreenGraphic());
    int32_t width = 0, height = 0;
    host.GetWindowSize(width, height);
    EXPECT_EQ(width, 800);   // Kuv.inf window_w and window_h
    EXPECT_EQ(height, 600);

    // Changed after host was constructed, so the values below come back only if host reads the
    // current settings.
    app.GetConfig().textStyle.textSize = 30;
    app.GetConfig().textStyle.color.Set(1, 2, 3);
    const TEXTSTYLE style = host.GetTextStyle();
    EXPECT_EQ(style.textSize, 30);
    EXPECT_EQ(style.color.green, 2);

    // 100 x 400 / 499 = 80.2: the effects channel scaled by the master volume.
    app.GetConfig().sound[kuv::SND_CH_ALL].volume = 400;
    app.GetConfig().sound[kuv::SND_CH_SE].volume = 100;
    // The master channel is not scaled by itself: that would give 400 x 400 / 499 = 320.
    EXPECT_EQ(host.GetVolume(kuv::SND_CH_ALL), 400);
    EXPECT_EQ(host.GetVolume(kuv::SND_CH_SE), 80);
    EXPECT_TRUE(host.CanPlaySound());
    app.GetConfig().sound[kuv::SND_CH_ALL].mute = 1;
    EXPECT_FALSE(host.CanPlaySound());
    app.GetConfig().sound[kuv::SND_CH_ALL].mute = 0;

    // Kept so that the pop can be shown to bring back this very controller and not just another
    // one.
    kuv::CSpriteCtrl* game = app.GetSpriteCtrl();
    kuv::CSpriteCtrl* pushed = host.PushSpriteCtrl();
    ASSERT_NE(pushed, nullptr);
    EXPECT_NE(pushed, game);
    EXPECT_EQ(app.GetSpriteCtrl(), pushed);
    host.PopSpriteCtrl();
    EXPECT_EQ(app.GetSpriteCtrl(), game);
}

TEST_F(KuvAppGmHostTest, DrawingGoesThroughTheApplicationToItsWindow)
{
    kuv::IGraphic* picture = app.GetSpriteCtrl()->GetGraphic(0);
    ASSERT_NE(picture, nullptr);
    picture->Fill(200, 0, 0, 255);
    app.GetSpriteCtrl()->InvalidateSprite(app.GetSpriteCtrl()->GetSprite(0));
    app.GetSpriteCtrl()->CollectUpdates();
    app.GetSpriteCtrl()->Render();

    // Drops whatever is already pending, so the area checked next can only come from host.
    app.ClearUpdate();
    const RECT area{10, 20, 30, 40};
    host.Invalidate(&area);
    ASSERT_TRUE(app.IsUpdate());
    EXPECT_EQ(app.GetUpdateRect().left, 10);
    EXPECT_EQ(app.GetUpdateRect().bottom, 40);
    // Emptied so that the single entry expected below is the one made by Redraw.
    platform.window->presented.clear();
    host.Redraw();
    ASSERT_EQ(platform.window->presented.size(), 1u);
    EXPECT_EQ(platform.window->presented[0].requested.right, 30);
    // The point lies inside the invalidated area, and the value is the opaque red filled in above:
    // alpha 255 is FF, red 200 is C8.
    EXPECT_EQ(platform.window->SurfacePixel(15, 25), 0xFFC80000u);
    EXPECT_FALSE(app.IsUpdate());

    kuv::IGraphic* copy = kuv::g_GrpCtrl.New(800, 600);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(host.CopyScreen(copy));
    // Row 100, column 100: whole rows are stepped by the pitch, then 4 bytes for each pixel.
    uint8_t* pixel = static_cast<uint8_t*>(copy->GetBits()) + 100 * copy->GetPitch() + 100 * 4;
    EXPECT_EQ(pixel[2], 200);   // red, in the blue-green-red-alpha byte order
    EXPECT_EQ(pixel[0], 0);
    kuv::g_GrpCtrl.Delete(copy);

    // An effect runs on the window with the application's time rule and the image pool.
    app.SetMode(2, true);
    // Differs from the 0 set in SetUp, so the effect must be given the setting as it is now.
    app.GetConfig().effectSpeed = 64;
    // A false result alone would not prove that the effect ran.
    bool called = false;
    EXPECT_FALSE(host.RunEffect([&](const kuv::EFFECT_HOST& effect) {
        called = true;
        EXPECT_NE(effect.screen, nullptr);
        EXPECT_EQ(effect.pool, &kuv::g_GrpCtrl);
        EXPECT_EQ(effect.timeRule.effectSpeed, 64);
        EXPECT_TRUE(effect.timeRule.scaling);
        return false;   // the effect's own result comes back
    }));
    EXPECT_TRUE(called);
}

TEST_F(KuvAppGmHostTest, InputWaitsModesAndClicksReachTheApplication)
{
    struct Case {
        bool active;
        bool minimized;
        bool windowActive;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        app.SetActive(c.active);
        app.SetMinimized(c.minimized);
        EXPECT_EQ(host.IsWindowActive(), c.windowActive) << c.active << c.minimized;
    }
    // The last case leaves the window minimized; the rest of the test needs it back in its normal
    // state.
    app.SetMinimized(false);
    app.SetActive(true);

    // Starts away from 33,44, so those values can only come from FixedCursor.
    POINT pointer{0, 0};
    ASSERT_TRUE(host.GetCursorPos(pointer));
    EXPECT_EQ(pointer.x, 33);
    EXPECT_EQ(pointer.y, 44);
    EXPECT_FALSE(host.IsKeyDown(VK_CONTROL));
    EXPECT_FALSE(host.IsCtrlSkip());
    org::g_Input.SetKeyDown(VK_CONTROL, true);
    EXPECT_TRUE(host.IsKeyDown(VK_CONTROL));
    EXPECT_TRUE(host.IsCtrlSkip());
    org::g_Input.SetKeyDown(VK_CONTROL, false);

    host.SetWait(kuv::WAIT_MESWND, true);
    EXPECT_TRUE(app.GetWait(kuv::WAIT_MESWND));
    host.SetWait(kuv::WAIT_MESWND, false);
    EXPECT_FALSE(app.GetWait(kuv::WAIT_MESWND));
    host.SetMode(0, true);
    EXPECT_TRUE(app.GetMode(0));
    EXPECT_TRUE(host.GetMode(0));
    host.SetMode(0, false);
    EXPECT_FALSE(host.GetMode(0));

    // A click (a choice made) ends the script's click wait.
    ASSERT_TRUE(app.WaitClick(0));
    host.OnClick();
    EXPECT_FALSE(app.GetWait(kuv::WAIT_CLICK));

    // The pointer goes again to the screen on top.
    std::vector<std::string> moves;
    // Whatever screen index is asked for, the factory makes a PointerScreen that writes to moves.
    app.SetGamenFactory([&moves](int) { return std::make_unique<PointerScreen>(moves); });
    ASSERT_TRUE(app.Gamen(kuv::GM_LOG, nullptr));
    // Discards any move sent while the screen was opening; exactly one must follow from
    // ResendPointer.
    moves.clear();
    host.ResendPointer();
    EXPECT_EQ(moves, std::vector<std::string>{"33,44"});
    // Ends the screen while moves still exists, since the screen refers to it.
    ASSERT_TRUE(app.EndAllGamen());
}

TEST_F(KuvAppGmHostTest, SoundsVoicesAndTheMessageWindow)
{
    kuv::ISound* chime = host.NewSound("SE_CHIME.ogg");
    ASSERT_NE(chime, nullptr);
    host.DeleteSound(chime);
    EXPECT_EQ(host.NewSound("missing.ogg"), nullptr);

    ASSERT_TRUE(app.SetMessage("ミオ(mio_001.ogg)：声", true, true, true, true, true, true));
    app.GetSptCtrl()->GetSound().StopSound(kuv::SND_CH_VOICE, 0, 0);
    // With no voice left, the one found after ReplayVoice must have been started by that call.
    ASSERT_EQ(Voice(), nullptr);
    host.ReplayVoice();
    ASSERT_NE(Voice(), nullptr);
    EXPECT_TRUE(Voice()->IsPlaying());

    // The player's hide: the window stays open but out of sight, and the script waits for it.
    const kuv::CMesWnd* mesWnd = app.GetMainWnd()->GetMesWnd();
    // Without this, a window that was never visible would pass the check after the hide.
    ASSERT_TRUE(mesWnd->IsShown());
    host.HideMesWndByPlayer();
    EXPECT_FALSE(mesWnd->IsShown());
    EXPECT_TRUE(app.GetMainWnd()->IsMesWndOpen());
    EXPECT_TRUE(app.GetWait(kuv::WAIT_MESWND));
}

}  // namespace
