// The first-generation sprite controller: what each operation reports as dirty, replacing and
// holding sprites and images, and composing the canvas in index order.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/SpriteCtrl.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/graphics/SpriteFixtures.h"

namespace {

using imgtest::PixelAt;
using imgtest::Px;
using kuv::CSpriteCtrl;
using kuv::IGraphic;
using spritetest::Clean;
using spritetest::DirtyAt;
using spritetest::DirtyOf;

const Px kBlack{0, 0, 0, 255};
const Px kRed{0, 0, 255, 255};
const Px kGreen{0, 255, 0, 255};
const Px kBlue{255, 0, 0, 255};
const Px kWhite{255, 255, 255, 255};

class SpriteCtrlTest : public spritetest::PoolTest {
protected:
    // Sprite 0: visible at (10, 20), 30 x 40, of a 64 x 48 image. Sprite 1: hidden at (100, 100),
    // 10 x 10. Sprite 2: visible at (500, 500), 0 x 0. Dirty state cleared.
    void Build(CSpriteCtrl& ctrl)
    {
        ASSERT_TRUE(ctrl.CreateSprite(0, 64, 48));
        ctrl.SetPos(0, 10, 20);
        ctrl.SetSize(0, 30, 40);
        ctrl.Show(0, true);
        ASSERT_TRUE(ctrl.CreateSprite(1, 10, 10));
        ctrl.SetPos(1, 100, 100);
        ctrl.SetSize(1, 10, 10);
        ASSERT_TRUE(ctrl.CreateSprite(2, 4, 4));
        ctrl.SetPos(2, 500, 500);
        ctrl.Show(2, true);
        ctrl.CollectUpdates();
        ctrl.ClearUpdate();
        for (int32_t i = 0; i < ctrl.GetCount(); ++i) ctrl.GetSprite(i)->ClearUpdate();
    }
};

TEST_F(SpriteCtrlTest, DirtyRectangleOfEachOperation)
{
    struct Case {
        const char* title;
        std::function<void(CSpriteCtrl&, kuv::CGrpCtrl&)> op;
        spritetest::Dirty expected;
    };
    const std::vector<Case> cases = {
        {"move a visible sprite: old and new area", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.SetPos(0, 50, 60); },
         DirtyAt(10, 20, 80, 100)},
        {"move a hidden sprite", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.SetPos(1, 0, 0); }, Clean()},
        {"resize a visible sprite", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.SetSize(0, 5, 5); },
         DirtyAt(10, 20, 40, 60)},
        {"resize to the image size", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.SetSize(0, -1, -1); },
         DirtyAt(10, 20, 74, 68)},
        {"resize a hidden sprite", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.SetSize(1, 50, 50); }, Clean()},
        {"resize to nothing: only the old area", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.SetSize(0, -5, -5); },
         DirtyAt(10, 20, 40, 60)},
        {"move a visible 0 x 0 sprite", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.SetPos(2, 0, 0); }, Clean()},
        {"blend flag", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.SetBlend(0, false); }, Clean()},
        {"show a shown sprite", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.Show(0, true); }, Clean()},
        {"hide a hidden sprite", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.Show(1, false); }, Clean()},
        {"hide a shown sprite", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.Show(0, false); }, DirtyAt(10, 20, 40, 60)},
        {"show a hidden sprite", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.Show(1, true); },
         DirtyAt(100, 100, 110, 110)},
        {"show all", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.ShowAll(true); }, DirtyAt(100, 100, 110, 110)},
        {"hide all", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.ShowAll(false); }, DirtyAt(10, 20, 40, 60)},
        {"delete a visible sprite", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.Delete(0); }, DirtyAt(10, 20, 40, 60)},
        {"delete a hidden sprite", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.Delete(1); }, Clean()},
        {"delete all", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { c.DeleteAll(); }, DirtyAt(10, 20, 40, 60)},
        {"new image for a visible sprite",
         [](CSpriteCtrl& c, kuv::CGrpCtrl& p) { EXPECT_TRUE(c.SetGraphic(0, p.New(2, 2))); },
         DirtyAt(10, 20, 40, 60)},
        {"replace a visible sprite (the new one is hidden)",
         [](CSpriteCtrl& c, kuv::CGrpCtrl& p) { EXPECT_TRUE(c.SetSprite(0, p.New(2, 2))); },
         DirtyAt(10, 20, 40, 60)},
        {"replace a hidden sprite", [](CSpriteCtrl& c, kuv::CGrpCtrl&) { EXPECT_TRUE(c.CreateSprite(1, 3, 3)); },
         Clean()},
        {"operations on bad indices",
         [](CSpriteCtrl& c, kuv::CGrpCtrl&) {
             c.SetPos(-1, 0, 0);
             c.SetPos(7, 0, 0);
             c.SetSize(3, 1, 1);
             c.Show(9, true);
             c.Delete(-4);
             EXPECT_FALSE(c.SetCell(8, "x"));
         },
         Clean()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CSpriteCtrl ctrl(&pool);
        Build(ctrl);
        if (HasFatalFailure()) return;
        c.op(ctrl, pool);
        EXPECT_EQ(DirtyOf(ctrl), c.expected);
    }
}

