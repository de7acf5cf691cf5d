// Engine command 0: the zoom view opens on the scene as it stands, and when it ends the game
// takes over the level and the picture it ended on.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/KuvApp.h"
#include "engine/app/KuvAppGmHost.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/GmHost.h"
#include "engine/screens/GmStretch.h"
#include "engine/screens/WaitFlags.h"
#include "engine/script/SptCtrl.h"
#include "tests/engine/ImageFixtures.h"
#include "tests/engine/SampleGameFiles.h"

namespace {

using imgtest::PixelAt;

// A view whose picture could not be copied at its end.
class CopylessView : public org::CGmStretch {
public:
    using CGmStretch::CGmStretch;
    void* GetResultData() override { return &m_noPicture; }

private:
    org::GM_STRETCH_RESULT m_noPicture{1, nullptr};
};

class KuvAppZoomTest : public testsupport::KuvAppSampleTest {
protected:
    void SetUp() override
    {
        KuvAppSampleTest::SetUp();
        app.GetConfig().effectSpeed = 0;
        // The view reaches this test's application, not the program's.
        app.SetGamenFactory([this](int index) -> std::unique_ptr<kuv::CGmBase> {
            if (index != kuv::GM_STRETCH || !makeViews) return nullptr;
            if (copyless) return std::make_unique<CopylessView>(&host);
            return std::make_unique<org::CGmStretch>(&host);
        });
        ASSERT_TRUE(RunLoopUntil([this] { return AtClickWait(); }));
    }
    std::string StartScript() const override { return "[start]\r\nBG \"BG_SKY\"\r\nGrpDraw 0, 0\r\nCLK 0\r\n"; }

    org::CGmStretch* View() const { return dynamic_cast<org::CGmStretch*>(app.GetTopGamen()); }
    kuv::IGraphic* GamePicture() const { return app.GetSpriteCtrl()->GetGraphic(0); }
    void Mouse(plat::MouseButton button, int32_t x, int32_t y)
    {
        platform.windowEvents->OnMouseButton(button, true, x, y);
        platform.windowEvents->OnMouseButton(button, false, x, y);
    }

    kuv::CKuvAppGmHost host{app};
    bool makeViews = true;
    bool copyless = false;
};

TEST_F(KuvAppZoomTest, TheViewOpensOnTheSceneAndTheGameTakesOverTheZoomedPictureAtItsEnd)
{
    kuv::CSpriteCtrl* game = app.GetSpriteCtrl();
    const imgtest::Px sky = PixelAt(*GamePicture(), 123, 45);

    app.OnCommand(kuv::APP_CMD_ZOOM_VIEW);
    org::CGmStretch* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(app.GetWait(kuv::WAIT_GAMEN));
    EXPECT_NE(app.GetSpriteCtrl(), game) << "the view shows its own controller";
    EXPECT_EQ(view->GetZoom(), 0);
    ASSERT_NE(view->GetSource(1), nullptr);
    EXPECT_EQ(view->GetSource(0)->GetWidth(), 800);
    EXPECT_EQ(view->GetSource(1)->GetWidth(), 1600);
    EXPECT_EQ(view->GetSource(1)->GetHeight(), 1200);
    EXPECT_EQ(PixelAt(*view->GetSource(0), 123, 45), sky);

    // Zoom in at the middle, then a right click ends the view.
    Mouse(plat::MouseButton::Left, 400, 300);
    EXPECT_EQ(view->GetZoom(), 1);
    const imgtest::Px zoomed = PixelAt(*view->GetSource(1), 400 + 123, 300 + 45);
    Mouse(plat::MouseButton::Right, 10, 10);
    EXPECT_EQ(app.GetGamenCount(), 0);
    EXPECT_FALSE(app.GetWait(kuv::WAIT_GAMEN));
    ASSERT_EQ(app.GetSpriteCtrl(), game);
    EXPECT_TRUE(app.IsZoom());
    const org::CSprite* sprite = game->GetSprite(0);
    EXPECT_EQ(sprite->GetX(), -400);
    EXPECT_EQ(sprite->GetY(), -300);
    EXPECT_EQ(GamePicture()->GetWidth(), 1600);
    EXPECT_EQ(PixelAt(*GamePicture(), 400 + 123, 300 + 45), zoomed);
    // The scene's slots are reloaded for the double size.
    EXPECT_EQ(app.GetSptCtrl()->GetGraphics().GetGraphic(0)->GetWidth(), 1600);

    // Opened again, the view starts where the game stands.
    app.OnCommand(kuv::APP_CMD_ZOOM_VIEW);
    view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetZoom(), 1);
    EXPECT_EQ(view->GetDrawImage()->GetX(), -400);
    Mouse(plat::MouseButton::Left, 100, 100);   // back to the normal size
    Mouse(plat::MouseButton::Right, 10, 10);
    EXPECT_FALSE(app.IsZoom());
    EXPECT_EQ(GamePicture()->GetWidth(), 800);
    EXPECT_EQ(PixelAt(*GamePicture(), 123, 45), sky);
    EXPECT_EQ(app.GetSptCtrl()->GetGraphics().GetGraphic(0)->GetWidth(), 800);
}

TEST_F(KuvAppZoomTest, AnEndWithoutAPictureChangesNeitherTheZoomNorThePicture)
{
    copyless = true;
    kuv::IGraphic* before = GamePicture();
    app.OnCommand(kuv::APP_CMD_ZOOM_VIEW);
    ASSERT_NE(View(), nullptr);
    Mouse(plat::MouseButton::Right, 10, 10);
    EXPECT_EQ(app.GetGamenCount(), 0);
    EXPECT_FALSE(app.IsZoom());
    EXPECT_EQ(GamePicture(), before);
    EXPECT_EQ(GamePicture()->GetWidth(), 800);
}

TEST_F(KuvAppZoomTest, WithoutAGamePictureOrAViewNothingOpensAndNothingIsLeft)
{
    const int32_t images = kuv::g_GrpCtrl.GetCount();
    makeViews = false;   // the view cannot be made: the scene's pictures go back
    app.OnCommand(kuv::APP_CMD_ZOOM_VIEW);
    EXPECT_EQ(app.GetGamenCount(), 0);
    EXPECT_FALSE(app.GetWait(kuv::WAIT_GAMEN));
    EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), images);

    makeViews = true;
    app.GetSpriteCtrl()->Delete(0);
    app.OnCommand(kuv::APP_CMD_ZOOM_VIEW);
    EXPECT_EQ(app.GetGamenCount(), 0);
}

}  // namespace
