/*
 * Tests the slot graphics of the script engine: loading pictures into numbered slots, composing
 * the listed slots into one picture, and handing that picture to the application host. The fixture
 * joins a real slot object to a recording host, a pool that can be told to fail, and captures of
 * log lines and player messages. A typical test registers a picture with the host, loads it into a
 * slot, draws a list of slots, then compares the host's recorded events and pixels. The pool's
 * image count is checked along the way, because a temporary picture that is not given back would
 * show up there. Slot flags decide what counts as shown, and they persist from one draw to the
 * next within a test.
 */
#include "engine/script/SptGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/FileCtrl.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/script/RecordingSptHost.h"
#include "tests/engine/script/SlotFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using imgtest::Px;
using slottest::kBlack;
using slottest::kBlue;
using slottest::kGreen;
using slottest::kRed;
using slottest::SameColour;
using testsupport::Shot;

// Member order matters here: members are destroyed in reverse, so graphics goes first, while the
// pool and the host it points to still exist.
class SptGraphicsTest : public ::testing::Test {
protected:
    // The pool and host are connected before Initialize makes the 16 slots, so valid slot numbers
    // in these tests are 0 to 15 unless a test calls Initialize again.
    void SetUp() override
    {
        // The file control keeps its state outside this fixture, so it is reset both here and in
        // TearDown; otherwise one test's files could influence the next.
        kuv::CFileCtrl::ResetForTesting();
        ASSERT_TRUE(pool.Initialize(slottest::GraphicLibrary().c_str()));
        ASSERT_TRUE(graphics.SetPool(&pool));
        // Lets the host's loaders look in the pool as well as in host.pictures.
        // ModePicturesFallBackAndKeepTheSlotsOpacity clears this pointer to force the fallback
        // path.
        host.variantPool = &pool;
        graphics.SetHost(&host);
        ASSERT_TRUE(graphics.Initialize(16));
    }
    void TearDown() override { kuv::CFileCtrl::ResetForTesting(); }

    // A solid picture the application's variant loader finds under name.
    void Picture(const std::string& name, int32_t width, int32_t height, Px colour)
    {
        host.pictures[name] = testsupport::FakePicture{width, height, colour};
    }
    // Goes through LoadGraphicEv, so a name that is a valid event image name also sets its event
    // flag and triggers a save. Tests that must avoid this call LoadGraphic directly.
    bool Load(int slot, int32_t x, int32_t y, const char* name) { return graphics.LoadGraphicEv(slot, x, y, name, 0); }
    // An empty list becomes a null pointer with count 0, which GrpDraw takes as "show nothing" and
    // not as an error.
    bool Draw(std::vector<int> slots, int32_t time = 0)
    {
        return graphics.GrpDraw(time, slots.empty() ? nullptr : slots.data(), static_cast<int>(slots.size()));
    }
    // Collects the slots that hold an image with a nonzero flag. The result is in ascending slot
    // order whatever order was passed to Draw, so expected lists must be ascending too.
    std::vector<int> Shown() const
    {
        std::vector<int> shown;
        for (int slot = 0; slot < graphics.GetSlotCount(); ++slot) {
            const kuv::IGraphic* image = graphics.GetGraphic(slot);
            if (image != nullptr && image->GetFlag() != 0) shown.push_back(slot);
        }
        return shown;
    }

    // Must be declared before cwd, which is built from its path. The reverse destruction order
    // then ends cwd before the directory object goes.
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir cwd{dir.HostPath()};
    imgtest::MessageCapture messages;
    testsupport::LogCapture log;
    slottest::FailingPool pool;
    testsupport::RecordingSptHost host;
    kuv::CSptGraphics graphics;
};

// ---- composition -------------------------------------------------------------------------------

TEST_F(SptGraphicsTest, GrpDrawComposesTheListedSlotsOverTheChangedArea)
{
    Picture("red", 4, 4, kRed);
    Picture("blue", 2, 2, kBlue);
    Picture("green", 2, 2, kGreen);
    ASSERT_TRUE(Load(1, 10, 10, "red"));
    ASSERT_TRUE(Load(3, 12, 12, "blue"));   // over the lower right quarter of slot 1
    // Loaded but not listed in the first draw, so it must not widen that picture's area: the
    // expected area starts at (10, 10), not at (0, 0).
    ASSERT_TRUE(Load(2, 0, 0, "green"));

    // The scene does not start at (0, 0): each slot lands at its place inside the picture, and
    // the higher slot covers the lower one whatever the list's order.
    ASSERT_TRUE(Draw({3, 1}, 500));
    EXPECT_EQ(Shown(), (std::vector<int>{1, 3}));
    ASSERT_EQ(host.drawn.size(), 1u);
    const Shot& first = host.drawn[0];
    EXPECT_EQ(host.events.back(), "grpdraw:500");
    EXPECT_EQ(first.name, "GrpDraw() After grp");
    // Slot 1 covers 10 to 13 in both directions and slot 3 covers 12 to 13, so their union is 4 x
    // 4 at (10, 10).
    EXPECT_EQ((std::vector<int32_t>{first.x, first.y, first.width, first.height}), (std::vector<int32_t>{10, 10, 4, 4}));
    EXPECT_TRUE(SameColour(first.At(0, 0), kRed));
    EXPECT_TRUE(SameColour(first.At(1, 1), kRed));
    // Pixels are read relative to the picture's corner: slot 3 at (12, 12) lands at 12 - 10 = 2.
    EXPECT_TRUE(SameColour(first.At(2, 2), kBlue));
    EXPECT_TRUE(SameColour(first.At(3, 3), kBlue));

    // The next picture also covers what disappears (slots 1 and 3), drawn black now.
    ASSERT_TRUE(Draw({2}));
    EXPECT_EQ(Shown(), (std::vector<int>{2}));
    ASSERT_EQ(host.drawn.size(), 2u);
    const Shot& second = host.drawn[1];
    // The union of the new slot (0 to 1) and the two old ones (10 to 13) gives 14 x 14 at (0, 0).
    // Without the old area, the hidden pictures would stay on the screen.
    EXPECT_EQ((std::vector<int32_t>{second.x, second.y, second.width, second.height}),
              (std::vector<int32_t>{0, 0, 14, 14}));
    EXPECT_TRUE(SameColour(second.At(1, 1), kGreen));
    EXPECT_TRUE(SameColour(second.At(11, 11), kBlack));
    EXPECT_TRUE(SameColour(second.At(13, 13), kBlack));
    EXPECT_EQ(pool.GetCount(), 3);   // the pictures went back to the pool
}

