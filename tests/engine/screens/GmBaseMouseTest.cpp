// The screen base under the mouse: hover, press, release inside and outside, the button-up that
// went elsewhere, disabled buttons and the dirty area reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/screens/ScreenFixture.h"

namespace {

using kuv::MK_LBUTTON;
using kuv::VK_RIGHT;
using scrtest::ScreenTest;

enum class Act { Move, Down, Up };

struct Step {
    const char* what;
    Act act;
    uint32_t flags;
    int at;                      // button to point at; -1: empty space
    bool result;
    std::vector<int> states;     // per button; -1 never painted
    int hover, pressed;
    std::pair<size_t, size_t> plays;   // sound effects 1 and 2 so far
    std::vector<int> selections;
    RECT report;                 // the last area reported so far
};

POINT At(int button)
{
    return button < 0 ? POINT{70, 20} : POINT{16 * button + 4, 4};
}

class GmBaseMouseTest : public ScreenTest {
protected:
    void Run(const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            const POINT p = At(s.at);
            bool result = false;
            switch (s.act) {
            case Act::Move: result = screen.OnMouseMove(s.flags, p.x, p.y); break;
            case Act::Down: result = screen.OnLButtonDown(s.flags, p.x, p.y); break;
            case Act::Up: result = screen.OnLButtonUp(s.flags, p.x, p.y); break;
            }
            EXPECT_EQ(result, s.result);
            EXPECT_EQ(States(), s.states);
            EXPECT_EQ(screen.GetHoverIndex(), s.hover);
            EXPECT_EQ(screen.GetPressedIndex(), s.pressed);
            EXPECT_EQ(Plays(), s.plays);
            EXPECT_EQ(screen.selections, s.selections);
            ASSERT_FALSE(host.invalidations.empty());
            EXPECT_EQ(host.invalidations.back(), s.report);
        }
    }
};

TEST_F(GmBaseMouseTest, HoverPressAndReleaseFollowTheButtons)
{
    LoadSounds();
    const RECT b0 = ButtonRect(0), b1 = ButtonRect(1), b3 = ButtonRect(3);
    Run({
        {"hover 1", Act::Move, 0, 1, true, {-1, 1, -1, -1}, 1, 255, {1, 0}, {}, b1},
        {"still on 1: nothing new", Act::Move, 0, 1, false, {-1, 1, -1, -1}, 1, 255, {1, 0}, {}, b1},
        {"press 1", Act::Down, MK_LBUTTON, 1, true, {-1, 2, -1, -1}, 255, 1, {1, 0}, {}, b1},
        {"drag off", Act::Move, MK_LBUTTON, -1, true, {-1, 0, -1, -1}, 255, 255, {1, 0}, {}, b1},
        {"release off: nothing chosen", Act::Up, 0, -1, false, {-1, 0, -1, -1}, 255, 255, {1, 0}, {}, b1},
        {"press 3", Act::Down, MK_LBUTTON, 3, true, {-1, 0, -1, 2}, 255, 3, {1, 0}, {}, b3},
        {"release on 3 chooses it", Act::Up, 0, 3, true, {-1, 0, -1, 1}, 3, 255, {1, 1}, {3}, b3},
        {"press 2 (3 loses its hover)", Act::Down, MK_LBUTTON, 2, true, {-1, 0, 2, 0}, 255, 2, {1, 1}, {3},
         RECT{32, 0, 56, 8}},
        {"release on 1 without a move: nothing chosen, 2 back to normal", Act::Up, 0, 1, true, {-1, 1, 0, 0}, 1, 255,
         {2, 1}, {3}, RECT{16, 0, 40, 8}},
        {"press 0", Act::Down, MK_LBUTTON, 0, true, {2, 0, 0, 0}, 255, 0, {2, 1}, {3}, RECT{0, 0, 24, 8}},
        {"move over 0 with the button up elsewhere: a click", Act::Move, 0, 0, true, {1, 0, 0, 0}, 0, 255, {3, 2},
         {3, 0}, b0},
    });
    EXPECT_EQ(screen.GetResult(), 0);
    EXPECT_EQ(hoverSound->plays[0].fadeIn, 0u);
    EXPECT_FALSE(hoverSound->plays[0].loop);
}

TEST_F(GmBaseMouseTest, AButtonThatPaintsNothingDoesNotStretchTheReport)
{
    // Button 3 paints nothing: its cells are all zero.
    const int32_t none[24] = {};
    ASSERT_TRUE(screen.SetBtn(3, nullptr, none));
    EXPECT_FALSE(screen.OnMouseMove(0, At(3).x, At(3).y));
    EXPECT_TRUE(host.invalidations.empty());
    EXPECT_EQ(screen.GetHoverIndex(), 3);

    EXPECT_TRUE(screen.OnMouseMove(0, At(2).x, At(2).y));
    ASSERT_EQ(host.invalidations.size(), 1u);
    EXPECT_EQ(host.invalidations[0], ButtonRect(2));

    screen.Invalidate(nullptr);
    EXPECT_EQ(host.invalidations.back(), (RECT{-1, -1, -1, -1}));
}

