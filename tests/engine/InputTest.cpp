/*
 * Checks that input state comes from three places: key events set through SetKeyDown, a window
 * asked for the cursor, and an optional source that tells which keys are still held. Two fakes
 * stand in for the window and the source, so a test can change their answers between calls. The
 * last test covers the default text style instead.
 */
#include "engine/Input.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstring>

#include "engine/TextStyle.h"

namespace {

// Answers with a fixed position, or fails without touching the point when available is false.
class FakeWindow : public plat::ICursorSource {
public:
    bool GetCursorClientPos(POINT& point) override
    {
        if (!available) return false;
        point = position;
        return true;
    }
    bool available = true;
    POINT position{12, 34};
};

TEST(InputTest, CursorNeedsAWindowThatKnowsThePosition)
{
    org::CInput input;
    POINT point{-1, -1};
    EXPECT_FALSE(input.GetCursorPos(point));

    FakeWindow window;
    input.SetWindow(&window);
    ASSERT_TRUE(input.GetCursorPos(point));
    EXPECT_EQ(point.x, 12);
    EXPECT_EQ(point.y, 34);

    window.available = false;
    point = {-1, -1};
    EXPECT_FALSE(input.GetCursorPos(point));
    EXPECT_EQ(point.x, -1);   // untouched on failure

    // With the window detached the cursor is unknown again, as it was at the start.
    input.SetWindow(nullptr);
    EXPECT_FALSE(input.GetCursorPos(point));
}

TEST(InputTest, HeldKeysArePolled)
{
    org::CInput input;
    EXPECT_FALSE(input.IsKeyDown(VK_CONTROL));
    input.SetKeyDown(VK_CONTROL, true);
    input.SetKeyDown(VK_LBUTTON, true);
    EXPECT_TRUE(input.IsKeyDown(VK_CONTROL));
    input.SetKeyDown(VK_CONTROL, false);
    EXPECT_FALSE(input.IsKeyDown(VK_CONTROL));
    // The mouse button is still down here, so this shows that keys without a release event are let
    // go too.
    input.ReleaseAllKeys();
    EXPECT_FALSE(input.IsKeyDown(VK_LBUTTON));
    EXPECT_EQ(input.GetJoypad().GetValue(), 0);
}

// Reports whatever bits the test has set in held, indexed by virtual key code.
class FakeHeldSource : public plat::IHeldInputSource {
public:
    void GetHeld(std::bitset<256>& out) override { out = held; }
    std::bitset<256> held;
};

TEST(InputTest, RefreshLetsGoOfWhatTheWindowSystemNoLongerHolds)
{
    org::CInput input;
    input.SetKeyDown(VK_CONTROL, true);
    // Refresh returns whether it let go of any key.
    EXPECT_FALSE(input.Refresh()) << "without a source only events count";
    EXPECT_TRUE(input.IsKeyDown(VK_CONTROL));

    FakeHeldSource source;
    input.SetHeldSource(&source);
    input.SetKeyDown(VK_LBUTTON, true);
    source.held[VK_LBUTTON] = true;
    source.held[VK_SPACE] = true;   // held elsewhere: not taken up
    // A key stays down only if an event pressed it and the source still holds it: control fails
    // the second condition, space the first, and the left button meets both.
    EXPECT_TRUE(input.Refresh());
    EXPECT_FALSE(input.IsKeyDown(VK_CONTROL));
    EXPECT_TRUE(input.IsKeyDown(VK_LBUTTON));
    EXPECT_FALSE(input.IsKeyDown(VK_SPACE));
    EXPECT_FALSE(input.Refresh()) << "nothing more to let go";

    // The result tells whether anything was down: true for the left button, then false on the
    // repeated call below.
    EXPECT_TRUE(input.ReleaseAllKeys());
    EXPECT_FALSE(input.IsKeyDown(VK_LBUTTON));
    EXPECT_FALSE(input.ReleaseAllKeys());
}

TEST(TextStyleTest, DefaultFontIsAFreshValueEachTime)
{
    // Bound as handed out (no copy of ours in between), so a change reaches whatever the call
    // gave: a fresh value must leave the next call's defaults alone.
    auto&& style = GetDefaultFont();
    EXPECT_EQ(style.textSize, 28);
    EXPECT_EQ(style.rubySize, 8);
    EXPECT_EQ(style.charaSpace, 0);
    EXPECT_EQ(style.lineSpace, 2);
    EXPECT_STREQ(style.faceName, "ＭＳ ゴシック");
    // The length pins the encoding, since the same name in UTF-8 would take 19 bytes.
    EXPECT_EQ(std::strlen(style.faceName), 13u);   // CP932: six double-byte characters and a space
    EXPECT_EQ(style.weight, 400);
    EXPECT_EQ(style.color.red, 255);
    EXPECT_EQ(style.color.green, 255);
    EXPECT_EQ(style.color.blue, 255);
    EXPECT_EQ(style.option, 40u);

    // If the defaults were shared, this 99 would show up in the next call.
    style.textSize = 99;
    EXPECT_EQ(GetDefaultFont().textSize, 28);
}

}  // namespace
