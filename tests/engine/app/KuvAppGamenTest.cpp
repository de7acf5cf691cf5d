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
    RecordingScreen(std::vector<std::string>& log, std::string name, bool initializes, bool starts = true)
        : m_log(log), m_name(std::move(name)), m_initializes(initializes), m_starts(starts)
    {
    }
    bool Initialize(void*) override { return Note("init"), m_initializes; }
    bool Start() override { return Note("start"), m_starts && kuv::CGmBase::Start(); }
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
    bool m_starts;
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
            if (index != kuv::GM_LOG && index != kuv::GM_TITLE && index != kuv::GM_STRETCH) return nullptr;
            return std::make_unique<RecordingScreen>(calls, std::to_string(index), index != failingIndex,
                                                     index != failingStartIndex);
        });
    }
    // The four menu-enabled flags, and the window's items, as the player finds them.
    std::string MenuState() const
    {
        std::string state;
        const uint32_t items[] = {kuv::CMD_RETURN_TITLE, kuv::CMD_SAVE, kuv::CMD_LOAD, kuv::CMD_CONFIG};
        for (int flag = 0; flag < 4; ++flag) {
            const auto item = platform.window->commandEnabled.find(items[flag]);
            const bool shown = item != platform.window->commandEnabled.end() && item->second;
            state += std::string(app.IsMenuEnabled(flag) ? "1" : "0") + (shown ? "1" : "0") + " ";
        }
        return state;
    }
    std::vector<std::string> calls;
    int failingIndex = -1;        // this screen's Initialize fails
    int failingStartIndex = -1;   // this screen's Start fails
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

TEST_F(KuvAppGamenTest, AScreenThatDoesNotOpenLeavesTheMenusAsTheyWere)
{
    struct Case {
        int index;
        bool failsToStart;   // else Initialize fails (a picture missing)
    };
    const Case cases[] = {
        {kuv::GM_LOG, false},     {kuv::GM_LOG, true},   {kuv::GM_TITLE, false},
        {kuv::GM_TITLE, true},    {kuv::GM_STRETCH, false}, {kuv::GM_STRETCH, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.failsToStart ? " start" : " initialize"));
        // A game in progress: every item on.
        for (uint32_t item : {uint32_t{kuv::CMD_RETURN_TITLE}, uint32_t{kuv::CMD_SAVE}, uint32_t{kuv::CMD_LOAD},
                              uint32_t{kuv::CMD_CONFIG}}) {
            app.EnableMenu(item, 0);
        }
        platform.window->commandText.clear();
        app.AddBacklog("一行目");
        failingIndex = c.failsToStart ? -1 : c.index;
        failingStartIndex = c.failsToStart ? c.index : -1;
        EXPECT_FALSE(app.Gamen(c.index, nullptr));
        EXPECT_EQ(MenuState(), "11 11 11 11 ");
        EXPECT_TRUE(platform.window->commandText.empty());
        EXPECT_EQ(app.GetBackLog()->GetCount(), 1);   // the game's backlog stays too
        EXPECT_EQ(app.GetGamenCount(), 0);
        app.GetBackLog()->Clear();

        // The same screen that opens changes them.
        failingIndex = failingStartIndex = -1;
        ASSERT_TRUE(app.Gamen(c.index, nullptr));
        EXPECT_EQ(MenuState(), c.index == kuv::GM_TITLE ? "00 00 00 11 " : "00 00 00 00 ");
        ASSERT_TRUE(app.EndAllGamen());
    }
}

TEST_F(KuvAppGamenTest, TheReturnItemSaysWhereItLeadsOnceATitleWasShown)
{
    const std::string title = "タイトルに戻る(&R)";
    const std::string extras = "おまけ画面に戻る(&R)";
    ASSERT_TRUE(app.Gamen(kuv::GM_TITLE, nullptr));
    EXPECT_EQ(platform.window->commandText.at(kuv::CMD_RETURN_TITLE), title);
    EXPECT_FALSE(platform.window->commandEnabled.at(kuv::CMD_RETURN_TITLE));

    // The extras screen over the title starts a scene replay, which ends the title.
    app.SetReturnToExtras(true);
    ASSERT_TRUE(app.EndAllGamen());
    EXPECT_EQ(platform.window->commandText.at(kuv::CMD_RETURN_TITLE), extras);
    EXPECT_TRUE(platform.window->commandEnabled.at(kuv::CMD_RETURN_TITLE));
    EXPECT_FALSE(app.IsMenuEnabled(kuv::MENU_FLAG_SAVE));
    EXPECT_FALSE(app.IsMenuEnabled(kuv::MENU_FLAG_LOAD));

    // The replay ends on the title again; a new game from it returns to the title.
    ASSERT_TRUE(app.Gamen(kuv::GM_TITLE, nullptr));
    EXPECT_EQ(platform.window->commandText.at(kuv::CMD_RETURN_TITLE), title);
    app.SetReturnToExtras(false);
    ASSERT_TRUE(app.EndAllGamen());
    EXPECT_EQ(platform.window->commandText.at(kuv::CMD_RETURN_TITLE), title);
    EXPECT_TRUE(app.IsMenuEnabled(kuv::MENU_FLAG_SAVE));
    EXPECT_TRUE(app.IsMenuEnabled(kuv::MENU_FLAG_LOAD));

    // Other screens leave the text alone.
    platform.window->commandText.clear();
    ASSERT_TRUE(app.Gamen(kuv::GM_LOG, nullptr));
    ASSERT_TRUE(app.EndAllGamen());
    EXPECT_TRUE(platform.window->commandText.empty());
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
