// The screen base under the keyboard: the neighbour table, the start index, buttons that cannot
// be chosen, Enter, and the hand-over between pointer and keyboard.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/screens/ScreenFixture.h"

namespace {

using kuv::VK_DOWN;
using kuv::VK_LEFT;
using kuv::VK_RIGHT;
using kuv::VK_UP;
using scrtest::ScreenTest;

// The tests send key-down and key-up pairs to the screen and compare the cursor, the looks of the
// four buttons and the sound counts afterwards. Run works through a table of arrow keys, and
// PressEnter covers Enter. Looks, cursor and counts carry over from step to step and from one Run
// to the next within a test, so the steps only hold in their order. The value 255 means no button,
// both as a neighbour and as the cursor.
constexpr uint8_t kNo = 255;

// One arrow key and what holds after its release. The states are -1 never painted, 0 normal, 1
// selected, 2 pressed and 3 disabled; plays are running totals of sound effects 1 and 2, not the
// sounds of this step alone.
struct KeyStep {
    const char* what;
    uint32_t key;
    int cursor;
    std::vector<int> states;
    std::pair<size_t, size_t> plays;
};

class GmBaseKeyTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        LoadSounds();
    }
    // A row: left and right neighbours (255 at the ends), nothing up or down.
    void FillRow()
    {
        // With four buttons, button 0 gets 255 on its left and button 3 gets 255 on its right,
        // while button 1 gets 0 and 2.
        for (int i = 0; i < kButtons; ++i) {
            screen.SetNeighbours(i, kNo, kNo, uint8_t(i == 0 ? kNo : i - 1), uint8_t(i == kButtons - 1 ? kNo : i + 1));
        }
    }
    void Run(const std::vector<KeyStep>& steps)
    {
        for (const KeyStep& s : steps) {
            SCOPED_TRACE(s.what);
            EXPECT_TRUE(screen.OnKeyDown(s.key, 1, 0));
            EXPECT_TRUE(screen.OnKeyUp(s.key, 1, kuv::KF_REPEAT | kuv::KF_UP));
            EXPECT_TRUE(screen.IsKeyMode());
            EXPECT_EQ(screen.GetKeyCursor(), s.cursor);
            EXPECT_EQ(States(), s.states);
            EXPECT_EQ(Plays(), s.plays);
        }
    }
    void PressEnter()
    {
        EXPECT_TRUE(screen.OnKeyDown(VK_RETURN, 1, 0));
        // The release of Enter returns false whether it chose a button or nothing, unlike the
        // release of an arrow in Run.
        EXPECT_FALSE(screen.OnKeyUp(VK_RETURN, 1, kuv::KF_REPEAT | kuv::KF_UP));
    }
};

TEST_F(GmBaseKeyTest, WithoutATableEveryArrowGoesToButtonZero)
{
    // An unset neighbour reads as 0, not 255, so an arrow on button 0 leads back to button 0 and
    // still plays its sound.
    Run({
        {"down", VK_DOWN, 0, {1, -1, -1, -1}, {1, 0}},
        {"left", VK_LEFT, 0, {1, -1, -1, -1}, {2, 0}},
        {"up", VK_UP, 0, {1, -1, -1, -1}, {3, 0}},
    });
    EXPECT_EQ(host.invalidations.back(), ButtonRect(0));
}

TEST_F(GmBaseKeyTest, ArrowsFollowTheNeighboursAndStartAgainPastAnEdge)
{
    FillRow();
    Run({
        {"first arrow: the start index", VK_RIGHT, 0, {1, -1, -1, -1}, {1, 0}},
        {"right", VK_RIGHT, 1, {0, 1, -1, -1}, {2, 0}},
        {"right", VK_RIGHT, 2, {0, 0, 1, -1}, {3, 0}},
        {"right", VK_RIGHT, 3, {0, 0, 0, 1}, {4, 0}},
        {"past the edge: nothing selected, still a sound", VK_RIGHT, kNo, {0, 0, 0, 0}, {5, 0}},
        {"again from the start index", VK_RIGHT, 0, {1, 0, 0, 0}, {6, 0}},
        {"up: no neighbour", VK_UP, kNo, {0, 0, 0, 0}, {7, 0}},
    });
    // Nothing was painted for "nothing selected": the whole area is reported.
    EXPECT_EQ(host.invalidations.back(), (RECT{-1, -1, -1, -1}));

    // The cursor is at 255 here, so the next arrow takes the start index whatever its direction:
    // left lands on 2.
    screen.SetStartIndex(2);
    Run({{"another start index", VK_LEFT, 2, {0, 0, 1, 0}, {8, 0}}});
}

