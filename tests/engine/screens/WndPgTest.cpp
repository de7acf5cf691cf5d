/*
 * Checks the message window's colour page: how it mixes the swatch, loads a record into its
 * sliders and radios, and writes it back. The swatch formula is tested directly as a static
 * function, then again through the page with the host's face colour as background. Slider edits
 * stay in the controls until OnOK, while the default button writes its colour into the record at
 * once. The frame type travels through radios that are hidden and disabled.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/screens/WndPg.h"
#include "tests/engine/screens/TestPageHost.h"

namespace {

using kuv::CWndPg;
using kuv::MESWND_COLOR;
using kuv::WNDPG_DATA;
using testsupport::StateOf;
using testsupport::TestPageHost;

MESWND_COLOR Colour(uint8_t r, uint8_t g, uint8_t b, uint8_t trans, uint8_t no)
{
    MESWND_COLOR c;
    c.red = r;
    c.green = g;
    c.blue = b;
    c.trans = trans;
    c.no = no;
    return c;
}

// The default colour is fixed here; a test that presses the default button replaces it with its
// own.
WNDPG_DATA Record(const MESWND_COLOR& current)
{
    WNDPG_DATA data;
    data.color = current;
    data.defaultColor = Colour(0, 0, 0, 25, 3);
    return data;
}

// Each channel is background + trans x (colour - background) / 256, rounded down. Because the
// divisor is 256, trans 255 does not quite reach the colour: white over black gives 0xFE.
TEST(WndPgSwatch, MixesFromTheDialogBackgroundByTransparency)
{
    struct Case {
        uint32_t background;
        uint8_t r, g, b, trans;
        uint32_t expected;
    } cases[] = {
        {0xF0F0F0, 10, 200, 90, 0, 0xF0F0F0},    // no opacity: only the dialog background
        {0x000000, 255, 255, 255, 255, 0xFEFEFE}, // 255 x 255 / 256 = 254.00
        {0xF0F0F0, 0, 0, 0, 255, 0x000000},       // 240 - 239.06 rounds down to 0
        {0xF0F0F0, 0, 255, 240, 128, 0x78F7F0},   // (240 + 0) / 2, (240 + 255) / 2 = 247.5, 240
        {0x102030, 0x90, 0xA0, 0xB0, 64, 0x304050}, // 16 + 128 / 4 = 48, 32 + 32, 48 + 32
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, CWndPg::SwatchColour(c.background, c.r, c.g, c.b, c.trans))
            << std::hex << c.background << " trans " << std::dec << int(c.trans);
    }
}

// The black face leaves only the colour's own share in the swatch, so the expected value is simply
// colour x trans / 256 per channel: 127, 17 and 28.
TEST(WndPg, ShowsTheRecordAndWritesTheSlidersBackOnOK)
{
    CWndPg page(Record(Colour(12, 34, 56, 78, 1)));
    TestPageHost host;
    host.face = 0x000000;
    page.OnInitDialog(host);

    EXPECT_EQ(12, StateOf(page, CWndPg::kSliderRed).pos);
    EXPECT_EQ(34, StateOf(page, CWndPg::kSliderGreen).pos);
    EXPECT_EQ(56, StateOf(page, CWndPg::kSliderBlue).pos);
    const plat::PageCtlState trans = StateOf(page, CWndPg::kSliderTrans);
    EXPECT_EQ(78, trans.pos);
    EXPECT_EQ(0, trans.min);
    EXPECT_EQ(255, trans.max);
    EXPECT_EQ(31, trans.page);

    // Only red and trans are moved; green, blue and the frame type must come back from OnOK as
    // they were loaded.
    page.OnSlider(CWndPg::kSliderRed, 255);
    page.OnSlider(CWndPg::kSliderTrans, 128);
    // Repainted at once: 255 x 128 / 256, 34 / 2, 56 / 2 over black.
    EXPECT_EQ(0x7F111Cu, StateOf(page, CWndPg::kSwatch).colour);
    EXPECT_EQ(12, page.Data().color.red) << "the record changes only on OK";

    page.OnOK();
    EXPECT_EQ(255, page.Data().color.red);
    EXPECT_EQ(34, page.Data().color.green);
    EXPECT_EQ(56, page.Data().color.blue);
    EXPECT_EQ(128, page.Data().color.trans);
    EXPECT_EQ(1, page.Data().color.no);
}

// Types 0 to 3 have a radio each. A larger value selects the last radio and is saved as 3, so 9
// does not survive an OK.
TEST(WndPg, FrameTypeAboveThreeIsShownAndSavedAsNone)
{
    struct Case {
        uint8_t stored;
        int radio;
        uint8_t saved;
    } cases[] = {
        {0, CWndPg::kRadioTypeA, 0},
        {2, CWndPg::kRadioTypeC, 2},
        {3, CWndPg::kRadioNone, 3},
        {9, CWndPg::kRadioNone, 3},
        {255, CWndPg::kRadioNone, 3},
    };
    for (const Case& c : cases) {
        CWndPg page(Record(Colour(1, 2, 3, 4, c.stored)));
        TestPageHost host;
        page.OnInitDialog(host);
        // Relies on the four radio ids being consecutive. Checking them all also proves that
        // exactly one is set.
        for (int id = CWndPg::kRadioTypeA; id <= CWndPg::kRadioNone; ++id) {
            const plat::PageCtlState radio = StateOf(page, id);
            EXPECT_EQ(id == c.radio, radio.checked) << "stored " << int(c.stored) << " radio " << id;
            EXPECT_FALSE(radio.visible);
            EXPECT_FALSE(radio.enabled);
        }
        page.OnOK();
        EXPECT_EQ(c.saved, page.Data().color.no) << "stored " << int(c.stored);
    }
}

// The record is read before OnOK on purpose: unlike a slider move, the button changes Data()
// immediately, and the sliders and swatch follow.
TEST(WndPg, DefaultButtonTakesTheDefaultColourIntoRecordAndSliders)
{
    WNDPG_DATA data = Record(Colour(200, 100, 50, 250, 3));
    // The default's frame type 0 differs from the record's 3, so taking it over by mistake would
    // be seen at the end.
    data.defaultColor = Colour(7, 8, 9, 25, 0);
    CWndPg page(data);
    TestPageHost host;
    host.face = 0xFFFFFF;
    page.OnInitDialog(host);

    page.OnButton(CWndPg::kButtonDefault);
    EXPECT_EQ(7, page.Data().color.red);
    EXPECT_EQ(25, page.Data().color.trans);
    EXPECT_EQ(7, StateOf(page, CWndPg::kSliderRed).pos);
    EXPECT_EQ(8, StateOf(page, CWndPg::kSliderGreen).pos);
    EXPECT_EQ(9, StateOf(page, CWndPg::kSliderBlue).pos);
    EXPECT_EQ(25, StateOf(page, CWndPg::kSliderTrans).pos);
    // 255 + 25 x (7 - 255) / 256 = 230.78 -> 230; 8 -> 230.87 -> 230; 9 -> 230.97 -> 230.
    EXPECT_EQ(0xE6E6E6u, StateOf(page, CWndPg::kSwatch).colour);

    // OnOK writes the sliders and radios back, so the default colour must survive this second path
    // as well.
    page.OnOK();
    EXPECT_EQ(9, page.Data().color.blue);
    // The frame radios are not part of what the button resets.
    EXPECT_EQ(3, page.Data().color.no);
}

// Reads the control list without OnInitDialog, so the declarations must be complete right after
// construction.
TEST(WndPg, DeclaresEveryControlOnceWithItsCaption)
{
    CWndPg page(Record(Colour(0, 0, 0, 0, 0)));
    std::set<int> ids;
    std::map<int, std::string> captions;
    for (const plat::PageCtlDef& def : page.Controls()) {
        // insert reports false in second when the id is already in the set, which is how a
        // repeated id is caught.
        EXPECT_TRUE(ids.insert(def.id).second) << "id " << def.id << " twice";
        captions[def.id] = def.text;
        // Right and bottom edges must stay within an area of 420 by 360.
        EXPECT_LE(def.rect.x + def.rect.w, 420);
        EXPECT_LE(def.rect.y + def.rect.h, 360);
    }
    // An id that was not declared yields an empty string from the map, so a missing control fails
    // this comparison too.
    EXPECT_EQ("初期値", captions[CWndPg::kButtonDefault]);
    EXPECT_EQ("なし", captions[CWndPg::kRadioNone]);
    EXPECT_EQ(1u, ids.count(CWndPg::kSwatch));
    EXPECT_EQ(1u, ids.count(CWndPg::kFrameStatic));
    EXPECT_EQ("ウィンドウ", page.Caption());
}

}  // namespace