TEST_F(SptGraphicsTest, ListsWithNothingToShow)
{
    Picture("red", 2, 2, kRed);
    ASSERT_TRUE(Load(4, 5, 6, "red"));

    // Nothing shown before and only bad or empty slots listed: no picture at all.
    std::vector<int> bad = {-1, 16, 99, 7};
    // The list holds one number below the range, the first one past it (16), one far past it and a
    // valid but empty slot (7). They are skipped without failing the call.
    EXPECT_TRUE(graphics.GrpDraw(100, bad.data(), static_cast<int>(bad.size())));
    // The count of 3 must not be trusted when the pointer is null.
    EXPECT_TRUE(graphics.GrpDraw(100, nullptr, 3));   // a null list is empty
    EXPECT_TRUE(graphics.Overlap(100));
    EXPECT_TRUE(host.drawn.empty());
    EXPECT_TRUE(Shown().empty());

    // An empty list after a scene: everything is hidden and the old area cross-fades to black.
    ASSERT_TRUE(Draw({4}));
    ASSERT_TRUE(Draw({}, 300));
    EXPECT_TRUE(Shown().empty());
    ASSERT_EQ(host.drawn.size(), 2u);
    EXPECT_EQ(host.events.back(), "grpdraw:300");
    // The area comes only from slot 4, which this call has just hidden: nothing new is shown, but
    // its old place still has to be painted over.
    EXPECT_EQ((std::vector<int32_t>{host.drawn[1].x, host.drawn[1].y, host.drawn[1].width}),
              (std::vector<int32_t>{5, 6, 2}));
    EXPECT_TRUE(SameColour(host.drawn[1].At(0, 0), kBlack));
}

TEST_F(SptGraphicsTest, OverlapPresentsTheShownSlotsAndReversedDrawInverts)
{
    Picture("red", 2, 2, kRed);
    Picture("blue", 2, 2, kBlue);
    ASSERT_TRUE(Load(0, 0, 0, "red"));
    ASSERT_TRUE(Load(1, 8, 0, "blue"));
    ASSERT_TRUE(Draw({0}));
    // SetGrpPos changes the slot but presents nothing; the following Overlap is what brings the
    // new place to the host.
    ASSERT_TRUE(graphics.SetGrpPos(0, 4, 4));   // moved, not yet presented

    ASSERT_TRUE(graphics.Overlap(200));
    EXPECT_EQ(Shown(), (std::vector<int>{0}));   // no flag changes
    const Shot& overlap = host.drawn.back();
    // Overlap measures the shown slots where they are now. The old place (0, 0) is not part of the
    // area, unlike in GrpDraw, which adds what disappears.
    EXPECT_EQ((std::vector<int32_t>{overlap.x, overlap.y, overlap.width, overlap.height}),
              (std::vector<int32_t>{4, 4, 2, 2}));
    EXPECT_TRUE(SameColour(overlap.At(0, 0), kRed));

    std::vector<int> list = {1};
    // Slot 0 disappears from (4, 4) and slot 1 appears at (8, 0), each 2 x 2. The picture
    // therefore spans x 4 to 9 and y 0 to 5, which is 6 x 6.
    ASSERT_TRUE(graphics.CMD_GrpRevDraw(50, list.data(), 1));
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    const Shot& reversed = host.drawn.back();
    EXPECT_EQ(host.events.back(), "grpdraw:50");
    // The last column is x = 4 + 5 = 9 in the top row, inside slot 1. The first pixel, at (4, 0),
    // is covered by neither slot, so its black turns white.
    EXPECT_TRUE(SameColour(reversed.At(reversed.width - 1, 0), Px{0, 255, 255, 255}));   // blue inverted
    EXPECT_TRUE(SameColour(reversed.At(0, 0), Px{255, 255, 255, 255}));                 // the uncovered black
    EXPECT_EQ(reversed.At(0, 0).a, 255);   // alpha is no colour
}

