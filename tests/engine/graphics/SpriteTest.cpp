// org::CSprite: holding pooled images, its own dirty rectangle, cells and clipped drawing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/FileCtrl.h"
#include "engine/graphics/Sprite.h"
#include "platform/HostPath.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/graphics/SpriteFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using imgtest::Marked;
using imgtest::PixelAt;
using imgtest::Px;
using spritetest::Clean;
using spritetest::DirtyAt;
using spritetest::DirtyOf;

// Targets are filled with this before a draw, so a pixel the sprite had to leave alone can be
// compared with it.
const Px kBackground{7, 7, 7, 255};

// Cells of a 16 x 12 image: "whole" takes the image size through -1.
const char kCells[] =
    "[CELL]\r\n"
    "face=2,3,4,5,30,40\r\n"
    "whole=0,0,-1,-1,1,1\r\n";

// A sprite gives back the image it holds when it dies. Targets and detached images have no such
// holder, so the tests return them with pool.Delete; otherwise the count check in TearDown fails.
class SpriteTest : public spritetest::PoolTest {};

TEST_F(SpriteTest, SettingTheHeldImageAgainKeepsIt)
{
    org::CSprite sprite(&pool);
    ASSERT_TRUE(sprite.CreateGraphic(4, 3));
    kuv::IGraphic* held = sprite.GetGraphic();
    ASSERT_NE(held, nullptr);

    // The pointer passed in is the one already held: releasing the old image before taking the new
    // one would leave the sprite with a freed image. The count of 1 and the readable width show
    // that this does not happen.
    EXPECT_TRUE(sprite.SetGraphic(held));
    EXPECT_EQ(sprite.GetGraphic(), held);
    EXPECT_EQ(pool.GetCount(), 1);
    EXPECT_EQ(held->GetWidth(), 4);   // still a live image (the sanitizer sees any use after free)

    // A different image replaces it, and the old one goes back to the pool.
    kuv::IGraphic* other = pool.New(2, 2);
    // The pool holds two images just before this call. The sprite takes over the new one and the 4
    // x 3 image goes back, so the count drops to 1.
    EXPECT_TRUE(sprite.SetGraphic(other));
    EXPECT_EQ(sprite.GetGraphic(), other);
    EXPECT_EQ(pool.GetCount(), 1);

    // Null lets go of it too; detaching hands it over without giving it back.
    ASSERT_TRUE(sprite.CreateGraphic(1, 1));
    EXPECT_EQ(pool.GetCount(), 1);
    kuv::IGraphic* detached = sprite.DetachGraphic();
    EXPECT_EQ(sprite.GetGraphic(), nullptr);
    EXPECT_EQ(pool.GetCount(), 1);
    // After the detach the sprite no longer gives the image back, so the test has to.
    pool.Delete(detached);
}