TEST_F(SpriteCtrlTest, CollectUpdatesPassesOnChangesMadeOnTheSprite)
{
    CSpriteCtrl ctrl(&pool);
    Build(ctrl);
    IGraphic* image = ctrl.GetGraphic(0);
    ASSERT_TRUE(spritetest::GiveCells(image, "[CELL]\r\nbox=0,0,8,8,200,200\r\n"));

    // Directly on the sprite: the sprite records old and new area, the controller nothing yet.
    ASSERT_TRUE(ctrl.GetSprite(0)->SetCell("box"));
    EXPECT_EQ(DirtyOf(ctrl), Clean());
    EXPECT_EQ(DirtyOf(*ctrl.GetSprite(0)), DirtyAt(10, 20, 208, 208));

    ctrl.CollectUpdates();
    EXPECT_EQ(DirtyOf(ctrl), DirtyAt(10, 20, 208, 208));
    EXPECT_EQ(DirtyOf(*ctrl.GetSprite(0)), Clean());

    // Through the controller the controller is told at once.
    ctrl.ClearUpdate();
    ASSERT_TRUE(ctrl.SetCell(0, "box"));
    EXPECT_EQ(DirtyOf(ctrl), DirtyAt(200, 200, 208, 208));

    // A sprite deleted before the collection still reports what it had pending.
    ctrl.ClearUpdate();
    ctrl.GetSprite(0)->SetCell("box");   // same place: pending {200, 200, 208, 208}
    ctrl.GetSprite(0)->SetPos(0, 0);     // plain setter, reports nothing
    ctrl.Delete(0);
    EXPECT_EQ(DirtyOf(ctrl), DirtyAt(0, 0, 208, 208));
}

TEST_F(SpriteCtrlTest, ReplacingSpritesAndGrowingTheArray)
{
    testsupport::LogCapture log;
    imgtest::MessageCapture messages;
    CSpriteCtrl ctrl(&pool);

    ASSERT_TRUE(ctrl.CreateSprite(3, 5, 6));
    EXPECT_EQ(ctrl.GetCount(), 4);   // exactly index + 1
    const org::CSprite* sprite = ctrl.GetSprite(3);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->IsVisible());
    EXPECT_TRUE(sprite->IsBlend());
    EXPECT_EQ(sprite->GetRect(), org::CRect(0, 0, 0, 0));
    EXPECT_EQ(ctrl.GetGraphic(3)->GetWidth(), 5);
    EXPECT_EQ(ctrl.GetSprite(1), nullptr);
    EXPECT_EQ(ctrl.GetGraphic(1), nullptr);

    // Failures leave the slot as it was.
    EXPECT_FALSE(ctrl.LoadSprite(3, "missing.png"));
    EXPECT_FALSE(ctrl.LoadSprite(3, nullptr));
    EXPECT_FALSE(ctrl.CreateSprite(3, -2, 4));
    EXPECT_EQ(ctrl.GetSprite(3), sprite);
    EXPECT_FALSE(ctrl.CreateSprite(-1, 1, 1));
    EXPECT_FALSE(ctrl.SetSprite(CSpriteCtrl::kMaxIndex + 1, nullptr));
    EXPECT_FALSE(ctrl.SetGraphic(-1, nullptr));
    EXPECT_EQ(ctrl.GetCount(), 4);
    EXPECT_EQ(pool.GetCount(), 1);

    // SetGraphic on an empty slot makes a hidden sprite there.
    ASSERT_TRUE(ctrl.SetGraphic(1, pool.New(2, 2)));
    ASSERT_NE(ctrl.GetSprite(1), nullptr);
    EXPECT_FALSE(ctrl.GetSprite(1)->IsVisible());
    EXPECT_EQ(pool.GetCount(), 2);

    // The size -1 takes the image's size only when there is an image.
    ASSERT_TRUE(ctrl.SetSprite(5, nullptr));
    ctrl.SetSize(5, -1, -1);
    EXPECT_EQ(ctrl.GetSprite(5)->GetWidth(), -1);
    ctrl.SetSize(3, -1, -1);
    EXPECT_EQ(ctrl.GetSprite(3)->GetRect(), org::CRect(0, 0, 5, 6));

    ctrl.Delete(3);
    EXPECT_EQ(ctrl.GetSprite(3), nullptr);
    EXPECT_EQ(pool.GetCount(), 1);
    ctrl.DeleteAll();
    EXPECT_EQ(ctrl.GetCount(), 0);
    EXPECT_EQ(pool.GetCount(), 0);
}