TEST_F(SptGraphicsTest, CompositionFailuresAreReported)
{
    Picture("red", 2, 2, kRed);
    ASSERT_TRUE(Load(0, 0, 0, "red"));
    ASSERT_TRUE(Load(1, 4, 0, "red"));
    ASSERT_TRUE(Draw({0}));

    // The application's cross-fade fails: the failure reaches the caller, the picture goes back.
    host.grpDrawSucceeds = false;
    // The flags are switched before the host is called and are not rolled back when it fails: slot
    // 1 counts as shown from here on, as the checks below rely on.
    EXPECT_FALSE(Draw({1}));
    EXPECT_TRUE(log.Has("g_Kuv.GrpDraw( dwTime, pGrpAfter ) == false"));
    // Only the two slot images remain, so the composed picture was returned even on the failure
    // path.
    EXPECT_EQ(pool.GetCount(), 2);
    EXPECT_FALSE(graphics.Overlap(0));
    host.grpDrawSucceeds = true;

    // No picture can be had: the scene stays as it was.
    pool.failAllocations = true;
    EXPECT_FALSE(Draw({0}));
    // Slot 1 is shown at x 4 to 5 and slot 0 would appear at x 0 to 1, so the requested picture is
    // 6 x 2. Here the failure comes before any flag changes.
    EXPECT_TRUE(log.Has("g_GrpCtrl.New( rtUpdate.Width()( 6 ), rtUpdate.Height()( 2 ) ) == NULL"));
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    kuv::EFFECT_RECORD record;
    // A null list would hide slot 1, so an unchanged flag shows that the effect path also gets its
    // picture before it touches the flags.
    EXPECT_FALSE(graphics.DrawEffect(kuv::EFFECT_BRAIND, record, nullptr, 0));
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    pool.failAllocations = false;

    // Slots at the ends of the coordinate range make an area no picture can have.
    ASSERT_TRUE(graphics.SetGrpPos(0, -2000000000, 0));
    // The area would run from -2000000000 to 2000000002, a width of 4000000002, which does not fit
    // in 32 bits signed. The pool works again at this point, so the refusal comes from the size.
    ASSERT_TRUE(graphics.SetGrpPos(1, 2000000000, 0));
    EXPECT_FALSE(Draw({0, 1}));
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
}

TEST_F(SptGraphicsTest, DrawEffectPutsThePictureWhereTheEffectReadsIt)
{
    // The fields are the record members in which the host sees a picture. An empty list means the
    // effect is run without one, though the slot flags are still updated.
    struct Case {
        int effect;
        std::vector<std::string> fields;
    };
    const std::vector<Case> cases = {
        {kuv::EFFECT_FADEIN, {"fade.image"}},
        {kuv::EFFECT_FADEOUT, {}},
        {kuv::EFFECT_OVERLAP, {}},
        {kuv::EFFECT_BRAIND, {"blind.to"}},
        {kuv::EFFECT_VIBRATION, {}},
        {kuv::EFFECT_GRAYSCALEWIPE, {"rule.to"}},
        {kuv::EFFECT_GRAYSCALEFADE, {"rule.to"}},
        {kuv::EFFECT_GRAYSCALEDELAYFADE, {"delayFade.to"}},
        {kuv::EFFECT_MOSAICIN, {"mosaic.image"}},
        {kuv::EFFECT_MOSAICOUT, {}},
    };
    Picture("green", 3, 3, kGreen);
    ASSERT_TRUE(Load(2, 7, 1, "green"));
    std::vector<int> list = {2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        kuv::EFFECT_RECORD record;
        record.fade.time = 123;   // the rest of the block is the caller's and stays
        // One effect is made to fail, to check that the host's result reaches the caller and that
        // the clean-up below happens on that path too.
        host.effectSucceeds = c.effect != kuv::EFFECT_MOSAICOUT;
        EXPECT_EQ(graphics.DrawEffect(c.effect, record, list.data(), 1), host.effectSucceeds);
        EXPECT_EQ(host.events.back(), "effect:" + std::to_string(c.effect));
        EXPECT_EQ(host.effectImages, c.fields);
        EXPECT_EQ(host.lastEffect.fade.time, 123);
        if (!c.fields.empty()) {
            const Shot& picture = host.effectShots[c.fields[0]];
            EXPECT_EQ((std::vector<int32_t>{picture.x, picture.y, picture.width}), (std::vector<int32_t>{7, 1, 3}));
            EXPECT_TRUE(SameColour(picture.At(1, 1), kGreen));
        }
        // The picture is given back, and the caller's record does not keep pointing at it.
        EXPECT_EQ(pool.GetCount(), 1);
        // These pointers must be null after the call because the picture has already gone back to
        // the pool; a record reused by the caller would otherwise refer to a released image.
        EXPECT_EQ(record.fade.image, nullptr);
        EXPECT_EQ(record.blind.to, nullptr);
        EXPECT_EQ(record.rule.to, nullptr);
        EXPECT_EQ(record.delayFade.to, nullptr);
        EXPECT_EQ(record.mosaic.image, nullptr);
    }
    EXPECT_EQ(Shown(), (std::vector<int>{2}));
}

