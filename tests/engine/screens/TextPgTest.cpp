/*
 * Drives the text settings page the way a dialog would and checks what it reports and saves. A
 * test fills a TEXTPG_DATA record, builds a CTextPg from it, calls OnInitDialog with a
 * TestPageHost and then sends slider, check, list, button or timer events. Results are read in two
 * places: the control states through StateOf, which follow the events, and the record in Data(),
 * which is compared after OnOK. The preview tests also move the host's clock and focus, because
 * the bar's position depends on both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/screens/TextPg.h"
#include "tests/engine/screens/TestPageHost.h"

namespace {

using kuv::CTextPg;
using kuv::TEXTPG_DATA;
using testsupport::StateOf;
using testsupport::TestPageHost;

COLOR3 Rgb3(uint8_t r, uint8_t g, uint8_t b)
{
    COLOR3 c;
    c.Set(r, g, b);
    return c;
}

// The index is the entry's place in the record's array, which need not be its row in the list.
// Giving the two colours different values lets a test tell a kept colour from one reset by the
// default button.
void SetEntry(TEXTPG_DATA& data, int index, const char* name, COLOR3 color, COLOR3 defaultColor)
{
    data.chara[index].name = name;
    data.chara[index].color = color;
    data.chara[index].defaultColor = defaultColor;
}

// Baseline record that tests copy and then change. Both speeds are 63, which puts the sliders at
// 255 - 63 = 192, and only entries 0 and 1 get a name and colours.
TEXTPG_DATA Record()
{
    TEXTPG_DATA data;
    data.messageSpeed = 63;
    data.autoSpeed = 63;
    SetEntry(data, 0, "春香", Rgb3(255, 200, 200), Rgb3(255, 0, 0));
    SetEntry(data, 1, "その他のキャラ", Rgb3(182, 182, 182), Rgb3(182, 182, 182));
    return data;
}

// The swatch must agree with the three sliders, packed with red in the high byte: 255, 200, 200
// gives 0xFFC8C8. The text in where tells apart calls made from the same test.
void ExpectColourSliders(const CTextPg& page, int r, int g, int b, const char* where)
{
    EXPECT_EQ(r, StateOf(page, CTextPg::kSliderColorRed).pos) << where;
    EXPECT_EQ(g, StateOf(page, CTextPg::kSliderColorGreen).pos) << where;
    EXPECT_EQ(b, StateOf(page, CTextPg::kSliderColorBlue).pos) << where;
    EXPECT_EQ((uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b), StateOf(page, CTextPg::kSwatch).colour)
        << where;
}

// Sliders run opposite to the stored speeds: position = 255 - speed, so 63 shows at 192 and comes
// back as 63.
TEST(TextPgSpeeds, StoredSpeedsShowAtTheSliderAndComeBackValid)
{
    // The two sliders have different left ends, 0 and 1. A stored 255 therefore survives as a
    // message speed, but as an auto speed its position 0 is raised to 1 and saved as 254. A stored
    // 0 would need position 255, is held at 254 and comes back as 1.
    struct Case {
        uint8_t messageSpeed, autoSpeed;
        int messagePos, autoPos;
        uint8_t savedMessage, savedAuto;
    } cases[] = {
        {255, 254, 0, 1, 255, 254},  // slowest: left ends
        {1, 1, 254, 254, 1, 1},      // fastest the sliders offer: right ends
        {63, 100, 192, 155, 63, 100},
        {0, 0, 254, 254, 1, 1},      // out of the sliders' range: the nearest end, saved as such
        {128, 255, 127, 1, 128, 254},
    };
    for (const Case& c : cases) {
        TEXTPG_DATA data = Record();
        data.messageSpeed = c.messageSpeed;
        data.autoSpeed = c.autoSpeed;
        CTextPg page(data);
        TestPageHost host;
        page.OnInitDialog(host);
        const plat::PageCtlState message = StateOf(page, CTextPg::kSliderMessageSpeed);
        const plat::PageCtlState autoSpeed = StateOf(page, CTextPg::kSliderAutoSpeed);
        EXPECT_EQ(c.messagePos, message.pos) << "message speed " << int(c.messageSpeed);
        EXPECT_EQ(c.autoPos, autoSpeed.pos) << "auto speed " << int(c.autoSpeed);
        // OnOK is called without touching a slider, so a changed value in the record comes only
        // from the limits applied while loading.
        page.OnOK();
        EXPECT_EQ(c.savedMessage, page.Data().messageSpeed) << "message speed " << int(c.messageSpeed);
        EXPECT_EQ(c.savedAuto, page.Data().autoSpeed) << "auto speed " << int(c.autoSpeed);
    }
}

// Fixes the ranges on which the 255 - position conversion relies, and the bar's 27 steps that the
// preview tests count with.
TEST(TextPgSpeeds, SliderRangesAndTheirEndsStoreTheFastestAndSlowestSpeeds)
{
    CTextPg page(Record());
    TestPageHost host;
    page.OnInitDialog(host);
    const plat::PageCtlState message = StateOf(page, CTextPg::kSliderMessageSpeed);
    EXPECT_EQ(0, message.min);
    EXPECT_EQ(254, message.max);
    EXPECT_EQ(31, message.page);
    const plat::PageCtlState autoSpeed = StateOf(page, CTextPg::kSliderAutoSpeed);
    EXPECT_EQ(1, autoSpeed.min);
    EXPECT_EQ(254, autoSpeed.max);
    EXPECT_EQ(31, autoSpeed.page);
    const plat::PageCtlState bar = StateOf(page, CTextPg::kProgressPreview);
    EXPECT_EQ(0, bar.min);
    EXPECT_EQ(27, bar.max);

    // The last row sends positions outside the ranges: 300 is held at 254 and saved as 1, and 0 on
    // the auto slider is held at 1 and saved as 254.
    struct Move {
        int messagePos, autoPos;
        uint8_t message, autoSpeed;
    } moves[] = {{254, 254, 1, 1}, {0, 1, 255, 254}, {300, 0, 1, 254}};
    for (const Move& m : moves) {
        page.OnSlider(CTextPg::kSliderMessageSpeed, m.messagePos);
        page.OnSlider(CTextPg::kSliderAutoSpeed, m.autoPos);
        // The same page takes several moves and OKs in turn, so OnOK must leave it usable and save
        // the latest positions.
        page.OnOK();
        EXPECT_EQ(m.message, page.Data().messageSpeed) << "message slider at " << m.messagePos;
        EXPECT_EQ(m.autoSpeed, page.Data().autoSpeed) << "auto slider at " << m.autoPos;
    }
}

// Each no-wait check governs its own slider and end labels; the message check also governs the
// preview bar. The auto group must stay enabled while the message group is off.
TEST(TextPgSpeeds, NoWaitChecksDisableTheirSpeedControls)
{
    TEXTPG_DATA data = Record();
    data.messageNoWait = true;
    CTextPg page(data);
    TestPageHost host;
    page.OnInitDialog(host);

    // Asks the page again on every call, so the same helper sees the changes made by the OnCheck
    // calls below.
    auto enabled = [&page](int id) { return StateOf(page, id).enabled; };
    EXPECT_TRUE(StateOf(page, CTextPg::kCheckMessageNoWait).checked);
    EXPECT_FALSE(enabled(CTextPg::kSliderMessageSpeed));
    EXPECT_FALSE(enabled(CTextPg::kLabelMessageSlow));
    EXPECT_FALSE(enabled(CTextPg::kLabelMessageFast));
    EXPECT_FALSE(enabled(CTextPg::kProgressPreview));
    EXPECT_TRUE(enabled(CTextPg::kSliderAutoSpeed));

    // Swaps the two checks, covering both directions: the message group comes back and the auto
    // group goes off.
    page.OnCheck(CTextPg::kCheckMessageNoWait, false);
    page.OnCheck(CTextPg::kCheckAutoNoWait, true);
    EXPECT_TRUE(enabled(CTextPg::kSliderMessageSpeed));
    EXPECT_TRUE(enabled(CTextPg::kProgressPreview));
    EXPECT_FALSE(enabled(CTextPg::kSliderAutoSpeed));
    EXPECT_FALSE(enabled(CTextPg::kLabelAutoSlow));
    EXPECT_FALSE(enabled(CTextPg::kLabelAutoFast));

    // This check is tested only for reaching the record on OK, together with the final state of
    // the two swapped checks.
    page.OnCheck(CTextPg::kCheckNoCharaColor, true);
    page.OnOK();
    EXPECT_FALSE(page.Data().messageNoWait);
    EXPECT_TRUE(page.Data().autoNoWait);
    EXPECT_TRUE(page.Data().noCharaColor);
}

// The bar's position after each tick at the given times (ms after the page opened at 1000).
class TextPgPreview : public ::testing::Test {
protected:
    // The clock has to be set before OnInitDialog, because the first preview cycle counts from
    // that moment. The focus starts on the message slider, one of the controls for which the bar
    // runs.
    void SetUp() override
    {
        TEXTPG_DATA data = Record();
        data.messageSpeed = 35;  // slider 220; a step every 35 / 4 + 1 = 9 ms
        page = std::make_unique<CTextPg>(data);
        host.now = 1000;
        host.focus = CTextPg::kSliderMessageSpeed;
        page->OnInitDialog(host);
    }

    // Takes the time since opening, not since the last tick. The timer never fires by itself here;
    // the test sets the clock and delivers the tick by hand.
    int TickAt(uint32_t ms)
    {
        host.now = 1000 + ms;
        page->OnTimer(CTextPg::kPreviewTimerId);
        return StateOf(*page, CTextPg::kProgressPreview).pos;
    }

    // Declared before the page so that it is destroyed after it, since the page was handed this
    // host by reference.
    TestPageHost host;
    std::unique_ptr<CTextPg> page;
};

// The position follows elapsed time, not the number of ticks: 20 / 9 gives 2, 40 / 9 gives 4, and
// one tick at 243 ms jumps straight to 27. After the 500 ms hold the count starts again at 743, so
// 18 ms later the bar is back at 2.
TEST_F(TextPgPreview, FillsWhileTheSpeedControlsHaveTheFocusAndRepeats)
{
    EXPECT_EQ(20, host.timers[CTextPg::kPreviewTimerId]);
    EXPECT_EQ(2, TickAt(20));
    EXPECT_EQ(4, TickAt(40));
    EXPECT_EQ(27, TickAt(243));    // 27 x 9
    EXPECT_EQ(27, TickAt(742));    // held full until 243 + 500
    EXPECT_EQ(0, TickAt(743));     // empty again, the cycle starts now
    EXPECT_EQ(2, TickAt(743 + 18));

    // Moving the focus to the no-wait check keeps the cycle going without a restart: 36 ms after
    // 743 is step 4.
    host.focus = CTextPg::kCheckMessageNoWait;
    EXPECT_EQ(4, TickAt(743 + 36));
    host.focus = CTextPg::kSliderAutoSpeed;
    EXPECT_EQ(0, TickAt(743 + 54)) << "the focus elsewhere empties the bar";
}

// At the old speed 100 / 9 gives step 11. The slider move must empty the bar at once, before a
// tick, and count from the time of the move.
TEST_F(TextPgPreview, MovingTheSpeedSliderRestartsFromEmptyAtTheNewSpeed)
{
    EXPECT_EQ(11, TickAt(100));
    host.now = 1100;
    // Position 1 means speed 255 - 1 = 254, and 254 / 4 + 1 = 64. Counted from 100 ms, the first
    // step is therefore due at 164 and not yet at 163.
    page->OnSlider(CTextPg::kSliderMessageSpeed, 1);  // speed 254: a step every 64 ms
    EXPECT_EQ(0, StateOf(*page, CTextPg::kProgressPreview).pos);
    EXPECT_EQ(0, TickAt(163));
    EXPECT_EQ(1, TickAt(164));
}

// The host's focus stays on the message slider throughout, so the empty bar here comes from the
// check and from the slider moves, not from a focus change.
TEST_F(TextPgPreview, StopsForNoWaitAndForTheAutoSpeed)
{
    EXPECT_EQ(11, TickAt(100));
    page->OnCheck(CTextPg::kCheckMessageNoWait, true);
    EXPECT_EQ(0, TickAt(200));
    // The clock still stands at 200 ms from the previous tick, so the new cycle starts there and
    // 18 ms later shows step 2.
    page->OnCheck(CTextPg::kCheckMessageNoWait, false);  // runs again from empty
    EXPECT_EQ(2, TickAt(218));

    page->OnSlider(CTextPg::kSliderAutoSpeed, 100);  // the auto speed has no animation
    EXPECT_EQ(0, TickAt(300));
    // Moving a colour slider must not bring the animation back after the auto slider ended it.
    page->OnSlider(CTextPg::kSliderColorRed, 5);
    EXPECT_EQ(0, TickAt(400));
}

// The host drops a timer from its map when it is stopped. The ASSERT makes sure there was one to
// stop, otherwise the final check would pass for nothing.
TEST_F(TextPgPreview, DestroyStopsTheTimer)
{
    ASSERT_EQ(1u, host.timers.count(CTextPg::kPreviewTimerId));
    page->OnDestroy();
    EXPECT_EQ(0u, host.timers.count(CTextPg::kPreviewTimerId));
}

// Pins how far OnInitDialog gets before it asks for the timer: speeds and checks are already
// loaded, but group enabling and the colour list come later and are left out. Both no-wait flags
// are set so that the missing disabling shows up.
TEST(TextPgTimer, WithoutTheTimerTheInitialisationStops)
{
    TEXTPG_DATA data = Record();
    data.messageNoWait = true;
    data.autoNoWait = true;
    CTextPg page(data);
    TestPageHost host;
    host.refuseTimers = true;
    host.focus = CTextPg::kSliderMessageSpeed;
    page.OnInitDialog(host);

    EXPECT_EQ(1, host.startCalls);
    // The speed groups keep the resource's enabling, the colour sliders stay at 0.
    EXPECT_TRUE(StateOf(page, CTextPg::kSliderMessageSpeed).enabled);
    EXPECT_TRUE(StateOf(page, CTextPg::kSliderAutoSpeed).enabled);
    EXPECT_TRUE(StateOf(page, CTextPg::kCheckMessageNoWait).checked);
    ExpectColourSliders(page, 0, 0, 0, "after a refused timer");
    // A tick that arrives anyway must not move the bar, even with the focus on the speed slider
    // and enough time gone by for many steps.
    host.now += 500;
    page.OnTimer(CTextPg::kPreviewTimerId);
    EXPECT_EQ(0, StateOf(page, CTextPg::kProgressPreview).pos);

    // What was loaded before the timer still goes back on OK.
    page.OnOK();
    // The colour sliders stand at 0, yet entry 0 keeps 255 and 200: OnOK must not copy unfilled
    // sliders into the record.
    EXPECT_EQ(63, page.Data().messageSpeed);
    EXPECT_TRUE(page.Data().autoNoWait);
    EXPECT_EQ(255, page.Data().chara[0].color.red);
    EXPECT_EQ(200, page.Data().chara[0].color.green);
}

// Uses every entry of the array, so the list has 17 rows and the row numbers equal the array
// indexes.
TEST(TextPgColours, SixteenCharactersAndTheOtherSpeakersAreAllListedAndSaved)
{
    TEXTPG_DATA data;
    std::vector<std::string> names;
    // Each character gets its own index as red value, so a colour saved to the wrong entry is
    // noticed.
    for (int i = 0; i < kuv::kCharaArrayCharacters; ++i) {
        names.push_back("キャラ" + std::to_string(i + 1));
        SetEntry(data, i, names.back().c_str(), Rgb3(uint8_t(i), 0, 0), Rgb3(0, uint8_t(i), 0));
    }
    names.push_back("その他のキャラ");
    SetEntry(data, kuv::kCharaArrayCharacters, names.back().c_str(), Rgb3(182, 182, 182), Rgb3(1, 2, 3));
    CTextPg page(data);
    TestPageHost host;
    page.OnInitDialog(host);

    const plat::PageCtlState list = StateOf(page, CTextPg::kListChara);
    EXPECT_EQ(names, list.items);
    EXPECT_EQ(std::vector<int>{0}, list.selected);

    // Row 16 is the last one, the entry after the sixteen characters. It takes its default 1, 2, 3
    // and must keep it when another row is selected.
    page.OnSelect(CTextPg::kListChara, {16});
    ExpectColourSliders(page, 182, 182, 182, "the other speakers");
    page.OnButton(CTextPg::kButtonDefault);
    ExpectColourSliders(page, 1, 2, 3, "the other speakers' default");
    // The blue change belongs to row 15 alone and is still selected when OK is pressed, so the
    // last edit must be saved without a further selection change.
    page.OnSelect(CTextPg::kListChara, {15});
    page.OnSlider(CTextPg::kSliderColorBlue, 99);
    page.OnOK();

    for (int i = 0; i < 15; ++i) EXPECT_EQ(i, page.Data().chara[i].color.red) << "entry " << i;
    EXPECT_EQ(15, page.Data().chara[15].color.red);
    EXPECT_EQ(99, page.Data().chara[15].color.blue);
    EXPECT_EQ(1, page.Data().chara[16].color.red);
    EXPECT_EQ(3, page.Data().chara[16].color.blue);
}

// Entries with an empty name get no row, so rows and array indexes part: row 0 is entry 0, row 1
// is entry 2 and row 2 is entry 3.
TEST(TextPgColours, AnEmptyNameDoesNotShiftLaterRowsOntoOtherCharacters)
{
    TEXTPG_DATA data;
    SetEntry(data, 0, "Ａ", Rgb3(10, 10, 10), Rgb3(11, 11, 11));
    SetEntry(data, 1, "", Rgb3(20, 20, 20), Rgb3(21, 21, 21));
    SetEntry(data, 2, "Ｃ", Rgb3(30, 30, 30), Rgb3(31, 31, 31));
    SetEntry(data, 3, "その他のキャラ", Rgb3(40, 40, 40), Rgb3(41, 41, 41));
    CTextPg page(data);
    TestPageHost host;
    page.OnInitDialog(host);

    EXPECT_EQ((std::vector<std::string>{"Ａ", "Ｃ", "その他のキャラ"}), StateOf(page, CTextPg::kListChara).items);
    page.OnSelect(CTextPg::kListChara, {1});
    ExpectColourSliders(page, 30, 30, 30, "row 1 shows entry 2");
    page.OnSlider(CTextPg::kSliderColorRed, 200);
    page.OnSelect(CTextPg::kListChara, {2});
    ExpectColourSliders(page, 40, 40, 40, "row 2 shows entry 3");
    // Resets entry 3 while entry 2 holds an unsaved edit. Going back to row 1 must show 200, 30,
    // 30, which proves that edits are kept per entry until OK.
    page.OnButton(CTextPg::kButtonDefault);
    page.OnSelect(CTextPg::kListChara, {1});
    ExpectColourSliders(page, 200, 30, 30, "entry 2 keeps its working colour");
    page.OnOK();

    EXPECT_EQ(10, page.Data().chara[0].color.red);
    EXPECT_EQ(20, page.Data().chara[1].color.red);
    EXPECT_EQ(200, page.Data().chara[2].color.red);
    EXPECT_EQ(41, page.Data().chara[3].color.red);
}

// With no names set the list has no rows and nothing is selected, so neither a slider move nor the
// default button has an entry to write to.
TEST(TextPgColours, ColourSlidersWithoutASelectionChangeNoEntry)
{
    TEXTPG_DATA data;
    for (int i = 0; i < kuv::kCharaArraySize; ++i) data.chara[i].color = Rgb3(5, 6, 7);
    CTextPg page(data);
    TestPageHost host;
    page.OnInitDialog(host);

    EXPECT_TRUE(StateOf(page, CTextPg::kListChara).items.empty());
    EXPECT_TRUE(StateOf(page, CTextPg::kListChara).selected.empty());
    page.OnSlider(CTextPg::kSliderColorRed, 90);
    page.OnButton(CTextPg::kButtonDefault);
    page.OnOK();
    for (int i = 0; i < kuv::kCharaArraySize; ++i) EXPECT_EQ(5, page.Data().chara[i].color.red) << "entry " << i;
}

}  // namespace
