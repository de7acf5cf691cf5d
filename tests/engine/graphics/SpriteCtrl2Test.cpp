// The second-generation sprite controller: table growth, what each operation reports as dirty,
// holding images, and drawing entries in order with their own opacity.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/SpriteCtrl2.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/graphics/SpriteFixtures.h"

namespace {

using imgtest::PixelAt;
using imgtest::Px;
using kuv::IGraphic;
using kuv::SPRITE_ENTRY;
using spritetest::Clean;
using spritetest::DirtyAt;
using spritetest::DirtyOf;

// Channels are in the order blue, green, red, alpha, which is why red has its 255 in third place.
const Px kBlack{0, 0, 0, 255};
const Px kRed{0, 0, 255, 255};
const Px kGreen{0, 255, 0, 255};
const Px kWhite{255, 255, 255, 255};

// Takes the destination first, although the structure begins with the source point; the defaults
// give a visible, opaque entry cut from the image's corner.
SPRITE_ENTRY Entry(int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t graphic, uint8_t visible = 1,
                   uint8_t alpha = 255, int32_t sx = 0, int32_t sy = 0)
{
    return SPRITE_ENTRY{sx, sy, width, height, dx, dy, graphic, visible, alpha};
}

// The image's blend of one channel: d + ((s - d) x a >> 8), the shift rounding toward minus
// infinity.
uint8_t BlendChannel(uint8_t d, uint8_t s, int a)
{
    // Integer division drops toward zero, so a negative product needs the added 255 to round down.
    // For d = 10, s = 0 and a = 253 the product is -2530: the step is -10 and the result 0, where
    // plain division would give -9 and 1.
    const int product = (int(s) - int(d)) * a;
    const int shifted = product >= 0 ? product / 256 : -((-product + 255) / 256);
    return uint8_t(d + shifted);
}
Px BlendPx(Px d, Px s, int a)
{
    // The target keeps its own alpha; only the colours are blended.
    return Px{BlendChannel(d.b, s.b, a), BlendChannel(d.g, s.g, a), BlendChannel(d.r, s.r, a), d.a};
}

class SpriteCtrl2Test : public spritetest::PoolTest {
protected:
    // Image 0: 32 x 32; image 1: 16 x 16. Entry 0 at (5, 5) 10 x 10 of image 0, visible; entry 1 at
    // (50, 50) 4 x 4 of image 1, hidden; entry 2 at (100, 0) 8 x 8 of image 0, visible. Clean.
    void Build(ver2::CSpriteCtrl& ctrl)
    {
        // A failed assertion leaves only Build, not the test that called it, so callers must check
        // HasFatalFailure afterwards.
        ASSERT_TRUE(ctrl.CreateGraphic(0, 32, 32));
        ASSERT_TRUE(ctrl.CreateGraphic(1, 16, 16));
        ctrl.SetEntry(0, Entry(5, 5, 10, 10, 0), false);
        ctrl.SetEntry(1, Entry(50, 50, 4, 4, 1, 0), false);
        ctrl.SetEntry(2, Entry(100, 0, 8, 8, 0), false);
        // Drops what the setup itself reported, so the dirty area seen later comes from the tested
        // operation alone.
        ctrl.ClearUpdate();
    }
};

TEST_F(SpriteCtrl2Test, TablesGrowInBlocksOfEight)
{
    struct Case {
        int32_t index;
        int32_t size;
    };
    // The sizes follow ((index + 1) / 8 + 1) x 8 in whole numbers: index 6 gives 8, but 7 already
    // gives 16, so there is room beyond the highest index used. The two refused indices leave the
    // tables at size 0.
    const Case cases[] = {{0, 8}, {6, 8}, {7, 16}, {8, 16}, {14, 16}, {15, 24}, {16, 24},
                          {-1, 0}, {ver2::CSpriteCtrl::kMaxIndex + 1, 0}};
    for (const Case& c : cases) {
        // A fresh controller per row, since a table that had already grown would hide the size the
        // index asks for.
        ver2::CSpriteCtrl ctrl(&pool);
        ctrl.SetGraphic(c.index, nullptr);
        ctrl.SetEntry(c.index, Entry(0, 0, 1, 1, 0), false);
        EXPECT_EQ(ctrl.GetGraphicTableSize(), c.size) << c.index;
        EXPECT_EQ(ctrl.GetEntryTableSize(), c.size) << c.index;
    }
    // A smaller index later does not shrink the table.
    ver2::CSpriteCtrl ctrl(&pool);
    ctrl.SetEntry(7, Entry(0, 0, 1, 1, 0), false);
    ctrl.SetEntry(3, Entry(0, 0, 1, 1, 0), false);
    EXPECT_EQ(ctrl.GetEntryTableSize(), 16);
    EXPECT_NE(ctrl.GetEntry(7), nullptr);
    // Index 7 made 16 slots, so 16 is the first number outside the table.
    EXPECT_EQ(ctrl.GetEntry(16), nullptr);
}

TEST_F(SpriteCtrl2Test, DirtyRectangleOfEachOperation)
{
    using Ctrl = ver2::CSpriteCtrl;
    struct Case {
        const char* title;
        std::function<void(Ctrl&, kuv::CGrpCtrl&)> op;
        spritetest::Dirty expected;
    };
    // Rectangles are left, top, right, bottom with the last two exclusive. Moving entry 0 joins
    // {5, 5, 15, 15} and {20, 20, 30, 30} into {5, 5, 30, 30}. Deleting all entries and changing
    // an image count hidden entries as well: that is why the bottom is 54 when everything goes,
    // and why releasing image 1 reports the area of hidden entry 1.
    const std::vector<Case> cases = {
        {"move an entry with redraw", [](Ctrl& c, kuv::CGrpCtrl&) { c.SetEntry(0, Entry(20, 20, 10, 10, 0), true); },
         DirtyAt(5, 5, 30, 30)},
        {"move an entry without redraw",
         [](Ctrl& c, kuv::CGrpCtrl&) { c.SetEntry(0, Entry(20, 20, 10, 10, 0), false); }, Clean()},
        {"new entry with redraw", [](Ctrl& c, kuv::CGrpCtrl&) { c.SetEntry(5, Entry(1, 2, 3, 4, 0), true); },
         DirtyAt(1, 2, 4, 6)},
        {"entry without area", [](Ctrl& c, kuv::CGrpCtrl&) { c.SetEntry(3, Entry(60, 60, 0, 9, 0), true); },
         Clean()},
        {"negative entry index", [](Ctrl& c, kuv::CGrpCtrl&) { c.SetEntry(-1, Entry(1, 2, 3, 4, 0), true); },
         Clean()},
        {"show an entry", [](Ctrl& c, kuv::CGrpCtrl&) { EXPECT_TRUE(c.SetEntryVisible(1, true)); },
         DirtyAt(50, 50, 54, 54)},
        {"show a missing entry", [](Ctrl& c, kuv::CGrpCtrl&) { EXPECT_FALSE(c.SetEntryVisible(9, true)); }, Clean()},
        {"delete an entry", [](Ctrl& c, kuv::CGrpCtrl&) { c.DeleteEntry(2); }, DirtyAt(100, 0, 108, 8)},
        {"delete outside the table", [](Ctrl& c, kuv::CGrpCtrl&) { c.DeleteEntry(40); }, Clean()},
        {"delete all entries", [](Ctrl& c, kuv::CGrpCtrl&) { c.DeleteAllEntries(); }, DirtyAt(5, 0, 108, 54)},
        {"release an image: its entries", [](Ctrl& c, kuv::CGrpCtrl&) { c.ReleaseGraphic(0); },
         DirtyAt(5, 0, 108, 15)},
        {"release an image used by a hidden entry", [](Ctrl& c, kuv::CGrpCtrl&) { c.ReleaseGraphic(1); },
         DirtyAt(50, 50, 54, 54)},
        {"release all images", [](Ctrl& c, kuv::CGrpCtrl&) { c.ReleaseAllGraphics(); }, DirtyAt(5, 0, 108, 54)},
        {"new image", [](Ctrl& c, kuv::CGrpCtrl& p) { c.SetGraphic(1, p.New(2, 2)); }, DirtyAt(50, 50, 54, 54)},
        {"same image again", [](Ctrl& c, kuv::CGrpCtrl&) { c.SetGraphic(0, c.GetGraphic(0)); },
         DirtyAt(5, 0, 108, 15)},
        {"detach an image",
         [](Ctrl& c, kuv::CGrpCtrl& p) {
             IGraphic* taken = c.DetachGraphic(0);
             EXPECT_NE(taken, nullptr);
             // Detaching hands the image to the caller, so the controller will no longer give it
             // back.
             p.Delete(taken);
         },
         DirtyAt(5, 0, 108, 15)},
        {"image number nobody uses", [](Ctrl& c, kuv::CGrpCtrl&) { c.InvalidateGraphic(7); }, Clean()},
        {"negative image number", [](Ctrl& c, kuv::CGrpCtrl& p) {
             IGraphic* image = p.New(1, 1);
             c.SetGraphic(-1, image);   // refused: the image stays the caller's
             p.Delete(image);
         },
         Clean()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ver2::CSpriteCtrl ctrl(&pool);
        Build(ctrl);
        // Without a complete setup the remaining rows would only report misleading rectangles.
        if (HasFatalFailure()) return;
        c.op(ctrl, pool);
        EXPECT_EQ(DirtyOf(ctrl), c.expected);
    }
}

TEST_F(SpriteCtrl2Test, EachImageIsHeldOnce)
{
    // Keeps the output of the failing load further down inside the test.
    testsupport::LogCapture log;
    imgtest::MessageCapture messages;
    ver2::CSpriteCtrl ctrl(&pool);
    ASSERT_TRUE(ctrl.CreateGraphic(0, 4, 4));
    // The raw pointer is kept to follow one image through all slots; reading its width later shows
    // that it is still alive.
    IGraphic* image = ctrl.GetGraphic(0);

    ctrl.SetGraphic(0, image);   // set again: kept
    EXPECT_EQ(ctrl.GetGraphic(0), image);
    EXPECT_EQ(pool.GetCount(), 1);
    EXPECT_EQ(image->GetWidth(), 4);

    ctrl.SetGraphic(3, image);   // under another number: moves there
    EXPECT_EQ(ctrl.GetGraphic(3), image);
    // The old slot must be emptied by the move, or both slots would give the same image back.
    EXPECT_EQ(ctrl.GetGraphic(0), nullptr);
    ctrl.ReleaseGraphic(0);      // an empty slot: nothing goes back
    EXPECT_EQ(pool.GetCount(), 1);

    // A detached image is the caller's: releasing the slot or clearing does not touch it.
    EXPECT_EQ(ctrl.DetachGraphic(3), image);
    ctrl.ReleaseGraphic(3);
    ctrl.Clear();
    EXPECT_EQ(pool.GetCount(), 1);
    EXPECT_EQ(image->GetWidth(), 4);
    pool.Delete(image);

    // Failed loads and refused numbers change nothing.
    EXPECT_FALSE(ctrl.LoadGraphic(0, "missing.png"));
    EXPECT_FALSE(ctrl.CreateGraphic(-1, 2, 2));
    EXPECT_FALSE(ctrl.CreateGraphic(0, -2, 2));
    EXPECT_EQ(ctrl.DetachGraphic(-1), nullptr);
    EXPECT_EQ(ctrl.GetGraphic(0), nullptr);
    // The refused creations must not leave an image in the pool that no slot holds.
    EXPECT_EQ(pool.GetCount(), 0);

    ASSERT_TRUE(ctrl.CreateGraphic(2, 1, 1));
    ASSERT_TRUE(ctrl.CreateGraphic(2, 2, 2));   // the first one goes back
    EXPECT_EQ(pool.GetCount(), 1);
    // The destructor gives the rest back.
}

TEST_F(SpriteCtrl2Test, EntryFromACell)
{
    ver2::CSpriteCtrl ctrl(&pool);
    ASSERT_TRUE(ctrl.CreateGraphic(0, 16, 16));
    ASSERT_TRUE(spritetest::GiveCells(ctrl.GetGraphic(0), "[CELL]\r\nbtn=1,2,3,4,5,6\r\n"));
    ASSERT_TRUE(ctrl.CreateGraphic(1, 16, 16));   // no cell table

    // The arguments are entry 4, image 0, visible, opacity 200, the cell name and redraw.
    ASSERT_TRUE(ctrl.SetEntryCell(4, 0, 1, 200, "btn", true));
    const SPRITE_ENTRY* entry = ctrl.GetEntry(4);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ((std::vector<int32_t>{entry->sx, entry->sy, entry->width, entry->height, entry->dx, entry->dy,
                                    entry->graphic, entry->visible, entry->alpha}),
              (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 0, 1, 200}));
    // The cell's destination (5, 6) with its size 3 x 4 ends at (8, 10).
    EXPECT_EQ(DirtyOf(ctrl), DirtyAt(5, 6, 8, 10));

    ctrl.ClearUpdate();
    EXPECT_FALSE(ctrl.SetEntryCell(5, 1, 1, 255, "btn", true));    // image without cells
    EXPECT_FALSE(ctrl.SetEntryCell(5, 3, 1, 255, "btn", true));    // empty slot
    EXPECT_FALSE(ctrl.SetEntryCell(5, 99, 1, 255, "btn", true));   // outside the table
    EXPECT_FALSE(ctrl.SetEntryCell(-1, 0, 1, 255, "btn", true));
    EXPECT_FALSE(ctrl.SetEntryCell(5, 0, 1, 255, nullptr, true));
    // The table already has 8 slots because of entry 4, so null here means an unused slot inside
    // it: none of the refused calls filled entry 5.
    EXPECT_EQ(ctrl.GetEntry(5), nullptr);
    EXPECT_EQ(DirtyOf(ctrl), Clean());
}

TEST_F(SpriteCtrl2Test, EntryAlphaCombinesWithTheImageOpacity)
{
    struct Case {
        uint8_t pixelAlpha;
        uint8_t opacity;
        uint8_t entryAlpha;
        uint8_t expected;   // each colour channel of white drawn over black
    };
    // Three steps each lose a little through >> 8: image opacity times entry alpha, pixel alpha
    // times that, colour times that. Fully opaque white therefore ends at (255 x 253) >> 8 = 252
    // and not at 255. With entry alpha 1 the first step already gives (255 x 1) >> 8 = 0.
    const Case cases[] = {
        {255, 255, 255, 252},   // opacity (255 x 255) >> 8 = 254, pixel weight 253
        {255, 255, 128, 125},   // opacity 127, weight 126
        {255, 128, 255, 125},
        {128, 255, 255, 126},   // weight (128 x 254) >> 8 = 127
        {255, 255, 0, 0},       // not drawn
        {255, 0, 255, 0},       // not drawn
        {255, 255, 1, 0},       // combined opacity 0: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.pixelAlpha) << "/" << int(c.opacity) << "/" << int(c.entryAlpha));
        ver2::CSpriteCtrl ctrl(&pool);
        // The controller takes over this image, while the target below stays with the test and is
        // deleted at the end of each round.
        ctrl.SetGraphic(0, Solid(2, 2, Px{255, 255, 255, c.pixelAlpha}));
        ctrl.GetGraphic(0)->SetAlpha(c.opacity);
        ctrl.SetEntry(0, Entry(0, 0, 2, 2, 0, 1, c.entryAlpha), false);
        IGraphic* target = Solid(2, 2, kBlack);

        EXPECT_TRUE(ctrl.Draw(nullptr, target));
        EXPECT_EQ(PixelAt(*target, 1, 1), (Px{c.expected, c.expected, c.expected, 255}));
        // The image may serve several entries, so an opacity left lowered after one of them would
        // dim the next.
        EXPECT_EQ(ctrl.GetGraphic(0)->GetAlpha(), c.opacity);   // restored
        pool.Delete(target);
    }
}

TEST_F(SpriteCtrl2Test, DrawsEntriesInOrderInsideTheClip)
{
    ver2::CSpriteCtrl ctrl(&pool);
    ctrl.SetGraphic(0, Solid(4, 1, kRed));
    ctrl.SetGraphic(1, Solid(2, 1, kGreen));
    IGraphic* marked = pool.New(8, 8);
    // The colour depends on the position, so a wrong source offset shows up as a wrong pixel.
    imgtest::Paint(*marked, [](int32_t x, int32_t y) { return imgtest::Marked(x, y); });
    ctrl.SetGraphic(2, marked);

    ctrl.SetEntry(0, Entry(0, 0, 4, 1, 0), false);
    ctrl.SetEntry(1, Entry(1, 0, 2, 1, 1), false);   // on top of entry 0
    // Were it drawn, this hidden entry would put green over pixels 0 and 1, where the checks
    // expect plain red and a single layer of green.
    ctrl.SetEntry(2, Entry(0, 0, 4, 1, 1, 0), false);   // hidden
    ctrl.SetEntry(3, Entry(0, 0, 4, 1, 40), false);   // image number outside the table
    ctrl.SetEntry(4, Entry(0, 0, 4, 1, 3), false);    // empty image slot
    // Source (2, 1) of the marked image, placed at (1, 1), 3 x 2.
    ctrl.SetEntry(5, Entry(1, 1, 3, 2, 2, 1, 255, 2, 1), false);

    IGraphic* target = Solid(4, 3, kBlack);
    const int w = 253;   // weight of an opaque pixel at the combined opacity 254
    EXPECT_TRUE(ctrl.Draw(nullptr, target));
    const Px red = BlendPx(kBlack, kRed, w);
    // Pixels 1 and 2 are blended twice. Red leaves 252 in the red channel, and green then lowers
    // it to 252 - 250 = 2, so drawing in the other order would give a different colour.
    const Px greenOverRed = BlendPx(red, kGreen, w);
    EXPECT_EQ(imgtest::Pixels(*target)[0], red);
    EXPECT_EQ(PixelAt(*target, 1, 0), greenOverRed);
    EXPECT_EQ(PixelAt(*target, 2, 0), greenOverRed);
    EXPECT_EQ(PixelAt(*target, 3, 0), red);
    EXPECT_EQ(PixelAt(*target, 0, 1), kBlack);
    EXPECT_EQ(PixelAt(*target, 1, 1), BlendPx(kBlack, imgtest::Marked(2, 1), w));
    // The entry's last pixel: target (3, 2) lies two right and one down from (1, 1), which leads
    // from source (2, 1) to (4, 2).
    EXPECT_EQ(PixelAt(*target, 3, 2), BlendPx(kBlack, imgtest::Marked(4, 2), w));

    // A clip: only {2, 1, 4, 3} is drawn, the source point moved by what it took.
    IGraphic* clipped = Solid(4, 3, kBlack);
    // Entry 5 covers {1, 1, 4, 3}. The clip takes one column from its left, so the source starts
    // at x = 3 instead of 2 and each remaining pixel shows the same colour as without a clip.
    const org::CRect clip(2, 1, 4, 3);
    EXPECT_TRUE(ctrl.Draw(&clip, clipped));
    EXPECT_EQ(PixelAt(*clipped, 1, 1), kBlack);
    EXPECT_EQ(PixelAt(*clipped, 2, 1), BlendPx(kBlack, imgtest::Marked(3, 1), w));
    EXPECT_EQ(PixelAt(*clipped, 3, 2), BlendPx(kBlack, imgtest::Marked(4, 2), w));
    // Row 0 lies above the clip, so the red entry that covers this pixel must leave it black.
    EXPECT_EQ(PixelAt(*clipped, 3, 0), kBlack);

    // Without a target Draw reports failure, even with a valid clip.
    EXPECT_FALSE(ctrl.Draw(&clip, nullptr));
    pool.Delete(target);
    pool.Delete(clipped);
}

}  // namespace