TEST_F(SptGraphicsTest, DrawAllDrawsTheShownSlotsRelativeToTheTarget)
{
    Picture("red", 2, 2, kRed);
    Picture("blue", 2, 2, kBlue);
    ASSERT_TRUE(Load(0, 3, 3, "red"));
    ASSERT_TRUE(Load(1, 6, 6, "blue"));   // loaded, never shown
    ASSERT_TRUE(Draw({0}));

    kuv::IGraphic* target = pool.New(10, 10);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(graphics.DrawAll(target));
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*target, 3, 3), kRed));
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*target, 6, 6), kBlack));
    // With the target at (2, 2), the slot at (3, 3) is drawn at (1, 1) and covers pixels 1 to 2.
    // That is why (3, 3), red before, must now be black.
    target->SetPos(2, 2);
    // Wipes the first drawing; without this the old red at (3, 3) would remain and the check below
    // would fail.
    target->Fill(0, 0, 0, 255);
    EXPECT_TRUE(graphics.DrawAll(target));
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*target, 1, 1), kRed));
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*target, 3, 3), kBlack));
    pool.Delete(target);
    EXPECT_FALSE(graphics.DrawAll(nullptr));
}

// ---- loading and single slots ------------------------------------------------------------------

TEST_F(SptGraphicsTest, LoadTriesTheVariantThenThePlainFile)
{
    dir.WriteHostFile("plain.png", imgtest::MakePng(3, 2, [](int32_t, int32_t) { return kBlue; }));
    Picture("variant", 5, 4, kRed);

    ASSERT_TRUE(graphics.LoadGraphicEv(1, 2, 3, "variant", 6));
    // The host records the name and the last argument, so this shows that the value 6 reaches the
    // variant loader unchanged.
    EXPECT_EQ(host.events, (std::vector<std::string>{"variant:variant:6"}));
    EXPECT_EQ(graphics.GetGraphic(1)->GetWidth(), 5);

    host.events.clear();
    ASSERT_TRUE(graphics.LoadGraphicEv(1, 2, 3, "plain", 6));
    EXPECT_EQ(host.events, (std::vector<std::string>{"variant:plain:6"}));
    const kuv::IGraphic* image = graphics.GetGraphic(1);
    EXPECT_EQ((std::vector<int32_t>{image->GetX(), image->GetY(), image->GetWidth(), image->GetHeight()}),
              (std::vector<int32_t>{2, 3, 3, 2}));
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*image, 0, 0), kBlue));
    const kuv::GRP_INFO* record = graphics.GetGrpInfo(1);
    // A load stores the place, full opacity (255) and the value in the slot's record.
    // RestoreGraphics and the mode pictures later work from this record, not from the image.
    EXPECT_EQ((std::vector<int32_t>{record->x, record->y, record->rate, record->value}),
              (std::vector<int32_t>{2, 3, 255, 6}));
    EXPECT_EQ(org::ToStdString(record->fileName), "plain");
    EXPECT_EQ(pool.GetCount(), 1);   // the replaced image went back
}

TEST_F(SptGraphicsTest, FailedLoadsLeaveSlotAndRecordAlone)
{
    Picture("red", 2, 2, kRed);
    ASSERT_TRUE(Load(3, 1, 1, "red"));
    // The address is kept to prove that a failed load leaves the very same image in place, not an
    // equal copy. The new picture must be ready before the old one is given up.
    const kuv::IGraphic* before = graphics.GetGraphic(3);

    EXPECT_FALSE(Load(3, 9, 9, "missing"));
    EXPECT_EQ(graphics.GetGraphic(3), before);
    EXPECT_EQ(graphics.GetGrpInfo(3)->x, 1);
    EXPECT_EQ(org::ToStdString(graphics.GetGrpInfo(3)->fileName), "red");
    // The picture is named to the player, once.
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"「missing」が見つかりません。"}));
    EXPECT_TRUE(messages.keys.empty());

    // A file that is there but does not decode: named once, although both the variant loader and
    // the check for a missing file look at it.
    messages.texts.clear();
    // The name is passed without its extension, and the message then carries the file name with
    // it. A missing picture is reported under the bare name instead.
    dir.WriteHostFile("broken.png", "no picture");
    EXPECT_FALSE(Load(3, 9, 9, "broken"));
    EXPECT_EQ(graphics.GetGraphic(3), before);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"「broken.png」は画像として読み込めませんでした。"}));
    EXPECT_TRUE(messages.keys.empty());

    struct Refused {
        int slot;
        const char* name;
        std::string line;
    };
    // The logged line is the refused condition with its values filled in, so a null name appears
    // as (null). Slot 16 is the first number past the 16 slots.
    const std::vector<Refused> refused = {
        {-1, "red", "red == NULL || -1 >= 16"},
        {16, "red", "red == NULL || 16 >= 16"},
        {0, nullptr, "(null) == NULL || 0 >= 16"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.slot);
        EXPECT_FALSE(Load(r.slot, 0, 0, r.name));
        EXPECT_TRUE(log.Has("CSptCtrl::LoadGraphic(){ " + r.line));
    }
    EXPECT_EQ(pool.GetCount(), 1);
}