TEST_F(GmBaseMouseTest, ADisabledButtonKeepsItsLookAndIsNotHit)
{
    ASSERT_TRUE(screen.OnMouseMove(0, At(1).x, At(1).y));
    screen.EnableBtn(1, false, true);
    EXPECT_EQ(StateOf(1), 3);
    EXPECT_EQ(screen.GetHoverIndex(), 255);
    EXPECT_EQ(host.invalidations.back(), ButtonRect(1));
    EXPECT_FALSE(screen.IsBtnEnabled(1));

    // Pointing at it or away from it does not paint over the disabled look.
    screen.OnMouseMove(0, At(1).x, At(1).y);
    screen.OnLButtonDown(MK_LBUTTON, At(1).x, At(1).y);
    screen.OnLButtonUp(0, At(1).x, At(1).y);
    screen.OnMouseMove(0, At(-1).x, At(-1).y);
    EXPECT_EQ(StateOf(1), 3);
    EXPECT_TRUE(screen.selections.empty());

    screen.EnableBtn(1, true, true);
    EXPECT_EQ(StateOf(1), 0);
    // Without redraw only the hit map changes.
    screen.EnableBtn(2, false, false);
    EXPECT_EQ(StateOf(2), -1);
    EXPECT_EQ(screen.GetSelIdx().HitTest(At(2).x, At(2).y), -1);
}

TEST_F(GmBaseMouseTest, RightButtonAndWheelKeepTheBaseAnswers)
{
    EXPECT_TRUE(screen.OnRButtonDown(0, 1, 1));
    EXPECT_FALSE(screen.OnRButtonUp(0, 1, 1));
    EXPECT_TRUE(screen.OnMouseWheel(0, 120, 1, 1));

    // Without a current layer every handler ignores its input.
    screen.Release();
    EXPECT_FALSE(screen.OnMouseMove(0, At(1).x, At(1).y));
    EXPECT_FALSE(screen.OnLButtonDown(MK_LBUTTON, At(1).x, At(1).y));
    EXPECT_FALSE(screen.OnLButtonUp(0, At(1).x, At(1).y));
    EXPECT_FALSE(screen.OnRButtonDown(0, 1, 1));
    EXPECT_FALSE(screen.OnKeyDown(VK_RETURN, 1, 0));
    EXPECT_FALSE(screen.OnKeyUp(VK_RETURN, 1, 0));
    EXPECT_EQ(screen.GetHoverIndex(), 255);
    EXPECT_TRUE(screen.selections.empty());
}

TEST_F(GmBaseMouseTest, APressLetGoElsewhereIsChosenByTheNextMoveOverItsButton)
{
    LoadSounds();
    ASSERT_TRUE(screen.OnLButtonDown(MK_LBUTTON, At(1).x, At(1).y));
    host.keysDown[VK_LBUTTON] = true;

    // Another key went up elsewhere: the button is still held, the press stays.
    screen.OnHeldInputLost();
    EXPECT_EQ(screen.GetPressedIndex(), 1);
    EXPECT_EQ(StateOf(1), 2);

    // The button itself went up in a box: the press waits for the pointer, and the next move
    // over the button, which carries no button flag now, chooses it with both sounds.
    host.keysDown[VK_LBUTTON] = false;
    screen.OnHeldInputLost();
    EXPECT_EQ(screen.GetPressedIndex(), 1);
    EXPECT_TRUE(screen.OnMouseMove(0, At(1).x, At(1).y));
    EXPECT_EQ(screen.selections, std::vector<int>{1});
    EXPECT_EQ(StateOf(1), 1);
    EXPECT_EQ(screen.GetPressedIndex(), 255);
    EXPECT_EQ(Plays(), (std::pair<size_t, size_t>{1, 1}));
}

TEST_F(GmBaseMouseTest, KeysLetGoElsewhereAreNotTakenAsReleases)
{
    LoadSounds();
    // Polled: Enter held on the keyboard cursor, let go while a box had the input.
    host.cursor = At(-1);
    screen.PollInput();
    host.keysDown[VK_RIGHT] = true;
    screen.PollInput();
    host.keysDown[VK_RIGHT] = false;
    screen.PollInput();
    ASSERT_EQ(screen.GetKeyCursor(), 0);
    host.keysDown[VK_RETURN] = true;
    screen.PollInput();
    EXPECT_EQ(StateOf(0), 2);
    host.keysDown[VK_RETURN] = false;
    screen.OnHeldInputLost();
    EXPECT_EQ(StateOf(0), 1);
    screen.PollInput();
    EXPECT_TRUE(screen.selections.empty());

    // The same through key events: the cursor button loses its pressed look.
    EXPECT_TRUE(screen.OnKeyDown(VK_RETURN, 1, 0));
    EXPECT_EQ(StateOf(0), 2);
    screen.OnHeldInputLost();
    EXPECT_EQ(StateOf(0), 1);
    EXPECT_TRUE(screen.selections.empty());
}

}  // namespace
