// The screen stack: pushing pauses the screen below and holds the script; ending resumes it;
// the top screen draws the window; menus follow the screens. And the sprite-controller stack.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainMenu.h"
#include "engine/app/MainWnd.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/GmBase.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/app/KuvAppFixture.h"

namespace {

// A screen that records what the application does with it and paints itself one colour.
class RecordingScreen : public kuv::CGmBase {
public:
    RecordingScreen(std::vector<std::string>& log, std::string name, bool initializes)
        : m_log(log), m_name(std::move(name)), m_initializes(initializes)
    {
    }
    bool Initialize(void*) override { return Note("init"), m_initializes; }
    bool Start() override { return Note("start"), kuv::CGmBase::Start(); }
    void Pause(bool paused) override
    {
        Note(paused ? "pause" : "resume");
        kuv::CGmBase::Pause(paused);
    }
    void Release() override
    {
        Note("release");
        kuv::CGmBase::Release();
    }
    bool Draw(const RECT& clip, kuv::IGraphic* target) override
    {
        Note("draw");
        return target->FillRect(clip, 0, 90, 0, 255);
    }
    bool OnMouseMove(uint32_t, int32_t x, int32_t y) override
    {
        Note(("move " + std::to_string(x) + "," + std::to_string(y)).c_str());
        return true;
    }
    // A press ends the screen, as a screen's own button would.
    bool OnLButtonDown(uint32_t, int32_t, int32_t) override
    {
        Note("press");
        End();
        return true;
    }

private:
    void Note(const char* what) { m_log.push_back(m_name + ":" + what); }
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_initializes;
};

// The pointer where the test puts it.
class FixedCursor : public plat::ICursorSource {
public:
    bool GetCursorClientPos(POINT& point) override
    {
        point = position;
        return true;
    }
    POINT position{33, 44};
};

class KuvAppGamenTest : public testsupport::KuvAppRunningTest {
protected:
    void SetUp() override
    {
        KuvAppRunningTest::SetUp();
        app.SetGamenFactory([this](int index) -> std::unique_ptr<kuv::CGmBase> {
            if (index != kuv::GM_LOG && index != kuv::GM_TITLE) return nullptr;
            return std::make_unique<RecordingScreen>(calls, std::to_string(index), index != failingIndex);
        });
    }
    std::vector<std::string> calls;
    int failingIndex = -1;
};

TEST_F(KuvAppGamenTest, PushingPausesTheScreenBelowAndEndingResumesIt)
{
    ASSERT_TRUE(app.Gamen(kuv::GM_LOG, nullptr));
    EXPECT_TRUE(app.GetWait(kuv::WAIT_GAMEN));
    EXPECT_EQ(app.GetMainWnd()->GetCurrentScreen(), app.GetTopGamen());
    EXPECT_FALSE(platform.window->commandEnabled.at(32778));   // settings greyed under the backlog

    app.SetWait(kuv::WAIT_SOUND, true);
    ASSERT_TRUE(app.Gamen(kuv::GM_TITLE, nullptr));
    kuv::CGmBase* title = app.GetTopGamen();
    title->End();   // the title ends itself
    app.OnIdle(0);   // the frame loop removes it
    EXPECT_EQ(app.GetGamenCount(), 1);
    EXPECT_FALSE(app.GetWait(kuv::WAIT_SOUND));   // ending the title clears every wait flag
    // The pass redraws first (the title is still up), then removes the ended screen and redraws.
    EXPECT_EQ(calls, (std::vector<std::string>{"1:init", "1:start", "2:init", "2:start", "1:pause", "2:draw",
                                               "2:release", "1:resume", "1:draw"}));
    EXPECT_EQ(platform.window->SurfacePixel(10, 10), 0xFF005A00u);   // the screen drew the window

    ASSERT_TRUE(app.EndAllGamen());
    EXPECT_EQ(app.GetGamenCount(), 0);
    EXPECT_FALSE(app.GetWait(kuv::WAIT_GAMEN));
    EXPECT_EQ(app.GetMainWnd()->GetCurrentScreen(), nullptr);
    EXPECT_TRUE(platform.window->commandEnabled.at(32778));
}

TEST_F(KuvAppGamenTest, TheBacklogGreysSavingOnlyOutsideASceneReplay)
{
    struct Case {
        bool replay;
        bool savingBefore;   // as the game (or the replay) left it
        bool savingUnder;    // while the backlog is up
        bool savingAfter;
    };
    const Case cases[] = {
        {false, true, false, true},
        // A replay has saving off; the backlog neither turns it on nor back on when it ends.
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        app.SetReturnToExtras(c.replay);
        for (uint32_t item : {uint32_t{kuv::CMD_SAVE}, uint32_t{kuv::CMD_LOAD}}) {
            app.EnableMenu(item, c.savingBefore ? 0 : kuv::CKuvApp::kMenuGrayed);
        }
        ASSERT_TRUE(app.Gamen(kuv::GM_LOG, nullptr));
        EXPECT_EQ(app.IsMenuEnabled(1), c.savingUnder);
        EXPECT_EQ(app.IsMenuEnabled(2), c.savingUnder);
        ASSERT_TRUE(app.EndAllGamen());
        EXPECT_EQ(app.IsMenuEnabled(1), c.savingAfter);
        EXPECT_EQ(app.IsMenuEnabled(2), c.savingAfter);
    }
}

TEST_F(KuvAppGamenTest, ScreensThatCannotBeMadeOrStartedAreNotPushed)
{
    testsupport::LogCapture log;
    EXPECT_FALSE(app.Gamen(5, nullptr));
    EXPECT_TRUE(log.Has("CKuvApp::Gamen( GM_INDEX 5 )(){ pBase == NULL }"));
    failingIndex = kuv::GM_LOG;
    EXPECT_FALSE(app.Gamen(kuv::GM_LOG, nullptr));
    EXPECT_TRUE(log.Has("CKuvApp::Gamen( GM_INDEX 1 ){ pBase->Initialize() == false }"));
    EXPECT_EQ(app.GetGamenCount(), 0);
    EXPECT_FALSE(app.GetWait(kuv::WAIT_GAMEN));
    EXPECT_FALSE(app.GamenEnd());
}

TEST_F(KuvAppGamenTest, AScreenEndedByInputGoesAtOnceAndTheOneBelowSeesThePointer)
{
    FixedCursor cursor;
    org::g_Input.SetWindow(&cursor);
    ASSERT_TRUE(app.Gamen(kuv::GM_LOG, nullptr));
    ASSERT_TRUE(app.Gamen(kuv::GM_TITLE, nullptr));
    calls.clear();
    app.GetMainWnd()->OnMouseButton(plat::MouseButton::Left, true, 5, 6);
    EXPECT_EQ(app.GetGamenCount(), 1);   // removed without waiting for the frame loop
    EXPECT_EQ(calls, (std::vector<std::string>{"2:press", "2:release", "1:resume", "1:move 33,44"}));
    org::g_Input.SetWindow(nullptr);
}

TEST_F(KuvAppGamenTest, PushedSpriteControllersKeepTheGamePictureBehindScreens)
{
    EXPECT_EQ(app.PopSpriteCtrl(), nullptr);   // nothing kept: nothing changes
    kuv::CSpriteCtrl* game = app.GetSpriteCtrl();
    kuv::IGraphic* gameCanvas = game->GetCanvas();
    kuv::CSpriteCtrl* fresh = app.PushSpriteCtrl();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, game);
    EXPECT_EQ(app.GetSpriteCtrl(), fresh);
    app.PushSpriteCtrl();
    EXPECT_EQ(app.GetBaseGraphic(), gameCanvas);   // the oldest kept controller's canvas
    app.PopSpriteCtrl();
    EXPECT_EQ(app.PopSpriteCtrl(), game);
    EXPECT_EQ(app.GetSpriteCtrl(), game);
}

}  // namespace