TEST_F(SptGraphicsTest, ANewImageKeepsTheShownFlagOfTheOneItReplaces)
{
    Picture("red", 2, 2, kRed);
    Picture("blue", 2, 2, kBlue);
    ASSERT_TRUE(Load(1, 0, 0, "red"));
    ASSERT_TRUE(Draw({1}));
    ASSERT_TRUE(Load(1, 0, 0, "blue"));
    ASSERT_TRUE(Load(2, 0, 0, "blue"));
    // Slot 1 keeps the flag set by the draw, so its new image is shown at once. Slot 2 was empty
    // before the load and therefore starts hidden.
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    EXPECT_EQ(graphics.GetGraphic(1)->GetAlpha(), 255);
}

TEST_F(SptGraphicsTest, TheZoomDoublesSizeAndPlaceButNotTheRecord)
{
    Picture("red", 3, 2, kRed);
    // The zoom is the host's state and is read at each load or move. The image gets doubled values
    // while the record keeps the script's own coordinates, so a later rebuild does not double them
    // twice.
    host.zoom = true;
    ASSERT_TRUE(Load(5, 10, 20, "red"));
    const kuv::IGraphic* image = graphics.GetGraphic(5);
    EXPECT_EQ((std::vector<int32_t>{image->GetX(), image->GetY(), image->GetWidth(), image->GetHeight()}),
              (std::vector<int32_t>{20, 40, 6, 4}));
    EXPECT_EQ(graphics.GetGrpInfo(5)->x, 10);
    EXPECT_EQ(graphics.GetGrpInfo(5)->y, 20);

    ASSERT_TRUE(graphics.SetGrpPos(5, -7, 3));
    EXPECT_EQ(image->GetX(), -14);
    EXPECT_EQ(image->GetY(), 6);
    EXPECT_EQ(graphics.GetGrpInfo(5)->x, -7);

    // Turning the zoom off does not change images already loaded; the next SetGrpPos simply uses
    // the plain coordinates again.
    host.zoom = false;
    ASSERT_TRUE(graphics.SetGrpPos(5, 1, 2));
    EXPECT_EQ(image->GetX(), 1);
}

TEST_F(SptGraphicsTest, SingleSlotOperationsRefuseBadAndEmptySlots)
{
    Picture("red", 2, 2, kRed);
    ASSERT_TRUE(Load(0, 0, 0, "red"));
    // The first three numbers are out of range; 5 is valid but empty. Release is the one call that
    // tells them apart.
    for (int slot : {-1, 16, 1000, 5}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(graphics.SetGrpPos(slot, 1, 1));
        EXPECT_FALSE(graphics.SetRate(slot, 9));
        EXPECT_FALSE(graphics.SetGrpFlag(slot, 1));
        EXPECT_EQ(graphics.GetGraphic(slot), nullptr);
        EXPECT_EQ(graphics.ReleaseGraphic(slot), slot == 5);   // an empty slot is released at once
    }
    EXPECT_EQ(graphics.GetGrpInfo(-1), nullptr);
    EXPECT_EQ(graphics.GetGrpInfo(16), nullptr);

    ASSERT_TRUE(graphics.SetRate(0, 90));
    ASSERT_TRUE(graphics.SetGrpFlag(0, 1));
    EXPECT_EQ(graphics.GetGraphic(0)->GetAlpha(), 90);
    EXPECT_EQ(graphics.GetGrpInfo(0)->rate, 90);
    EXPECT_EQ(Shown(), (std::vector<int>{0}));
}

// ---- event images ------------------------------------------------------------------------------