TEST_F(SpriteCtrlTest, AnImageIsHeldOnceWhateverTheCaller)
{
    CSpriteCtrl ctrl(&pool);
    ASSERT_TRUE(ctrl.CreateSprite(0, 4, 4));
    IGraphic* image = ctrl.GetGraphic(0);

    // The same image again, through either entry point: kept, not given back.
    ASSERT_TRUE(ctrl.SetGraphic(0, image));
    EXPECT_EQ(ctrl.GetGraphic(0), image);
    ASSERT_TRUE(ctrl.SetSprite(0, image));   // the old sprite goes, its image stays
    EXPECT_EQ(ctrl.GetGraphic(0), image);
    EXPECT_EQ(pool.GetCount(), 1);
    EXPECT_EQ(image->GetWidth(), 4);

    // Given to another index, it moves there; the first sprite holds none.
    ASSERT_TRUE(ctrl.SetGraphic(2, image));
    EXPECT_EQ(ctrl.GetGraphic(2), image);
    EXPECT_EQ(ctrl.GetGraphic(0), nullptr);
    ASSERT_TRUE(ctrl.SetSprite(1, image));
    EXPECT_EQ(ctrl.GetGraphic(1), image);
    EXPECT_EQ(ctrl.GetGraphic(2), nullptr);
    EXPECT_EQ(pool.GetCount(), 1);
    ctrl.Clear();
    EXPECT_EQ(pool.GetCount(), 0);
}

TEST_F(SpriteCtrlTest, RenderDrawsInIndexOrderOnlyWhereDirty)
{
    CSpriteCtrl ctrl(&pool);
    ASSERT_TRUE(ctrl.CreateCanvas(4, 1));
    IGraphic* canvas = ctrl.GetCanvas();
    ASSERT_TRUE(ctrl.SetSprite(0, Solid(4, 1, kRed)));
    ASSERT_TRUE(ctrl.SetSprite(1, Solid(2, 1, kGreen)));
    ASSERT_TRUE(ctrl.SetSprite(2, Solid(4, 1, kBlue)));
    for (int32_t i = 0; i < 3; ++i) ctrl.SetSize(i, -1, -1);
    ctrl.SetPos(1, 1, 0);
    ctrl.Show(0, true);
    ctrl.Show(1, true);   // sprite 2 stays hidden

    EXPECT_EQ(ctrl.Render(), canvas);
    EXPECT_EQ(imgtest::Pixels(*canvas), (std::vector<Px>{kRed, kGreen, kGreen, kRed}));
    EXPECT_EQ(DirtyOf(ctrl), Clean());

    // Nothing dirty: the canvas is returned untouched.
    imgtest::SetPixel(*canvas, 0, 0, kWhite);
    EXPECT_EQ(ctrl.Render(), canvas);
    EXPECT_EQ(PixelAt(*canvas, 0, 0), kWhite);

    // Moving sprite 1 repaints {1, 0, 4, 1} only; pixel 0 keeps the white put there.
    ctrl.SetPos(1, 2, 0);
    EXPECT_EQ(DirtyOf(ctrl), DirtyAt(1, 0, 4, 1));
    ctrl.Render();
    EXPECT_EQ(imgtest::Pixels(*canvas), (std::vector<Px>{kWhite, kRed, kGreen, kGreen}));

    // DrawAll without a clip covers the whole target; the top sprite wins.
    ctrl.Show(2, true);
    IGraphic* other = Solid(4, 1, kBlack);
    ctrl.DrawAll(nullptr, other);
    EXPECT_EQ(imgtest::Pixels(*other), (std::vector<Px>(4, kBlue)));
    pool.Delete(other);
}

TEST_F(SpriteCtrlTest, SpriteWithoutSizeDrawsNothing)
{
    CSpriteCtrl ctrl(&pool);
    ASSERT_TRUE(ctrl.CreateCanvas(2, 2));
    ASSERT_TRUE(ctrl.SetSprite(0, nullptr));
    ctrl.SetSize(0, -1, -1);   // no image: stored as -1 x -1
    ctrl.Show(0, true);
    EXPECT_EQ(DirtyOf(ctrl), Clean());   // a rectangle without area is not dirty
    ctrl.AddUpdateRect(nullptr);
    ctrl.Render();
    EXPECT_EQ(imgtest::Pixels(*ctrl.GetCanvas()), (std::vector<Px>(4, kBlack)));
}

TEST_F(SpriteCtrlTest, CanvasLifecycle)
{
    CSpriteCtrl ctrl(&pool);
    EXPECT_EQ(ctrl.Render(), nullptr);   // no canvas yet
    ASSERT_TRUE(ctrl.CreateCanvas(8, 6));
    ASSERT_TRUE(ctrl.CreateSprite(0, 2, 2));
    EXPECT_EQ(pool.GetCount(), 2);

    // A bad size clears everything first and leaves no canvas.
    EXPECT_FALSE(ctrl.CreateCanvas(-1, 6));
    EXPECT_EQ(ctrl.GetCanvas(), nullptr);
    EXPECT_EQ(ctrl.GetCount(), 0);
    EXPECT_EQ(pool.GetCount(), 0);

    ASSERT_TRUE(ctrl.CreateCanvas(1, 1));
    ASSERT_TRUE(ctrl.CreateSprite(4, 1, 1));
    EXPECT_EQ(pool.GetCount(), 2);
    // The destructor gives everything back (checked when the test ends).
}

}  // namespace