TEST_F(SpriteTest, OwnDirtyRectangleOfEachChange)
{
    struct Case {
        const char* title;
        bool visible;
        // Gets the pool as well, so that a case can make the replacement image itself.
        std::function<bool(org::CSprite&, kuv::CGrpCtrl&)> change;
        bool result;
        // One rectangle around everything the change touched. For "face" the old area (10, 20, 18,
        // 26) joins the new one, 4 x 5 at (30, 40), giving (10, 20, 34, 45). For "whole" the new
        // area is 16 x 12 at (1, 1), so the result is (1, 1, 18, 26).
        spritetest::Dirty expected;
    };
    // Every sprite starts at (10, 20), 8 x 6, holding a 16 x 12 image with kCells.
    const std::vector<Case> cases = {
        {"set image, visible", true, [](org::CSprite& s, kuv::CGrpCtrl& p) { return s.SetGraphic(p.New(2, 2)); },
         true, DirtyAt(10, 20, 18, 26)},
        {"set image, hidden", false, [](org::CSprite& s, kuv::CGrpCtrl& p) { return s.SetGraphic(p.New(2, 2)); },
         true, Clean()},
        {"same image, visible", true, [](org::CSprite& s, kuv::CGrpCtrl&) { return s.SetGraphic(s.GetGraphic()); },
         true, DirtyAt(10, 20, 18, 26)},
        {"cell, visible: old and new area", true, [](org::CSprite& s, kuv::CGrpCtrl&) { return s.SetCell("face"); },
         true, DirtyAt(10, 20, 34, 45)},
        {"cell -1 size, visible", true, [](org::CSprite& s, kuv::CGrpCtrl&) { return s.SetCell("whole"); }, true,
         DirtyAt(1, 1, 18, 26)},
        {"cell, hidden", false, [](org::CSprite& s, kuv::CGrpCtrl&) { return s.SetCell("face"); }, true, Clean()},
        {"no cell name", true, [](org::CSprite& s, kuv::CGrpCtrl&) { return s.SetCell(nullptr); }, false,
         Clean()},
        {"cell without image", true,
         [](org::CSprite& s, kuv::CGrpCtrl&) {
             // The cell table belongs to the image, so once the image is gone the name cannot be
             // found. The clean result also depends on the release itself marking nothing.
             s.ReleaseGraphic();
             return s.SetCell("face");
         },
         false, Clean()},
        {"release, visible", true,
         [](org::CSprite& s, kuv::CGrpCtrl&) {
             s.ReleaseGraphic();
             return s.GetGraphic() == nullptr;
         },
         true, Clean()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        org::CSprite sprite(&pool);
        kuv::IGraphic* image = pool.New(16, 12);
        ASSERT_TRUE(spritetest::GiveCells(image, kCells));
        sprite.SetGraphic(image);
        sprite.SetPos(10, 20);
        sprite.SetSize(8, 6);
        sprite.SetVisible(c.visible);
        // Has to come after the whole setup, so that the dirty state read below comes from the
        // change under test alone.
        sprite.ClearUpdate();

        EXPECT_EQ(c.change(sprite, pool), c.result);
        EXPECT_EQ(DirtyOf(sprite), c.expected);
    }
}

TEST_F(SpriteTest, CellSetsSourceSizeAndPosition)
{
    org::CSprite sprite(&pool);
    kuv::IGraphic* image = pool.New(16, 12);
    ASSERT_TRUE(spritetest::GiveCells(image, kCells));
    sprite.SetGraphic(image);

    ASSERT_TRUE(sprite.SetCell("face"));
    // A cell lists source x and y, width and height, then position x and y. "face" therefore reads
    // from (2, 3) and covers 4 x 5 at (30, 40), which ends at (34, 45).
    EXPECT_EQ(sprite.GetSourceX(), 2);
    EXPECT_EQ(sprite.GetSourceY(), 3);
    EXPECT_EQ(sprite.GetRect(), org::CRect(30, 40, 34, 45));

    ASSERT_TRUE(sprite.SetCell("whole"));
    // The -1 sizes become the image's 16 x 12, so from (1, 1) the right and bottom edges are 1 +
    // 16 = 17 and 1 + 12 = 13.
    EXPECT_EQ(sprite.GetRect(), org::CRect(1, 1, 17, 13));
    EXPECT_EQ(sprite.GetSourceX(), 0);
}

TEST_F(SpriteTest, RectangleSaturatesInsteadOfOverflowing)
{
    org::CSprite sprite(&pool);
    sprite.SetPos(0x7ffffff0, -0x7ffffff0);
    sprite.SetSize(0x100, -0x100);
    // The right edge would be 0x7ffffff0 + 0x100, past INT32_MAX, and the bottom -0x7ffffff0 -
    // 0x100, below INT32_MIN; both stop at the limit. The negative height is kept, so the bottom
    // lies above the top.
    EXPECT_EQ(sprite.GetRect(), org::CRect(0x7ffffff0, -0x7ffffff0, 0x7fffffff, INT32_MIN));
}

// Draws a sprite over a 6 x 4 target and compares every pixel with a per-pixel model: inside
// the sprite's rectangle and the clip, the target shows the sprite's source pixel
// (source + (x, y) - position); elsewhere the background stays.
TEST_F(SpriteTest, DrawClipsAndShiftsTheSourcePoint)
{
    struct Case {
        const char* title;
        POINT pos;
        int32_t width, height;
        POINT source;
        org::CRect clip;
        bool visible;
    };
    const std::vector<Case> cases = {
        {"whole sprite inside", {1, 1}, 3, 2, {0, 0}, {0, 0, 6, 4}, true},
        {"left and top outside the target", {-2, -1}, 5, 4, {1, 1}, {0, 0, 6, 4}, true},
        {"clip cuts the left and top", {0, 0}, 6, 4, {2, 1}, {2, 1, 5, 3}, true},
        {"clip inside, sprite running past the target", {3, 2}, 8, 8, {0, 0}, {0, 0, 6, 4}, true},
        {"clip apart from the sprite", {0, 0}, 2, 2, {0, 0}, {3, 3, 6, 4}, true},
        {"clip touching the sprite's edge", {0, 0}, 2, 2, {0, 0}, {2, 0, 6, 4}, true},
        {"hidden", {0, 0}, 6, 4, {0, 0}, {0, 0, 6, 4}, false},
        {"size -1 x -1", {2, 2}, -1, -1, {0, 0}, {0, 0, 6, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        kuv::IGraphic* target = Solid(6, 4, kBackground);
        org::CSprite sprite(&pool);
        kuv::IGraphic* image = pool.New(8, 8);
        // Pixel values are made from their own coordinates, so a wrongly shifted source point
        // shows up in the comparison.
        imgtest::Paint(*image, [](int32_t x, int32_t y) { return Marked(x, y); });
        sprite.SetGraphic(image);
        sprite.SetPos(c.pos.x, c.pos.y);
        sprite.SetSize(c.width, c.height);
        sprite.SetSource(c.source.x, c.source.y);
        sprite.SetVisible(c.visible);

        // Drawing nothing still counts as success: the hidden sprite, the clips that miss it and
        // the negative size all return true.
        EXPECT_TRUE(sprite.Draw(target, &c.clip));
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 6; ++x) {
                // Right and bottom edges are exclusive. With size -1 at x = 2 this asks for x >= 2
                // and x < 1, which no pixel meets, so the whole target must stay background.
                const bool inSprite = c.visible && x >= c.pos.x && x < c.pos.x + c.width && y >= c.pos.y &&
                                      y < c.pos.y + c.height;
                const bool inClip = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                // With the sprite at (-2, -1) and source (1, 1), target pixel (0, 0) shows source
                // (3, 2): the part cut off at the left and top moves the source point along.
                const Px expected = inSprite && inClip
                                        ? Marked(c.source.x + x - c.pos.x, c.source.y + y - c.pos.y)
                                        : kBackground;
                EXPECT_EQ(PixelAt(*target, x, y), expected) << "at " << x << "," << y;
            }
        }
        pool.Delete(target);
    }
}

TEST_F(SpriteTest, DrawBlendsOrCopiesAndRefusesMissingArguments)
{
    kuv::IGraphic* target = Solid(2, 1, Px{0, 0, 0, 255});
    org::CSprite sprite(&pool);
    sprite.SetGraphic(Solid(2, 1, Px{200, 100, 40, 128}));
    sprite.SetSize(2, 1);
    sprite.SetVisible(true);
    // The two clips split the target into one pixel each, so the blended result does not affect
    // the pixel used for the copy.
    const org::CRect left(0, 0, 1, 1);
    const org::CRect right(1, 0, 2, 1);

    // Blend (the default): d + ((s - d) x 128 >> 8), the target's alpha kept.
    EXPECT_TRUE(sprite.Draw(target, &left));
    // On black, red becomes 200 x 128 >> 8 = 100, and green and blue 50 and 20 in the same way.
    EXPECT_EQ(PixelAt(*target, 0, 0), (Px{100, 50, 20, 255}));
    // Copy: all four bytes.
    sprite.SetBlend(false);
    EXPECT_TRUE(sprite.Draw(target, &right));
    EXPECT_EQ(PixelAt(*target, 1, 0), (Px{200, 100, 40, 128}));

    EXPECT_FALSE(sprite.Draw(nullptr, &left));
    EXPECT_FALSE(sprite.Draw(target, nullptr));
    // A visible sprite without an image has nothing the target could draw.
    org::CSprite empty(&pool);
    // The size makes the sprite overlap the clip, so the refusal below comes from the missing
    // image and not from an empty area.
    empty.SetSize(1, 1);
    empty.SetVisible(true);
    EXPECT_FALSE(empty.Draw(target, &left));
    pool.Delete(target);
}

TEST_F(SpriteTest, FailedLoadOrCreateKeepsTheHeldImage)
{
    testsupport::LogCapture log;
    imgtest::MessageCapture messages;
    org::CSprite sprite(&pool);
    ASSERT_TRUE(sprite.CreateGraphic(3, 3));
    kuv::IGraphic* held = sprite.GetGraphic();

    EXPECT_FALSE(sprite.Load("no such picture.png"));   // the pool has no decoder either
    EXPECT_FALSE(sprite.Load(nullptr));
    EXPECT_FALSE(sprite.CreateGraphic(-1, 5));
    EXPECT_EQ(sprite.GetGraphic(), held);
    // Still 1: the failed calls neither released the held image nor left a new one behind in the
    // pool.
    EXPECT_EQ(pool.GetCount(), 1);
    EXPECT_TRUE(log.Has("CGrpCtrl::New( no such picture.png )"));
}

TEST_F(SpriteTest, LoadTakesTheImageAndItsCellsFromThePool)
{
    testsupport::TempDir dir;
    // Declared after the directory object, so it is destroyed first, while the directory object
    // still exists.
    testsupport::ScopedCurrentDir inDir(dir.HostPath());
    kuv::CFileCtrl::ResetForTesting();
    dir.WriteHostFile("pic.png", imgtest::MakePng(16, 12, [](int32_t x, int32_t y) { return Marked(x, y); }));
    // Load is given the picture's name only; the cells come from this text file with the same base
    // name, which is why SetCell("face") can succeed later.
    dir.WriteHostFile("pic.txt", kCells);
    std::string library;
    ASSERT_TRUE(plat::ToLogicalPath(KUV_GRAPHIC_LIB_PATH, library));
    // Must come before Load, because the pool cannot decode a picture until it is initialized.
    ASSERT_TRUE(pool.Initialize(library.c_str()));

    {
        // The inner scope ends the sprite, and so returns its image, before the file control is
        // reset at the end.
        org::CSprite sprite(&pool);
        ASSERT_TRUE(sprite.Load("pic.png"));
        ASSERT_NE(sprite.GetGraphic(), nullptr);
        EXPECT_EQ(sprite.GetGraphic()->GetWidth(), 16);
        ASSERT_TRUE(sprite.SetCell("face"));
        EXPECT_EQ(sprite.GetRect(), org::CRect(30, 40, 34, 45));

        // Drawn through the cell: target pixel (30, 40) shows source (2, 3).
        kuv::IGraphic* target = Solid(40, 50, kBackground);
        sprite.SetVisible(true);
        const org::CRect all(0, 0, 40, 50);
        EXPECT_TRUE(sprite.Draw(target, &all));
        EXPECT_EQ(PixelAt(*target, 30, 40), Marked(2, 3));
        // The cell's last pixel: source (2 + 33 - 30, 3 + 44 - 40) = (5, 7). Column 34 is the
        // exclusive right edge, so the next pixel is background again.
        EXPECT_EQ(PixelAt(*target, 33, 44), Marked(5, 7));
        EXPECT_EQ(PixelAt(*target, 34, 44), kBackground);
        pool.Delete(target);
    }
    kuv::CFileCtrl::ResetForTesting();
}

}  // namespace
