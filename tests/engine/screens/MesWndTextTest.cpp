// The message window's text: the speaker row, the body's second row, the reveal at the player's
// speed and its end, and texts that give the reveal nothing to do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/KuvApp.h"
#include "tests/engine/screens/MesWndFixture.h"

namespace {

using kuv::CMesWnd;
using kuv::REVEAL_DONE;
using kuv::REVEAL_NONE;
using kuv::REVEAL_RUNNING;
using scrtest::MesWndTest;

// Default style: text 28, ruby 8, line space 2. Rows are 38 apart; the body's first row starts
// at 16 + 38 = 54 in the layer (its ruby line), its text 8 lower.
constexpr int32_t kBodyTop = 54;
constexpr int32_t kRowHeight = 38;
// Wraps into two rows of the 200-pixel layer.
const char* const kLongText = "ABCDEFGHIJKLMNOPQRSTU";

class MesWndTextTest : public MesWndTest {
protected:
    void SetUp() override
    {
        MesWndTest::SetUp();
        window->Show(0);
        host.waitCalls.clear();
    }
    bool WaitText() { return host.waits[kuv::WAIT_TEXT]; }
    // The text entry of a row: {x, y, width, height} in layer coordinates; all -1 when absent.
    RECT Row(int entry) const
    {
        const kuv::SPRITE_ENTRY* e = window->GetEntry(entry);
        if (e == nullptr) return RECT{-1, -1, -1, -1};
        EXPECT_EQ(e->sx, e->dx - window->GetTextRect().left);
        EXPECT_EQ(e->sy, e->dy - window->GetTextRect().top);
        EXPECT_EQ(e->graphic, CMesWnd::kTextImage);
        return RECT{e->sx, e->sy, e->width, e->height};
    }
};

struct RevealCase {
    int32_t speed;
    uint32_t ms;
    uint32_t revealed;
    uint8_t state;
};

TEST_F(MesWndTextTest, TheRevealMovesTextHeightPixelsPerQuarterSpeedMilliseconds)
{
    const std::vector<RevealCase> table = {
        {40, 0, 0, REVEAL_RUNNING},     // no time passed: nothing
        {40, 5, 14, REVEAL_RUNNING},    // 28 x 5 / 10
        {40, 100, 280, REVEAL_RUNNING}, // 28 x 100 / 10
        {255, 7, 3, REVEAL_RUNNING},    // 28 x 7 / 63
        {4, 3, 84, REVEAL_RUNNING},
        {40, 1000, 2800, REVEAL_DONE},
        {3, 1, 0, REVEAL_DONE},         // below 4: the whole text at the first step
    };
    for (const RevealCase& c : table) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", " << c.ms << " ms");
        ASSERT_TRUE(window->SetText(kLongText, c.speed));
        EXPECT_TRUE(WaitText());
        EXPECT_EQ(window->GetRevealState(), REVEAL_RUNNING);
        EXPECT_EQ(Row(3), (RECT{-1, -1, -1, -1}));   // nothing of the body shown yet
        clock.now += c.ms;
        window->UpdateReveal();
        EXPECT_EQ(window->GetRevealed(), c.revealed);
        EXPECT_EQ(window->GetRevealState(), c.state);
        EXPECT_EQ(WaitText(), c.state == REVEAL_RUNNING);
    }
}

TEST_F(MesWndTextTest, RowsGrowToTheRightAndTheNextRowFollows)
{
    ASSERT_TRUE(window->SetText(kLongText, 40));
    const RECT extent = window->GetTextExtent();
    const int32_t width = extent.right - extent.left;
    ASSERT_GT(extent.bottom, kBodyTop + kRowHeight + 8);   // more than one row
    ASSERT_LT(width, 280);

    clock.now += 5;
    window->UpdateReveal();
    EXPECT_EQ(Row(3), (RECT{16, kBodyTop, 14, kRowHeight}));
    clock.now += 5;
    window->UpdateReveal();
    EXPECT_EQ(Row(3), (RECT{16, kBodyTop, 28, kRowHeight}));

    // 280 pixels in all: 28 shown, one step of the extent's width ends the first row, the rest
    // goes to the second.
    clock.now += 90;
    window->UpdateReveal();
    EXPECT_EQ(Row(3), (RECT{16, kBodyTop, 28 + width, kRowHeight}));
    EXPECT_EQ(Row(4), (RECT{16, kBodyTop + kRowHeight, 252 - width, kRowHeight}));
    EXPECT_TRUE(WaitText());

    // While the player keeps the window hidden the reveal waits.
    window->SlideWindow(false, 0);
    clock.now += 1000;
    window->UpdateReveal();
    EXPECT_EQ(window->GetRevealed(), 280u);
    window->SlideWindow(true, 0);
    window->UpdateReveal();

    EXPECT_EQ(window->GetRevealState(), REVEAL_DONE);
    EXPECT_FALSE(WaitText());
    // Every row of the extent got its entry, the last one included.
    const int rows = (extent.bottom - kBodyTop + kRowHeight - 1) / kRowHeight;
    ASSERT_GE(rows, 2);
    EXPECT_EQ(Row(2 + rows).top, kBodyTop + (rows - 1) * kRowHeight);
    EXPECT_EQ(Row(3 + rows), (RECT{-1, -1, -1, -1}));
}