TEST_F(SptGraphicsTest, EventImageNamesGiveTheirFlagIndex)
{
    struct Case {
        const char* name;
        int32_t index;
    };
    // The index is a base for the letter plus the two digits: H 0, R 30, M 60, A 90, E 120, U 150,
    // X 180. So ev_r05 gives 30 + 5 = 35 and EV_u99 gives 150 + 99 = 249. Case does not matter,
    // and text after the second digit is ignored, as in EV_M10_b.
    const std::vector<Case> cases = {
        {"EV_H01", 1},       {"ev_r05", 35},          {"EV_M10_b", 70},   {"Ev_a29", 119},
        {"eV_E00", 120},     {"EV_u99", 249},         {"EV_X07", 187},    {"EV_Q12", 12},   // unknown letter: 0
        {"EV_R5", -1},       {"EV_", -1},             {"", -1},           {"EV_Ra5", -1},   // too short, bad digits
        {"EV_R5a", -1},      {"EV_R-1", -1},          {"EVR_05", -1},     {"BG_R05", -1},
        {"xEV_R05", -1},     {nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(kuv::CSptGraphics::EventFlagIndex(c.name), c.index);
    }
}

TEST_F(SptGraphicsTest, LoadingAnEventImageUnlocksItOnce)
{
    Picture("ev_r05", 2, 2, kRed);
    Picture("EV_Rx5", 2, 2, kRed);

    ASSERT_TRUE(graphics.LoadGraphic(0, 0, 0, "ev_r05", 0, 0));   // no unlock asked
    EXPECT_EQ(host.eventFlags.GetCount(), 0);

    host.events.clear();
    ASSERT_TRUE(Load(0, 0, 0, "ev_r05"));
    EXPECT_TRUE(host.eventFlags.IsEventFlag(35, 0));
    EXPECT_EQ(host.eventFlags.GetCount(), 37);   // index + 2
    // The flag is saved before the picture is asked for, so the save comes first in the event
    // list.
    EXPECT_EQ(host.events, (std::vector<std::string>{"save", "variant:ev_r05:0"}));

    host.events.clear();
    // The letter is valid but x is no digit, so the index is -1. The picture still loads; only the
    // unlocking is skipped.
    ASSERT_TRUE(Load(0, 0, 0, "EV_Rx5"));
    EXPECT_EQ(host.events, (std::vector<std::string>{"variant:EV_Rx5:0"}));   // no flag, no save
    EXPECT_EQ(host.eventFlags.GetCount(), 37);
}

// ---- release and rebuild -----------------------------------------------------------------------

TEST_F(SptGraphicsTest, RestoreRebuildsWhatIsLoadedAndNothingReleased)
{
    Picture("red", 2, 2, kRed);
    Picture("blue", 2, 2, kBlue);
    ASSERT_TRUE(Load(0, 1, 1, "red"));
    ASSERT_TRUE(graphics.LoadGraphicEv(2, 4, 5, "blue", 3));
    ASSERT_TRUE(graphics.SetRate(2, 128));
    ASSERT_TRUE(Draw({0, 2}));

    ASSERT_TRUE(graphics.ReleaseGraphic(0));
    EXPECT_EQ(graphics.GetGraphic(0), nullptr);
    // The cleared file name is what marks a slot as having nothing to rebuild; RestoreGraphics
    // goes by it and skips slot 0 below.
    EXPECT_EQ(org::ToStdString(graphics.GetGrpInfo(0)->fileName), "");
    EXPECT_EQ(graphics.GetGrpInfo(0)->rate, 255);

    host.events.clear();
    host.zoom = true;   // the zoom view ended with the zoom on
    ASSERT_TRUE(graphics.RestoreGraphics());
    EXPECT_EQ(host.events, (std::vector<std::string>{"variant:blue:3"}));
    EXPECT_EQ(graphics.GetGraphic(0), nullptr);
    const kuv::IGraphic* image = graphics.GetGraphic(2);
    ASSERT_NE(image, nullptr);
    // Place and size are worked out anew from the record under the current zoom: (4, 5) becomes
    // (8, 10) and width 2 becomes 4. The opacity of 128 comes from the record as well.
    EXPECT_EQ((std::vector<int32_t>{image->GetX(), image->GetY(), image->GetWidth(), image->GetAlpha()}),
              (std::vector<int32_t>{8, 10, 4, 128}));
    EXPECT_EQ(graphics.GetGrpInfo(2)->rate, 128);
    EXPECT_EQ(Shown(), (std::vector<int>{2}));   // the flag carried over
    EXPECT_EQ(pool.GetCount(), 1);

    // A file gone since: that slot is reported, the others still rebuilt.
    host.pictures.erase("blue");
    // A failed rebuild returns false but keeps the image the slot already had.
    EXPECT_FALSE(graphics.RestoreGraphics());
    EXPECT_NE(graphics.GetGraphic(2), nullptr);

    graphics.ReleaseAll();
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_EQ(org::ToStdString(graphics.GetGrpInfo(2)->fileName), "");
    host.events.clear();
    // With the records cleared there is nothing to load, which counts as success and asks the host
    // for nothing.
    EXPECT_TRUE(graphics.RestoreGraphics());
    EXPECT_TRUE(host.events.empty());
}

TEST_F(SptGraphicsTest, InitializeMakesEmptySlotsAndGivesTheOldImagesBack)
{
    Picture("red", 2, 2, kRed);
    ASSERT_TRUE(Load(15, 0, 0, "red"));
    // A second Initialize returns the images of the old slots to the pool, including slot 15,
    // which the new range no longer has.
    ASSERT_TRUE(graphics.Initialize(4));
    EXPECT_EQ(graphics.GetSlotCount(), 4);
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_FALSE(Load(15, 0, 0, "red"));
    ASSERT_TRUE(graphics.Initialize(0));
    EXPECT_EQ(graphics.GetSlotCount(), 0);
    EXPECT_FALSE(Load(0, 0, 0, "red"));

    // The pool cannot change while it owns a slot image.
    ASSERT_TRUE(graphics.Initialize(2));
    ASSERT_TRUE(Load(0, 0, 0, "red"));
    slottest::FailingPool other;
    // The image in slot 0 belongs to the current pool and has to be returned there, so another
    // pool is refused while any slot is filled.
    EXPECT_FALSE(graphics.SetPool(&other));
}

// ---- mode pictures -----------------------------------------------------------------------------

TEST_F(SptGraphicsTest, ModePicturesRebuildTheShownSlotsFromTheirRecords)
{
    graphics.SetScreenSize(40, 30);
    Picture("red", 4, 4, kRed);
    Picture("blue", 16, 16, kBlue);
    Picture("Sblue", 3, 3, kGreen);   // blue's small version
    ASSERT_TRUE(Load(0, 4, 2, "red"));
    ASSERT_TRUE(Load(1, 16, 8, "blue"));
    ASSERT_TRUE(Load(2, 30, 20, "blue"));   // never shown: left out
    ASSERT_TRUE(Draw({0, 1}));

    // Each case gives the size and name of the picture, the loads the host must see in order, and
    // sample pixels just inside and just outside the slots. MODE_NOMAL and MODE_STRETCH share one
    // picture name.
    struct Case {
        int mode;
        int32_t width, height;
        std::string name;
        std::vector<std::string> loads;
        std::vector<std::pair<std::pair<int32_t, int32_t>, Px>> pixels;
    };
    const std::vector<Case> cases = {
        {kuv::CSptGraphics::MODE_NOMAL, 40, 30, "CreateModeGraphic MODE_NOMAL",
         {"normal:red:0", "normal:blue:0"},
         {{{4, 2}, kRed}, {{7, 5}, kRed}, {{8, 6}, kBlack}, {{16, 8}, kBlue}, {{31, 23}, kBlue}, {{33, 25}, kBlack}}},
        {kuv::CSptGraphics::MODE_STRETCH, 80, 60, "CreateModeGraphic MODE_NOMAL",
         {"stretch:red:0", "stretch:blue:0"},
         {{{8, 4}, kRed}, {{15, 11}, kRed}, {{16, 12}, kBlack}, {{32, 16}, kBlue}, {{63, 47}, kBlue}}},
        // red has no small version: its own image at one eighth (4 x 4 -> 1 x 1) at (0, 0).
        {kuv::CSptGraphics::MODE_SAVE, 100, 75, "CreateModeGraphic MODE_SAVE",
         {"thumb:red", "thumb:blue"},
         {{{0, 0}, kRed}, {{1, 1}, kBlack}, {{2, 1}, kGreen}, {{4, 3}, kGreen}, {{5, 4}, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.mode));
        host.events.clear();
        kuv::IGraphic* picture = graphics.CreateModeGraphic(c.mode);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetWidth(), c.width);
        EXPECT_EQ(picture->GetHeight(), c.height);
        EXPECT_STREQ(picture->GetName(), c.name.c_str());
        EXPECT_EQ(host.events, c.loads);
        for (const auto& [at, colour] : c.pixels) {
            EXPECT_TRUE(SameColour(imgtest::PixelAt(*picture, at.first, at.second), colour))
                << at.first << "," << at.second;
        }
        pool.Delete(picture);
        // Just the three slot images are left: the pictures loaded to build the result were
        // returned before the call ended.
        EXPECT_EQ(pool.GetCount(), 3);
    }
    EXPECT_EQ(graphics.CreateModeGraphic(3), nullptr);
    EXPECT_EQ(graphics.CreateModeGraphic(-1), nullptr);
}

TEST_F(SptGraphicsTest, ModePicturesFallBackAndKeepTheSlotsOpacity)
{
    graphics.SetScreenSize(20, 20);
    dir.WriteHostFile("plain.png", imgtest::MakePng(2, 2, [](int32_t, int32_t) { return kBlue; }));
    Picture("red", 2, 2, kRed);
    ASSERT_TRUE(Load(0, 0, 0, "plain"));   // only the loader's look in the pool finds it
    ASSERT_TRUE(Load(1, 10, 10, "red"));
    ASSERT_TRUE(graphics.SetRate(1, 0));   // present, but invisible
    ASSERT_TRUE(Draw({0, 1}));

    // From here the host's loaders find only their own pictures: "plain" comes from the pool.
    host.variantPool = nullptr;
    host.events.clear();
    kuv::IGraphic* normal = graphics.CreateModeGraphic(kuv::CSptGraphics::MODE_NOMAL);
    ASSERT_NE(normal, nullptr);
    // For "plain" the mode's own loader is tried first and the ordinary variant loader second;
    // only then is the file taken from the pool. "red" succeeds at the first step.
    EXPECT_EQ(host.events, (std::vector<std::string>{"normal:plain:0", "variant:plain:0", "normal:red:0"}));
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*normal, 1, 1), kBlue));
    // The reloaded picture takes the opacity 0 set for slot 1, so nothing of it appears although
    // it was loaded.
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*normal, 10, 10), kBlack));
    pool.Delete(normal);

    kuv::IGraphic* zoomed = graphics.CreateModeGraphic(kuv::CSptGraphics::MODE_STRETCH);
    ASSERT_NE(zoomed, nullptr);
    // The 2 x 2 file is enlarged to 4 x 4 at (0, 0), which makes (3, 3) its last pixel and (4, 4)
    // the first one outside.
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*zoomed, 3, 3), kBlue));   // the plain file at twice its size
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*zoomed, 4, 4), kBlack));
    pool.Delete(zoomed);

    // A slot that cannot be loaded any more is left out; the picture is still made.
    host.pictures.clear();
    dir.WriteHostFile("plain.png", "");
    kuv::IGraphic* gone = graphics.CreateModeGraphic(kuv::CSptGraphics::MODE_NOMAL);
    ASSERT_NE(gone, nullptr);
    // Slot 0 still holds its blue image, but this mode does not use it as a substitute, so the
    // place stays black.
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*gone, 1, 1), kBlack));
    pool.Delete(gone);

    pool.failAllocations = true;
    EXPECT_EQ(graphics.CreateModeGraphic(kuv::CSptGraphics::MODE_SAVE), nullptr);
}

