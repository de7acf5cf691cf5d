// The screen base's life (draw layer, release), drawing, sound effects, polled input, the
// cross-fade and the button record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/screens/Btn.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/effect/FakeEffectScreen.h"
#include "tests/engine/screens/ScreenFixture.h"

namespace {

using imgtest::PixelAt;
using imgtest::Px;
using kuv::VK_LEFT;
using kuv::VK_RIGHT;
using scrtest::ScreenTest;

// The tests feed a screen through a fake host, which supplies the picture to copy, the cursor, the
// key states and the sounds, and then check button looks, pixels, sound counts and selections.
// Polled input has no events: a test changes the host's cursor or keys and calls PollInput, which
// works out what changed since the call before, so the number and order of the polls matter. The
// button record is tested without a screen. Images made from the pool in a test are given back by
// that test.
class GmBaseTest : public ScreenTest {};

TEST_F(GmBaseTest, TheDrawLayerIsACopyOfTheScreenAndReleaseGivesEverythingBack)
{
    kuv::IGraphic* layer = screen.GetDrawLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer, host.backBuffer);
    EXPECT_EQ(screen.GetCurrentLayer(), layer);
    EXPECT_STREQ(layer->GetName(), "CGmBase pGrpDraw");
    EXPECT_EQ(layer->GetWidth(), kWidth);
    // 255 is the result as long as nothing has been chosen.
    EXPECT_EQ(screen.GetResult(), 255);

    // Sounds, neighbours, start index, running and paused are all moved off their defaults, so
    // that Release has something to undo.
    LoadSounds();
    screen.SetNeighbours(0, 1, 2, 3, 4);
    screen.SetStartIndex(3);
    ASSERT_TRUE(screen.Start());
    EXPECT_TRUE(screen.IsActive());
    screen.Pause(true);
    EXPECT_TRUE(screen.IsPaused());

    screen.Release();
    EXPECT_EQ(screen.GetDrawLayer(), nullptr);
    EXPECT_EQ(screen.GetCurrentLayer(), nullptr);
    EXPECT_FALSE(screen.IsActive());
    // The neighbours go back to 0, which names button 0, while the cursor below goes back to 255,
    // which names none.
    EXPECT_EQ(screen.GetKeyByte(0, kuv::KEYROW_UP), 0);
    EXPECT_EQ(screen.GetStartIndex(), 0);
    EXPECT_EQ(screen.GetKeyCursor(), 255);
    // The sounds return to the host in slot order, and the comparison depends on that order.
    EXPECT_EQ(host.soundsDeleted, (std::vector<kuv::ISound*>{hoverSound, selectSound}));
    EXPECT_EQ(screen.GetSE(1), nullptr);
}

TEST_F(GmBaseTest, InitializeFailsWithoutAScreenToCopy)
{
    // This host has no picture to copy, so Initialize fails. The screen must then answer input and
    // drawing with false, as there is no layer to work on.
    scrtest::FakeGmHost empty;
    scrtest::TestScreen other(&empty);
    EXPECT_FALSE(other.Initialize(nullptr));
    EXPECT_EQ(other.GetCurrentLayer(), nullptr);
    EXPECT_FALSE(other.OnMouseMove(0, 1, 1));
    kuv::IGraphic* target = kuv::g_GrpCtrl.New(4, 4);
    EXPECT_FALSE(other.Draw(RECT{0, 0, 4, 4}, target));
    kuv::g_GrpCtrl.Delete(target);
}

TEST_F(GmBaseTest, DrawCopiesTheClippedPartAtTheSamePlace)
{
    // The colour of a pixel depends on its position, so a copy that landed shifted would show in
    // the comparison below.
    imgtest::Paint(*screen.GetDrawLayer(), [](int32_t x, int32_t y) { return imgtest::Marked(x, y); });
    kuv::IGraphic* target = kuv::g_GrpCtrl.New(kWidth, kHeight);
    ASSERT_NE(target, nullptr);

    EXPECT_TRUE(screen.Draw(RECT{10, 5, 30, 15}, target));
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            // Right and bottom are exclusive: columns 10 to 29 and rows 5 to 14 are copied, and
            // the other pixels keep the opaque black of the new image.
            const bool inside = x >= 10 && x < 30 && y >= 5 && y < 15;
            ASSERT_EQ(PixelAt(*target, x, y), inside ? imgtest::Marked(x, y) : (Px{0, 0, 0, 255})) << x << "," << y;
        }
    }
    // Outside the layer: nothing to draw, which is no failure.
    EXPECT_TRUE(screen.Draw(RECT{200, 200, 300, 300}, target));
    EXPECT_FALSE(screen.Draw(RECT{0, 0, 10, 10}, nullptr));
    kuv::g_GrpCtrl.Delete(target);
}