TEST_F(MesWndTextTest, FinishRevealShowsTheWholeLayerAtOnce)
{
    ASSERT_TRUE(window->SetText(kLongText, 40));
    clock.now += 5;
    window->UpdateReveal();
    window->FinishReveal();
    EXPECT_EQ(window->GetRevealState(), REVEAL_DONE);
    EXPECT_FALSE(WaitText());
    EXPECT_EQ(Row(2), (RECT{0, 0, 200, 160}));
    EXPECT_EQ(Row(3), (RECT{-1, -1, -1, -1}));
    host.waitCalls.clear();
    window->FinishReveal();   // only during a reveal
    EXPECT_TRUE(host.waitCalls.empty());
}

struct NameCase {
    const char* text;
    int32_t nameWidth;   // -1: no name row
    int32_t bodyWidth;
};

TEST_F(MesWndTextTest, TheSpeakerIsSpacedOutInTheFirstRowAtHeight28)
{
    // A smaller body text shows that the name keeps its own height.
    TEXTSTYLE style = GetDefaultFont();
    style.textSize = 20;
    window->SetTextStyle(&style);
    const int32_t bodyTop = 16 + 20 + 8 + 2;
    const std::vector<NameCase> table = {
        {"ＡＢ：hello", 98, 5 * 10},      // " Ａ Ｂ ": 7 half cells of 14
        {"{ＡＢ:reading}：hello", 98, 5 * 10},
        {"Ａ：hi", 56, 2 * 10},
        {"hello", -1, 5 * 10},            // no colon: no name, the body still on the second row
        {"：hello", -1, 7 * 10},           // an empty name: the colon stays in the body
    };
    for (const NameCase& c : table) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(window->SetText(c.text, 0));
        EXPECT_FALSE(WaitText());
        EXPECT_EQ(window->GetRevealState(), REVEAL_DONE);
        if (c.nameWidth < 0) {
            EXPECT_EQ(Row(2), (RECT{-1, -1, -1, -1}));
        } else {
            // The name is indented one cell (28) like any paragraph, on its ruby line's row.
            EXPECT_EQ(Row(2), (RECT{16 + 28, 16 + 8, c.nameWidth, 28}));
        }
        const RECT body = Row(3);
        EXPECT_EQ(body.left, 16 + 20);
        EXPECT_EQ(body.top, bodyTop + 8);
        EXPECT_EQ(body.right, c.bodyWidth);
    }
    EXPECT_EQ(window->GetTextStyle().textSize, 20);
}

TEST_F(MesWndTextTest, TextsWithNothingToRevealEndAtOnce)
{
    const std::vector<const char*> texts = {
        "ＡＢ：",     // a name without a body
        "\\n\\n",     // line breaks only
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        host.waitCalls.clear();
        ASSERT_TRUE(window->SetText(text, 40));
        EXPECT_EQ(window->GetRevealState(), REVEAL_DONE);
        EXPECT_EQ(host.waitCalls, (std::vector<std::pair<int, bool>>{{kuv::WAIT_TEXT, false}}));
        clock.now += 10;
        window->UpdateReveal();
        EXPECT_EQ(host.waitCalls.size(), 1u);
    }

    // A last lead byte without its trail byte is no character; the rest reveals and ends.
    ASSERT_TRUE(window->SetText("ab\x82", 40));
    EXPECT_EQ(window->GetTextExtent().right - window->GetTextExtent().left, 2 * 14);
    for (int frame = 0; frame < 10 && window->GetRevealState() == REVEAL_RUNNING; ++frame) {
        clock.now += 10;
        window->UpdateReveal();
    }
    EXPECT_EQ(window->GetRevealState(), REVEAL_DONE);
    EXPECT_FALSE(WaitText());
}

TEST_F(MesWndTextTest, HidingDuringARevealEndsItAndTheWait)
{
    ASSERT_TRUE(window->SetText(kLongText, 40));
    clock.now += 5;
    window->UpdateReveal();
    ASSERT_TRUE(WaitText());
    EXPECT_TRUE(window->Hide(0));
    EXPECT_EQ(window->GetRevealState(), REVEAL_NONE);
    EXPECT_FALSE(WaitText());
    EXPECT_TRUE(window->GetText().IsNull() || window->GetText().GetStrLength() == 0);
    EXPECT_EQ(Row(3), (RECT{-1, -1, -1, -1}));
}

TEST_F(MesWndTextTest, SetTextWithoutTextRedrawsTheStoredOne)
{
    ASSERT_TRUE(window->SetText("ＡＢ：hello", 0));
    const RECT name = Row(2);
    host.waitCalls.clear();
    ASSERT_TRUE(window->SetText(nullptr, 0));
    EXPECT_EQ(Row(2), name);
    EXPECT_TRUE(host.waitCalls.empty());   // a redraw does not touch the wait
    EXPECT_STREQ(window->GetText().GetBuf(), "ＡＢ：hello");

    ASSERT_TRUE(window->ClearText());
    EXPECT_EQ(Row(2), (RECT{-1, -1, -1, -1}));
    EXPECT_TRUE(window->GetText().IsNull() || window->GetText().GetStrLength() == 0);
    kuv::IGraphic* layer = window->GetGraphic(CMesWnd::kTextImage);
    EXPECT_EQ(imgtest::PixelAt(*layer, 50, 30).a, 0);
}

}  // namespace