TEST_F(SptGraphicsTest, ThumbnailOfASmallSlotAtANegativePlace)
{
    Picture("dot", 3, 3, kRed);
    ASSERT_TRUE(Load(0, -4, 12, "dot"));
    ASSERT_TRUE(Draw({0}));
    kuv::IGraphic* thumb = graphics.CreateModeGraphic(kuv::CSptGraphics::MODE_SAVE);
    ASSERT_NE(thumb, nullptr);
    // One pixel (never none) at (-4 / 8, 12 / 8) = (0, 1).
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*thumb, 0, 1), kRed));
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*thumb, 0, 0), kBlack));
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*thumb, 1, 1), kBlack));
    EXPECT_TRUE(SameColour(imgtest::PixelAt(*thumb, 0, 2), kBlack));
    pool.Delete(thumb);
}

// ---- cut-in ------------------------------------------------------------------------------------

TEST_F(SptGraphicsTest, CutinSlidesSlotTenAndShowsTheFinalScene)
{
    struct Case {
        int mode;
        int32_t time;
        std::vector<int32_t> path;   // x0, y0, x1, y1
        std::vector<int32_t> place;  // slot 10 afterwards
        std::vector<int> shown;
    };
    // Modes 2 and 3 use the given place (30, 40): in from 40 - 400 = -360, or out to y 800. Modes
    // 4 and 5 ignore it and work from (0, 0). Modes 3 and 4 slide out, so slot 10 ends up hidden,
    // but its record holds the resting place, not the end of the path.
    const std::vector<Case> cases = {
        {2, 250, {30, -360, 30, 40}, {30, 40}, {0, 10}},
        {3, 250, {30, 40, 30, 800}, {30, 40}, {0}},
        {4, 1000, {0, 0, 0, 600}, {0, 0}, {0}},
        {5, 1000, {0, -600, 0, 0}, {0, 0}, {0, 10}},
    };
    Picture("bg", 8, 8, kBlue);
    Picture("face", 4, 4, kRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Starts each case with empty slots; otherwise slot 10 from the case before could still be
        // loaded and shown.
        ASSERT_TRUE(graphics.Initialize(16));
        ASSERT_TRUE(Load(0, 0, 0, "bg"));
        ASSERT_TRUE(Draw({0}));
        host.events.clear();
        host.drawn.clear();

        ASSERT_TRUE(graphics.Cutin(c.mode, 30, 40, "face"));
        // The order is fixed: load slot 10, run the slide, then present the final scene with time
        // 0 so that the screen matches the flags.
        EXPECT_EQ(host.events, (std::vector<std::string>{"variant:face:0", "effect:3", "grpdraw:0"}));
        const kuv::CUTIN_PARAM& cutin = host.lastEffect.cutin;
        EXPECT_EQ(cutin.time, c.time);
        EXPECT_EQ((std::vector<int32_t>{cutin.x0, cutin.y0, cutin.x1, cutin.y1}), c.path);
        // The background is the screen with the scene but without the sliding image.
        const Shot& base = host.effectShots["cutin.base"];
        EXPECT_EQ((std::vector<int32_t>{base.width, base.height}), (std::vector<int32_t>{800, 600}));
        EXPECT_TRUE(SameColour(base.At(1, 1), kBlue));
        // The point (31, 41) lies inside the face's resting place, so black there shows that the
        // sliding image was kept out of the background.
        EXPECT_TRUE(SameColour(base.At(31, 41), kBlack));
        EXPECT_EQ(host.effectShots["cutin.moving"].width, 4);

        const kuv::IGraphic* face = graphics.GetGraphic(kuv::CSptGraphics::kCutinSlot);
        EXPECT_EQ((std::vector<int32_t>{face->GetX(), face->GetY()}), c.place);
        EXPECT_EQ(graphics.GetGrpInfo(kuv::CSptGraphics::kCutinSlot)->x, c.place[0]);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(pool.GetCount(), 2);
    }
}

TEST_F(SptGraphicsTest, CutinWithoutAnimation)
{
    Picture("face", 4, 4, kRed);
    // Another mode only loads slot 10.
    ASSERT_TRUE(graphics.Cutin(7, 1, 2, "face"));
    EXPECT_EQ(host.events, (std::vector<std::string>{"variant:face:0"}));
    EXPECT_NE(graphics.GetGraphic(10), nullptr);
    EXPECT_TRUE(Shown().empty());

    // Sliding out with nothing left shown: no final picture to present.
    host.events.clear();
    // Slot 10 ends hidden and no other slot is shown, so the closing grpdraw event seen in the
    // test above is absent.
    ASSERT_TRUE(graphics.Cutin(4, 1, 2, "face"));
    EXPECT_EQ(host.events, (std::vector<std::string>{"variant:face:0", "effect:3"}));

    EXPECT_FALSE(graphics.Cutin(2, 0, 0, "missing"));
    // Ten slots are numbered 0 to 9, so the fixed cut-in slot 10 does not exist and the call fails
    // even though the picture can be found.
    ASSERT_TRUE(graphics.Initialize(10));   // no slot 10
    EXPECT_FALSE(graphics.Cutin(2, 0, 0, "face"));
}

}  // namespace