TEST_F(GmBaseKeyTest, TheCursorPassesOverButtonsThatCannotBeChosen)
{
    FillRow();
    screen.EnableBtn(1, false, true);
    screen.unselectable = 2;   // shown, enabled, but the screen will not take it
    Run({
        {"start", VK_RIGHT, 0, {1, 3, -1, -1}, {1, 0}},
        {"over the disabled and the unselectable one", VK_RIGHT, 3, {0, 3, -1, 1}, {2, 0}},
        {"back again", VK_LEFT, 0, {1, 3, -1, 0}, {3, 0}},
    });
}

TEST_F(GmBaseKeyTest, ACycleOfDisabledButtonsSelectsNothingAndEnterChoosesNothing)
{
    // Right leads from 0 to 1, from 1 to 2 and from 2 back to 1. Both 1 and 2 are disabled, so the
    // search has to give up instead of circling forever.
    screen.SetNeighbours(0, kNo, kNo, kNo, 1);
    screen.SetNeighbours(1, kNo, kNo, kNo, 2);
    screen.SetNeighbours(2, kNo, kNo, kNo, 1);
    screen.EnableBtn(1, false, true);
    screen.EnableBtn(2, false, true);
    Run({
        {"start", VK_RIGHT, 0, {1, 3, 3, -1}, {1, 0}},
        {"into the cycle", VK_RIGHT, kNo, {0, 3, 3, -1}, {2, 0}},
    });
    PressEnter();
    // Enter without a cursor still reports a selection, with 255 as its index, but plays no sound.
    EXPECT_EQ(screen.selections, std::vector<int>{kNo});
    EXPECT_EQ(screen.GetResult(), kNo);
    EXPECT_EQ(Plays(), (std::pair<size_t, size_t>{2, 0}));
    EXPECT_EQ(States(), (std::vector<int>{0, 3, 3, -1}));
}

TEST_F(GmBaseKeyTest, EnterPressesAndChoosesTheCursorButton)
{
    FillRow();
    Run({{"start", VK_RIGHT, 0, {1, -1, -1, -1}, {1, 0}}, {"right", VK_RIGHT, 1, {0, 1, -1, -1}, {2, 0}}});
    EXPECT_TRUE(screen.OnKeyDown(VK_RETURN, 1, 0));
    EXPECT_EQ(StateOf(1), 2);
    EXPECT_FALSE(screen.OnKeyUp(VK_RETURN, 1, kuv::KF_REPEAT | kuv::KF_UP));
    EXPECT_EQ(screen.selections, std::vector<int>{1});
    EXPECT_EQ(Plays(), (std::pair<size_t, size_t>{2, 1}));

    // A cursor button disabled meanwhile is no longer the cursor.
    screen.EnableBtn(1, false, true);
    EXPECT_EQ(screen.GetKeyCursor(), kNo);
    PressEnter();
    EXPECT_EQ(screen.selections, (std::vector<int>{1, kNo}));
    EXPECT_EQ(Plays(), (std::pair<size_t, size_t>{2, 1}));
    EXPECT_EQ(StateOf(1), 3);

    // Other keys are not taken on release.
    EXPECT_FALSE(screen.OnKeyUp(VK_SPACE, 1, kuv::KF_UP));
}

TEST_F(GmBaseKeyTest, TheKeyboardStartsFromTheHoverAndThePointerTakesOver)
{
    FillRow();
    // x is 36, inside button 2, so the arrow below goes on to 3 instead of to the start index 0.
    ASSERT_TRUE(screen.OnMouseMove(0, 16 * 2 + 4, 4));
    EXPECT_EQ(Plays(), (std::pair<size_t, size_t>{1, 0}));
    Run({{"right from the hovered button", VK_RIGHT, 3, {-1, -1, 0, 1}, {2, 0}}});
    EXPECT_EQ(screen.GetHoverIndex(), 255);

    // The pointer ends key mode and gives the cursor button its normal look back.
    screen.OnMouseMove(0, 70, 20);
    EXPECT_FALSE(screen.IsKeyMode());
    EXPECT_EQ(screen.GetKeyCursor(), kNo);
    EXPECT_EQ(States(), (std::vector<int>{-1, -1, 0, 0}));
}

}  // namespace