TEST_F(GmBaseTest, SwapDrawBufferExchangesPixels)
{
    kuv::IGraphic* other = kuv::g_GrpCtrl.New(2, 2);
    ASSERT_NE(other, nullptr);
    kuv::IGraphic* layer = screen.GetDrawLayer();
    // The contents change hands, not the objects. The screen keeps its layer pointer, now 2 pixels
    // wide, and the test still owns the other image, now of screen width, and has to delete it.
    EXPECT_TRUE(screen.SwapDrawBuffer(other));
    EXPECT_EQ(screen.GetDrawLayer(), layer);
    EXPECT_EQ(layer->GetWidth(), 2);
    EXPECT_EQ(other->GetWidth(), kWidth);
    // Null is accepted and counts as success.
    EXPECT_TRUE(screen.SwapDrawBuffer(nullptr));
    kuv::g_GrpCtrl.Delete(other);
}

TEST_F(GmBaseTest, SoundEffectsPlayOnceAtTheEffectVolumeWhenSoundIsAllowed)
{
    LoadSounds();
    EXPECT_EQ(host.soundsMade, (std::vector<std::string>{"hover.wav", "select.wav"}));
    screen.PlaySE(1);
    screen.PlaySE(1);
    ASSERT_EQ(hoverSound->plays.size(), 2u);
    EXPECT_EQ(hoverSound->GetVolume(), 300);
    EXPECT_EQ(hoverSound->volumeSets, 1);   // set only when it differs
    EXPECT_FALSE(hoverSound->plays[1].loop);

    // A sound asked for while the host forbids it is dropped, not kept for later: the count is
    // still 2 at the end of the test.
    host.canPlaySound = false;
    screen.PlaySE(1);
    EXPECT_EQ(hoverSound->plays.size(), 2u);
    host.canPlaySound = true;
    screen.PlaySE(0);   // an empty slot
    screen.PlaySE(7);   // no such slot
    EXPECT_EQ(screen.LoadSE(9, "x.wav"), nullptr);

    // Replacing a slot gives the old sound back; a sound that does not load leaves it empty.
    host.failSounds = true;
    EXPECT_EQ(screen.LoadSE(1, "missing.wav"), nullptr);
    // The old sound goes back even though its replacement failed to load. The test reads its play
    // count afterwards, so the fake host has to keep a returned sound readable.
    EXPECT_EQ(host.soundsDeleted, std::vector<kuv::ISound*>{hoverSound});
    screen.PlaySE(1);
    EXPECT_EQ(hoverSound->plays.size(), 2u);
}

TEST_F(GmBaseTest, PolledInputHoversPressesAndChoosesLikeTheMouse)
{
    LoadSounds();
    host.cursor = POINT{16 * 1 + 4, 4};
    // The result tells whether anything changed, so a second poll with the same cursor and keys
    // returns false.
    EXPECT_TRUE(screen.PollInput());
    EXPECT_EQ(States(), (std::vector<int>{-1, 1, -1, -1}));
    EXPECT_FALSE(screen.PollInput());   // nothing changed

    host.keysDown[VK_LBUTTON] = true;
    EXPECT_TRUE(screen.PollInput());
    EXPECT_EQ(StateOf(1), 2);
    EXPECT_EQ(screen.GetPressedIndex(), 1);
    EXPECT_FALSE(screen.PollInput());   // held: nothing until it comes up

    host.keysDown[VK_LBUTTON] = false;
    EXPECT_TRUE(screen.PollInput());
    // The choice falls on the release, not the press. The hover sound stays at one play because
    // the pointer never left the button.
    EXPECT_EQ(screen.selections, std::vector<int>{1});
    EXPECT_EQ(Plays(), (std::pair<size_t, size_t>{1, 1}));
    EXPECT_EQ(StateOf(1), 1);
    EXPECT_FALSE(screen.PollInput());   // chosen once, not again on every frame
    EXPECT_EQ(screen.selections, std::vector<int>{1});

    host.windowActive = false;
    host.cursor = POINT{70, 20};
    // With the window inactive the poll ignores the cursor, so the hover stays on 1 although the
    // pointer now stands on empty space.
    EXPECT_FALSE(screen.PollInput());
    EXPECT_EQ(screen.GetHoverIndex(), 1);
}

TEST_F(GmBaseTest, PolledKeysActOnReleaseAndAnyPointerMoveEndsKeyMode)
{
    for (int i = 0; i < kButtons; ++i) screen.SetNeighbours(i, 255, 255, uint8_t(i == 0 ? 255 : i - 1), uint8_t(i + 1));
    host.cursor = POINT{70, 20};
    // This poll takes in the pointer's place before any key is used; otherwise the jump to (70,
    // 20) could count as a pointer move during the key polls.
    screen.PollInput();

    // A held arrow: a key-down every frame, the move once on release.
    host.keysDown[VK_RIGHT] = true;
    EXPECT_FALSE(screen.PollInput());
    EXPECT_FALSE(screen.PollInput());
    // Key mode begins with the key going down, while the cursor stays at 255 until the release.
    EXPECT_TRUE(screen.IsKeyMode());
    EXPECT_EQ(screen.GetKeyCursor(), 255);
    host.keysDown[VK_RIGHT] = false;
    screen.PollInput();
    EXPECT_EQ(screen.GetKeyCursor(), 0);
    host.keysDown[VK_RIGHT] = true;
    screen.PollInput();
    host.keysDown[VK_RIGHT] = false;
    screen.PollInput();
    EXPECT_EQ(screen.GetKeyCursor(), 1);
    EXPECT_EQ(States(), (std::vector<int>{0, 1, -1, -1}));

    // The pointer moves sideways only: key mode ends all the same.
    host.cursor.x += 1;
    screen.PollInput();
    EXPECT_FALSE(screen.IsKeyMode());
    EXPECT_EQ(screen.GetKeyCursor(), 255);
    EXPECT_EQ(StateOf(1), 0);

    // And vertically only.
    host.keysDown[VK_LEFT] = true;
    screen.PollInput();
    host.keysDown[VK_LEFT] = false;
    screen.PollInput();
    EXPECT_TRUE(screen.IsKeyMode());
    host.cursor.y += 1;
    screen.PollInput();
    EXPECT_FALSE(screen.IsKeyMode());
}

TEST_F(GmBaseTest, StartTransitionCrossFadesTheScreenToTheImage)
{
    fxtest::FakeEffectScreen effectScreen(kWidth, kHeight);
    host.effectScreen = &effectScreen;
    kuv::IGraphic* image = kuv::g_GrpCtrl.New(kWidth, kHeight);
    ASSERT_NE(image, nullptr);
    image->Fill(200, 0, 0, 255);

    // The fade runs to its end inside this call: when it returns, frames have been shown and the
    // back buffer already holds the image.
    EXPECT_TRUE(screen.StartTransition(2, image, 250));
    EXPECT_FALSE(effectScreen.frames.empty());
    // Fill takes red first but Px lists it third, so both mean red 200. In the window's value that
    // is 0xc8 in the third byte from the bottom, and the mask drops the top byte.
    EXPECT_EQ(PixelAt(*host.backBuffer, 5, 5), (Px{0, 0, 200, 255}));
    EXPECT_EQ(effectScreen.WindowAt(5, 5) & 0xffffff, 0xc80000u);

    EXPECT_FALSE(screen.StartTransition(3, image, 250));   // only the cross-fade is known
    host.effectScreen = nullptr;
    EXPECT_FALSE(screen.StartTransition(2, image, 250));   // no window to draw to
    kuv::g_GrpCtrl.Delete(image);
}

TEST(BtnTest, DrawsItsStateCellsFromItsOwnOrTheSharedImage)
{
    testsupport::LogCapture log;
    // Taken before anything is made, so the last check also shows that the button gave back its
    // own copy.
    const int32_t poolCount = kuv::g_GrpCtrl.GetCount();
    kuv::IGraphic* art = kuv::g_GrpCtrl.New(4, 1);
    kuv::IGraphic* target = kuv::g_GrpCtrl.New(8, 2);
    ASSERT_NE(art, nullptr);
    ASSERT_NE(target, nullptr);
    // The red value names the source column: 10, 11, 12 and 13 for x 0 to 3.
    imgtest::Paint(*art, [](int32_t x, int32_t) { return Px{0, 0, uint8_t(10 + x), 255}; });
    // Six numbers for each of the states 0 to 3: target x and y, source x and y, width and height.
    // State 3 draws from source (3, 0) to target (6, 1), with a size of 2 x 1.
    const int32_t cells[24] = {0, 0, 0, 0, 1, 1,  1, 0, 1, 0, 1, 1,  2, 0, 2, 0, 1, 1,  6, 1, 3, 0, 2, 1};
    {
        // The inner block ends the button's life before the art it shares is deleted and the pool
        // is counted.
        kuv::CBtn button;
        button.SetCells(cells);
        RECT r{1, 1, 1, 1};
        EXPECT_EQ(*button.DrawState(&r, target, 0), (RECT{0, 0, 0, 0}));   // no image yet

        button.SetSharedGrp(art);
        EXPECT_EQ(*button.DrawState(&r, target, 3), (RECT{6, 1, 8, 2}));
        EXPECT_EQ(PixelAt(*target, 6, 1).r, 13);
        // A state past 3 or a missing target draws nothing and gives an empty rectangle,
        // overwriting what r held.
        EXPECT_EQ(*button.DrawState(&r, target, 4), (RECT{0, 0, 0, 0}));
        EXPECT_EQ(*button.DrawState(&r, nullptr, 1), (RECT{0, 0, 0, 0}));

        ASSERT_TRUE(button.SetBtnGrp(art));
        ASSERT_NE(button.GetOwnGrp(), nullptr);
        EXPECT_STREQ(button.GetOwnGrp()->GetName(), "CBtn clone");
        art->Fill(99, 0, 0, 255);   // the button draws from its own copy
        EXPECT_EQ(*button.DrawState(&r, target, 2), (RECT{2, 0, 3, 1}));
        // Red 12 is column 2 as it was when copied; 99 would mean the button had read the changed
        // art.
        EXPECT_EQ(PixelAt(*target, 2, 0).r, 12);

        EXPECT_TRUE(log.lines.empty());
        // Passing null fails and logs a line, but it also drops the copy the button had.
        EXPECT_FALSE(button.SetBtnGrp(nullptr));
        EXPECT_EQ(log.lines, std::vector<std::string>{"CBtn::SetBtnGrp(){ m_pBtnGrp == NULL }\n"});
        EXPECT_EQ(button.GetOwnGrp(), nullptr);
        // Without its own image it falls back on the shared one.
        EXPECT_EQ(*button.DrawState(&r, target, 1), (RECT{1, 0, 2, 1}));
        EXPECT_EQ(PixelAt(*target, 1, 0).r, 99);
    }
    kuv::g_GrpCtrl.Delete(art);
    kuv::g_GrpCtrl.Delete(target);
    EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), poolCount);
}

TEST_F(GmBaseTest, ButtonCountsAndIndicesAreChecked)
{
    const int32_t cells[24] = {};
    EXPECT_FALSE(screen.SetBtn(kButtons, nullptr, cells));
    EXPECT_FALSE(screen.SetBtn(-1, nullptr, cells));
    // The refused count leaves the old one in place, as the next check shows.
    EXPECT_FALSE(screen.SetBtnCount(256));
    EXPECT_EQ(screen.GetBtnCount(), kButtons);
    EXPECT_TRUE(screen.SetBtnCount(2));
    EXPECT_EQ(screen.GetBtnCount(), 2);
    RECT r{1, 1, 1, 1};
    // Button 3 is out of range once the count is 2, while button 1 keeps its cells through the
    // change.
    EXPECT_EQ(*screen.GetBtnRect(&r, 3, 1), (RECT{0, 0, 0, 0}));
    EXPECT_EQ(*screen.GetBtnRect(&r, 1, 1), ButtonRect(1));
    // 0x7fffffff is the largest signed 32-bit value, so adding anything to it would overflow; such
    // a rectangle is refused.
    EXPECT_FALSE(screen.SetSelRect(0, 0x7fffffff, 0, 10, 10));
}

}  // namespace
