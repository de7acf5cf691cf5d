// The backlog screen: the boxes it lays out, where it opens, scrolling by thumb, arrows, wheel and
// keys, the held-button repeat, the speakers' colours, voice replay, closing, and the screens
// that must not open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "tests/engine/effect/FakeEffectScreen.h"
#include "tests/engine/screens/GmLogBFixture.h"

namespace scrtest {
namespace {

constexpr uint32_t kPageUp = 0x21;
constexpr uint32_t kPageDown = 0x22;
constexpr uint32_t kEndKey = 0x23;
constexpr uint32_t kHome = 0x24;

std::vector<int32_t> Heights(const kuv::CGmLogB& s)
{
    std::vector<int32_t> heights;
    for (int32_t i = 0; i < s.GetLineCount(); ++i) heights.push_back(s.GetLine(i)->height);
    return heights;
}

// ---- layout and the open position ----

struct LayoutCase {
    const char* name;
    std::vector<std::string> texts;
    std::vector<int32_t> heights;
    int32_t position;   // where it opens
    int32_t first, last;
    bool thumbShown;
};

TEST_F(GmLogBTest, BoxesAndOpenPosition)
{
    const std::vector<LayoutCase> cases = {
        // 80 = 30 + 20 + 30; a speaker adds the 34-pixel name row; "\n" adds a 20-pixel row.
        {"three short lines fit", {"あ", "い", "う"}, {80, 80, 80}, 0, 0, 2, false},
        {"speaker row", {"ミオ：やあ", "やあ"}, {114, 80}, 0, 0, 1, false},
        {"voice part left out", {"ミオ：(mio01)やあ\\nまた", "(x)あ"}, {134, 80}, 0, 0, 1, false},
        // Ten boxes of 120: content 1200, opened at 1200 - 520 = 680; the first top at or below
        // 680 is 720 (line 6).
        {"long log opens at the end",
         std::vector<std::string>(10, "あ\\nい\\nう"),
         std::vector<int32_t>(10, 120),
         680, 6, 9, true},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        backLog.Clear();
        for (const std::string& t : c.texts) Add(t);
        ASSERT_TRUE(Open());
        EXPECT_EQ(Heights(*screen), c.heights);
        EXPECT_EQ(screen->GetLine(0)->top, 0);
        EXPECT_EQ(screen->GetLine(0)->left, 32);
        EXPECT_EQ(screen->GetPosition(), c.position);
        EXPECT_EQ(screen->GetFirstVisible(), c.first);
        EXPECT_EQ(screen->GetLastVisible(), c.last);
        EXPECT_EQ(screen->GetCursor(), int32_t(c.texts.size()) - 1);   // on the newest
        const kuv::SPRITE_ENTRY* thumb = Entry(8);
        ASSERT_NE(thumb, nullptr);
        EXPECT_EQ(thumb->visible != 0, c.thumbShown);
        EXPECT_TRUE(screen->IsActive());
    }
}

TEST_F(GmLogBTest, OpenAtTheEndPlacesThumbCursorAndNewestBox)
{
    AddPlain(10, 3);
    Add("ミオ：(mio09)最後", "mio09");   // 94 + 20 = 114: content 1314, opened at 794
    ASSERT_TRUE(Open());
    EXPECT_EQ(screen->GetPosition(), 794);
    // The newest box: top 1200 - 794 + 40 = 446, bottom 560.
    const kuv::tag_SEL_RECTIDX_INFO* hit = screen->GetSelIdx().GetEntry(8 + 10 - screen->GetFirstVisible());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->rect.top, 446 + 26);
    EXPECT_EQ(hit->rect.bottom, 560 - 26);
    EXPECT_EQ(hit->rect.right, 748);
    // Thumb at 96 + 372 (100 %), look 0; cursor pieces at 446 + 22 and 560 - 26.
    EXPECT_EQ(Entry(8)->dy, 468);
    EXPECT_EQ(Entry(8)->sx, 0);
    EXPECT_EQ(Entry(9)->dy, 468);
    EXPECT_EQ(Entry(10)->dy, 534);
    // The voice button of the newest line at (0, 446 + 30).
    const kuv::SPRITE_ENTRY* voice = Entry(11 + 10 - screen->GetFirstVisible());
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->dy, 476);
    EXPECT_EQ(voice->sx, 84);
    // The background is the window's picture darkened by a quarter.
    const imgtest::Px bg = imgtest::PixelAt(*screen->GetGraphic(0), 300, 10);
    EXPECT_NEAR(bg.r, 150, 1);
    EXPECT_NEAR(bg.g, 75, 1);
    EXPECT_NEAR(bg.b, 30, 1);
}

// ---- the thumb ----

TEST_F(GmLogBTest, ThumbDragMapsThePointerAndClamps)
{
    AddPlain(10, 3);   // maximum 680
    ASSERT_TRUE(Open());
    // The thumb lies at 468-516; a press on it takes the position under the pointer:
    // (490 - 120) = 370 of 372 -> 680 x 370 / 372 = 676.
    screen->OnLButtonDown(kuv::MK_LBUTTON, 780, 490);
    EXPECT_EQ(screen->GetPressedControl(), kuv::CGmLogB::PRESS_THUMB);
    EXPECT_FALSE(screen->WantsTicks()) << "the thumb follows the pointer, not the ticks";
    EXPECT_EQ(screen->GetPosition(), 676);
    EXPECT_EQ(Entry(8)->sx, 56);   // pressed look
    const struct {
        int32_t y;
        int32_t position;
    } moves[] = {
        {306, 340},   // 186 / 372 is half
        {121, 1},     // 680 / 372 = 1.8
        {120, 0},  {50, 0}, {-300, 0},   // above the grip, and a drag off the top of the surface
        {491, 678}, {492, 680}, {599, 680}, {5000, 680},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.y);
        screen->OnMouseMove(kuv::MK_LBUTTON, 3000, m.y);
        EXPECT_EQ(screen->GetPosition(), m.position);
    }
    screen->OnLButtonUp(0, 780, 700);
    EXPECT_EQ(screen->GetPressedControl(), kuv::CGmLogB::PRESS_NONE);
    EXPECT_EQ(Entry(8)->sx, 0);   // pointer left the track: normal look
    screen->OnMouseMove(kuv::MK_LBUTTON, 780, 300);
    EXPECT_EQ(screen->GetPosition(), 680) << "no drag after the release";
}

TEST_F(GmLogBTest, HiddenThumbTakesNoPress)
{
    AddPlain(3, 1);   // 240 pixels: nothing to scroll
    ASSERT_TRUE(Open());
    for (int32_t y : {100, 300, 510}) {
        screen->OnLButtonDown(kuv::MK_LBUTTON, 786, y);
        EXPECT_EQ(screen->GetPosition(), 0);
        EXPECT_EQ(screen->GetPressedControl(), kuv::CGmLogB::PRESS_NONE);
        screen->OnMouseMove(kuv::MK_LBUTTON, 786, y + 40);
        screen->OnLButtonUp(0, 786, y + 40);
        EXPECT_EQ(screen->GetPosition(), 0);
    }
    EXPECT_EQ(Entry(8)->visible, 0);
    EXPECT_EQ(Entry(7)->sx, 0) << "the track shows no hover look";
}

// ---- held buttons ----

TEST_F(GmLogBTest, HeldArrowRepeatsAfterHalfASecondThenEveryTenth)
{
    AddPlain(10, 3);
    ASSERT_TRUE(Open());
    Key(kHome);
    ASSERT_EQ(screen->GetPosition(), 0);
    EXPECT_FALSE(screen->WantsTicks()) << "nothing held: the screen waits for input";
    clock.now = 10000;
    screen->OnLButtonDown(kuv::MK_LBUTTON, kDownButton.x, kDownButton.y);
    EXPECT_EQ(screen->GetPosition(), 34) << "one step at once";
    EXPECT_TRUE(screen->WantsTicks()) << "the held arrow repeats on the ticks";
    const struct {
        uint32_t at;
        int32_t position;
    } ticks[] = {{10010, 34}, {10499, 34}, {10500, 68}, {10599, 68}, {10600, 102}, {10700, 136}, {10750, 136}};
    for (const auto& t : ticks) EXPECT_EQ(Tick(t.at), t.position) << "at " << t.at;
    screen->OnLButtonUp(0, kDownButton.x, kDownButton.y);
    EXPECT_FALSE(screen->WantsTicks());
    EXPECT_EQ(Tick(11000), 136) << "released: no more repeats";

    // The up arrow the same way back.
    screen->OnLButtonDown(kuv::MK_LBUTTON, kUpButton.x, kUpButton.y);
    EXPECT_EQ(screen->GetPosition(), 102);
    EXPECT_EQ(Tick(11499), 102);
    EXPECT_EQ(Tick(11500), 68);
    EXPECT_EQ(Tick(11600), 34);
    EXPECT_EQ(Tick(11700), 0);
    EXPECT_EQ(Tick(11800), 0);
    screen->OnLButtonUp(0, kUpButton.x, kUpButton.y);
}

TEST_F(GmLogBTest, HeldTrackPagesUntilTheThumbReachesThePointer)
{
    AddPlain(20, 3);   // 2400: maximum 1880
    ASSERT_TRUE(Open());
    Key(kHome);
    clock.now = 20000;
    // Below the thumb (96-144): a page down, 520.
    screen->OnLButtonDown(kuv::MK_LBUTTON, 786, 400);
    EXPECT_EQ(screen->GetPressedControl(), kuv::CGmLogB::PRESS_TRACK_DOWN);
    EXPECT_TRUE(screen->WantsTicks());
    EXPECT_EQ(screen->GetPosition(), 520);
    // 520 / 1880 = 27 % -> thumb at 96 + 100 = 196; 1040 -> 55 % -> 96 + 204 = 300.
    EXPECT_EQ(Tick(20500), 1040);
    EXPECT_EQ(Entry(8)->dy, 300);
    // 1560 -> 82 % -> 96 + 305 = 401: the thumb (401-449) now covers the pointer; no more pages.
    EXPECT_EQ(Tick(20600), 1560);
    EXPECT_EQ(Tick(20700), 1560);
    screen->OnLButtonUp(0, 786, 400);
    EXPECT_TRUE(screen->IsActive());
}

// ---- the wheel ----

struct WheelCase {
    const char* name;
    int lines;                    // boxes of 120
    std::vector<int32_t> deltas;  // from the open position
    int32_t position;
    bool open;
};

TEST_F(GmLogBTest, WheelStepsPerNotchAndClosesPastTheNewest)
{
    const std::vector<WheelCase> cases = {
        {"short log closes at the first turn towards the player", 3, {-120}, 0, false},
        {"short log: away from the player stays", 3, {120, 360}, 0, true},
        {"three notches in one call", 10, {360}, 680 - 102, true},
        {"back down to the end stays open", 10, {240, -240}, 680, true},
        {"one notch past the end closes", 10, {240, -240, -120}, 680, false},
        {"fast turn past the end closes", 10, {120, -360}, 680, false},
        {"half notches add up", 10, {60, 60, 60}, 680 - 34, true},
        {"a turn back forgets the half notch", 10, {60, -60, 60}, 680, true},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        backLog.Clear();
        AddPlain(c.lines, 3);
        ASSERT_TRUE(Open());
        for (int32_t d : c.deltas) screen->OnMouseWheel(0, d, 400, 300);
        EXPECT_EQ(screen->GetPosition(), c.position);
        EXPECT_EQ(screen->IsActive(), c.open);
    }
}

// ---- keys ----

TEST_F(GmLogBTest, PagesAndCursorKeys)
{
    AddPlain(10, 3);   // tops 0, 120, ... 1080; opened at 680 showing 6-9
    ASSERT_TRUE(Open());
    Key(kPageUp);   // 680 - 520 = 160: lines 2 (240) to 4 (bottom 600 <= 680)
    EXPECT_EQ(screen->GetPosition(), 160);
    EXPECT_EQ(screen->GetFirstVisible(), 2);
    EXPECT_EQ(screen->GetCursor(), 2);
    Key(kuv::VK_UP);   // line 1 lies above: the view moves to its top - 40 = 80
    EXPECT_EQ(screen->GetCursor(), 1);
    EXPECT_EQ(screen->GetPosition(), 80);
    Key(kPageDown);   // 600: lines 5-8, the cursor on the last of them
    EXPECT_EQ(screen->GetPosition(), 600);
    EXPECT_EQ(screen->GetCursor(), 8);
    Key(kuv::VK_DOWN);   // line 9 ends at 1200: the view ends there
    EXPECT_EQ(screen->GetCursor(), 9);
    EXPECT_EQ(screen->GetPosition(), 680);
    Key(kuv::VK_DOWN);
    EXPECT_EQ(screen->GetCursor(), 9);
    Key(kHome);
    EXPECT_EQ(screen->GetPosition(), 0);
    EXPECT_EQ(screen->GetCursor(), 0);
    Key(kuv::VK_UP);
    EXPECT_EQ(screen->GetCursor(), 0);
    Key(kEndKey);
    EXPECT_EQ(screen->GetPosition(), 680);
    EXPECT_EQ(screen->GetCursor(), 9);
    EXPECT_TRUE(screen->IsActive());
    Key(kPageDown);
    EXPECT_FALSE(screen->IsActive()) << "Page Down at the end closes";
}

TEST_F(GmLogBTest, PageDownOnAShortLogDoesNotClose)
{
    AddPlain(3, 1);
    ASSERT_TRUE(Open());
    Key(kPageDown);
    EXPECT_TRUE(screen->IsActive());
    Key(VK_ESCAPE);
    EXPECT_FALSE(screen->IsActive());
}

TEST_F(GmLogBTest, EnterPressesTheCursorAndHoldsMouseInputBack)
{
    AddPlain(3, 1);
    ASSERT_TRUE(Open());
    screen->OnKeyDown(VK_RETURN, 1, 0);
    EXPECT_EQ(Entry(9)->sy, 4) << "CLK look";
    EXPECT_EQ(screen->GetInputFlags(), kuv::CGmLogB::INPUT_KEYS);
    screen->OnMouseWheel(0, -120, 400, 300);
    EXPECT_TRUE(screen->IsActive()) << "the wheel waits for the key";
    screen->OnKeyUp(VK_RETURN, 1, kuv::KF_UP);
    EXPECT_EQ(Entry(9)->sy, 0);
    EXPECT_EQ(screen->GetInputFlags(), 3);
    EXPECT_GT(host.redraws, 0);
}

TEST_F(GmLogBTest, KeysAndPressesLetGoElsewhereLetTheOtherInputBackIn)
{
    AddPlain(10, 3);
    ASSERT_TRUE(Open());
    const struct {
        const char* what;
        uint32_t key;   // 0: a press on the thumb
    } rows[] = {{"Down", kuv::VK_DOWN}, {"Enter", VK_RETURN}, {"thumb", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const uint32_t held = row.key == 0 ? uint32_t{VK_LBUTTON} : row.key;
        host.keysDown[held] = true;
        if (row.key != 0)
            screen->OnKeyDown(row.key, 1, 0);
        else
            screen->OnLButtonDown(kuv::MK_LBUTTON, 780, 490);
        ASSERT_NE(screen->GetInputFlags(), 3);
        // Still held: nothing changes.
        screen->OnHeldInputLost();
        EXPECT_NE(screen->GetInputFlags(), 3);

        // Let go while another window had the input: wheel, clicks and keys are taken again.
        host.keysDown[held] = false;
        screen->OnHeldInputLost();
        EXPECT_EQ(screen->GetInputFlags(), 3);
        EXPECT_EQ(screen->GetPressedControl(), kuv::CGmLogB::PRESS_NONE);
        EXPECT_EQ(Entry(9)->sy, 0) << "the cursor has lost its pressed look";
        EXPECT_EQ(Entry(8)->sx, 0) << "so has the thumb";
    }
    const int32_t before = screen->GetPosition();
    screen->OnMouseWheel(0, 120, 400, 300);
    EXPECT_LT(screen->GetPosition(), before);
}

// ---- speakers' colours ----

struct ColourCase {
    const char* name;
    std::string text;
    bool colourOff;
    COLOR3 expected;
};

TEST_F(GmLogBTest, TextTakesTheSpeakersColour)
{
    const COLOR3 mio{10, 20, 250};      // blue, green, red
    const COLOR3 others{120, 130, 140};
    const COLOR3 plain{255, 255, 255};
    const std::vector<ColourCase> cases = {
        {"own colour", "ミオ：あ", false, mio},
        {"unknown speaker", "ケン：あ", false, others},
        {"voice part is not part of the name", "ミオ(v1)：あ", false, mio},
        {"no speaker", "あ", false, plain},
        {"colours off", "ミオ：あ", true, plain},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.speakerColors = {{"ミオ", mio}, {"その他のキャラ", others}};
        host.charaColorOff = c.colourOff;
        backLog.Clear();
        Add(c.text);
        ASSERT_TRUE(Open());
        // The body's first glyph: x 8 + 20 (indent), 15 below the body top.
        const bool named = c.text.find("：") != std::string::npos;
        const int32_t y = 40 + 30 + (named ? 34 : 0) + 15;
        const imgtest::Px p = imgtest::PixelAt(*TextLayer(), 28, y);
        EXPECT_EQ(p, (imgtest::Px{c.expected.blue, c.expected.green, c.expected.red, 255}));
    }
}

TEST_F(GmLogBTest, OtherSpeakersWithoutAnEntryKeepTheStyleColour)
{
    host.speakerColors = {{"ミオ", COLOR3{1, 2, 3}}};
    Add("ケン：あ");
    ASSERT_TRUE(Open());
    EXPECT_EQ(imgtest::PixelAt(*TextLayer(), 28, 40 + 64 + 15), (imgtest::Px{255, 255, 255, 255}));
}

TEST_F(GmLogBTest, NameIsLetterSpaced)
{
    // Glyphs: blank -> nothing drawn, every other character the default block. " ミ オ " starts
    // one full cell (20) in, as a paragraph does: the blank at 52, ミ at 62, the blank at 82, オ at 92.
    glyphs.glyphs[' '] = testsupport::MakeGlyph({{0}}, 0, 0);
    Add("ミオ：あ");
    ASSERT_TRUE(Open());
    const int32_t y = 40 + 30 + 15;
    std::vector<int32_t> inked;
    for (int32_t x = 32; x < 120; ++x)
        if (imgtest::PixelAt(*TextLayer(), x, y).a != 0) inked.push_back(x);
    EXPECT_EQ(inked, (std::vector<int32_t>{62, 63, 92, 93}));
}

// ---- voices ----

TEST_F(GmLogBTest, ClickingABoxPlaysItsVoiceOnce)
{
    Add("ミオ：あ(mio01)", "mio01");
    Add("い");
    ASSERT_TRUE(Open());
    // Box 0: 40-154, hit 66-128; box 1: 154-234, hit 180-208.
    Click(POINT{300, 100});
    ASSERT_EQ(host.channelPlays.size(), 1u);
    EXPECT_EQ(host.channelPlays[0].channel, 3);
    EXPECT_EQ(host.channelPlays[0].number, 0);
    EXPECT_EQ(host.channelPlays[0].file, "mio01");
    EXPECT_EQ(host.channelPlays[0].fadeMs, 0);
    EXPECT_FALSE(host.channelPlays[0].loop);
    Click(POINT{300, 190});
    EXPECT_EQ(host.channelPlays.size(), 1u) << "a line without voice plays nothing";
    EXPECT_EQ(screen->GetCursor(), 1) << "the pointer moved the cursor";
    EXPECT_NE(Entry(11), nullptr);
    EXPECT_EQ(Entry(12), nullptr);
}

// ---- mended faults ----

TEST_F(GmLogBTest, BoxTallerThanTheViewKeepsTheCursorInTheTable)
{
    // 26 rows fit the measuring area (tops 40-540): 60 + 520 = 580, taller than the view.
    std::string tall = "あ";
    for (int r = 1; r < 30; ++r) tall += "\\nあ";
    Add("い");
    Add(tall);
    ASSERT_TRUE(Open());
    ASSERT_EQ(Heights(*screen), (std::vector<int32_t>{80, 580}));
    // Content 660, opened at 140: no top lies in the view; the tall box covers it.
    EXPECT_EQ(screen->GetPosition(), 140);
    EXPECT_EQ(screen->GetFirstVisible(), 1);
    EXPECT_EQ(screen->GetLastVisible(), 1);
    // Its box runs from 80 - 140 + 40 = -20 to 560 on screen; the click area is cut to the text
    // area at the top and keeps its inset at the bottom.
    const kuv::tag_SEL_RECTIDX_INFO* hit = screen->GetSelIdx().GetEntry(8);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->rect.top, 40);
    EXPECT_EQ(hit->rect.bottom, 534);
    Key(kuv::VK_UP);
    EXPECT_EQ(screen->GetCursor(), 0);
    EXPECT_EQ(screen->GetPosition(), 0);
    Key(kuv::VK_DOWN);
    Key(kuv::VK_DOWN);
    EXPECT_EQ(screen->GetCursor(), 1);
    EXPECT_LT(screen->GetCursor(), screen->GetLineCount());
}

TEST_F(GmLogBTest, LastVisibleEndsAtTheViewBottom)
{
    AddPlain(7, 1);   // tops 0, 80, ... 480; content 560
    ASSERT_TRUE(Open());
    Key(kHome);
    // Line 6 ends at 560, below the view's 520: it is not a visible line.
    EXPECT_EQ(screen->GetLastVisible(), 5);
    EXPECT_FALSE(screen->IsBtnEnabled(8 + 6));
    Key(kuv::VK_DOWN);
    Key(kuv::VK_DOWN);
    Key(kuv::VK_DOWN);
    Key(kuv::VK_DOWN);
    Key(kuv::VK_DOWN);
    Key(kuv::VK_DOWN);   // cursor 6: the view moves so that its box ends at the view bottom
    EXPECT_EQ(screen->GetCursor(), 6);
    EXPECT_EQ(screen->GetPosition(), 40);
}

TEST_F(GmLogBTest, VoiceOnlyLinesAndNegativeLineSpaceKeepBoxesWhole)
{
    for (int i = 0; i < 12; ++i) Add("(v" + std::to_string(i) + ")", "v" + std::to_string(i));
    style.lineSpace = -25;
    Add("あ\\nい");   // second row 5 above the first's bottom: still one row of 20 measured
    ASSERT_TRUE(Open());
    std::vector<int32_t> expected(12, 60);
    expected.push_back(80);
    EXPECT_EQ(Heights(*screen), expected);
    // Content 800, opened at 280: lines 5 (300) to 12 (bottom 800) - eight visible, seven voices.
    auto voiceEntries = [&] {
        std::vector<int32_t> entries;
        for (int32_t e = 0; e < screen->GetEntryTableSize(); ++e)
            if (e >= 11 && Entry(e) != nullptr) entries.push_back(e);
        return entries;
    };
    EXPECT_EQ(screen->GetFirstVisible(), 5);
    EXPECT_EQ(screen->GetLastVisible(), 12);
    EXPECT_EQ(voiceEntries(), (std::vector<int32_t>{11, 12, 13, 14, 15, 16, 17}));
    Key(kHome);   // lines 0-7 (bottom 480), all with voices
    EXPECT_EQ(voiceEntries(), (std::vector<int32_t>{11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(Entry(11)->dy, 40 + 30);
}

TEST_F(GmLogBTest, GlyphEdgesTakeTheirOwnLinesColour)
{
    // A glyph whose right column is half covered; with anti-aliasing the edge keeps its colour
    // and takes half alpha.
    glyphs.defaultGlyph = testsupport::MakeGlyph({{64, 32}, {64, 32}}, 0, 0);
    style.option = TS_ANTIALIAS;
    host.speakerColors = {{"A", COLOR3{0, 0, 255}}, {"B", COLOR3{255, 0, 0}}};
    for (int i = 0; i < 12; ++i) Add(i % 2 == 0 ? "A：あ" : "B：あ");   // boxes of 114
    ASSERT_TRUE(Open());
    // Scroll so that every line is drawn where another colour was before.
    for (int step = 0; step < 5; ++step) {
        screen->OnMouseWheel(0, 120, 400, 300);
        for (int32_t line = screen->GetFirstVisible(); line <= screen->GetLastVisible(); ++line) {
            const imgtest::Px edge = imgtest::PixelAt(*TextLayer(), 29, BoxTop(line) + 64 + 15);
            const bool red = line % 2 == 0;
            EXPECT_EQ(edge.r, red ? 255 : 0) << "line " << line;
            EXPECT_EQ(edge.b, red ? 0 : 255) << "line " << line;
            EXPECT_GT(edge.a, 0);
            EXPECT_LT(edge.a, 255);
        }
    }
}

TEST_F(GmLogBTest, CloseEndsEvenWhenTheFadeFails)
{
    AddPlain(3, 1);
    ASSERT_TRUE(Open());
    host.invalidations.clear();
    Click(kCloseButton);   // no effect screen: the fade cannot run
    EXPECT_FALSE(screen->IsActive());
    EXPECT_TRUE(log.Has("CGmLogB::End()"));
    ASSERT_FALSE(host.invalidations.empty());
    EXPECT_EQ(host.invalidations.back().right, 0xffff);
}

TEST_F(GmLogBTest, CloseFadesBackToTheGame)
{
    AddPlain(3, 1);
    ASSERT_TRUE(Open());
    {
        fxtest::FakeEffectScreen effect(800, 600);
        host.effectScreen = &effect;
        screen->OnRButtonUp(0, 400, 300);
        EXPECT_FALSE(effect.frames.empty());
        host.effectScreen = nullptr;
    }
    plat::SetClockForTesting(&clock);
    EXPECT_FALSE(screen->IsActive());
    EXPECT_FALSE(log.Has("CGmLogB::End()"));
}

// ---- failed opens and the end ----

TEST_F(GmLogBTest, MissingPicturesOrHistoryKeepTheScreenShut)
{
    const struct {
        const char* name;
        std::function<void()> spoil;
        std::vector<std::string> texts;   // a missing picture is named
        std::vector<std::string> keys;
    } cases[] = {
        {"no button picture", [this] { Remove(u8"ログ画面・ボタン類.PNG"); }, {"「ログ画面・ボタン類.PNG」が見つかりません。"}, {}},
        {"no cursor picture", [this] { Remove(u8"ログ画面・行選択カーソル.png"); },
         {"「ログ画面・行選択カーソル.png」が見つかりません。"}, {}},
        {"no history", [this] { host.backLog = nullptr; }, {}, {}},
        {"empty history", [this] { backLog.Clear(); }, {}, {}},
    };
    const int32_t pool = kuv::g_GrpCtrl.GetCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteButtons(true);
        WriteCursor(true);
        host.backLog = &backLog;
        backLog.Clear();
        AddPlain(3, 1);
        messages.keys.clear();
        messages.texts.clear();
        c.spoil();
        screen = std::make_unique<kuv::CGmLogB>(&host);
        EXPECT_FALSE(screen->Initialize(nullptr));
        EXPECT_EQ(messages.texts, c.texts);
        EXPECT_EQ(messages.keys, c.keys);
        screen.reset();
        EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), pool);
        EXPECT_EQ(host.spriteStack.size(), 0u);
    }
}

// A look the pictures lack is drawn as nothing and named in the log; the screen opens, and the
// wheel past the end, Escape and the right button still close it.
TEST_F(GmLogBTest, AMissingCellDrawsNothingAndTheScreenStillCloses)
{
    const std::string buttonCells = u8"ログ画面・ボタン類.txt";
    const struct {
        const char* name;
        std::function<void()> spoil;
        std::vector<int32_t> emptyEntries;
        const char* logged;
    } cases[] = {
        {"no button cells", [&] { Remove(buttonCells); }, {2, 3, 4, 5, 6, 7, 8}, "no cell ×_NML"},
        {"no cursor cells", [this] { Remove(u8"ログ画面・行選択カーソル.txt"); }, {9, 10}, "no cell NML"},
        {"close look outside its picture, no thumb",
         [&] {
             std::string cells = m_dir.ReadHostFile(buttonCells);
             const size_t close = cells.find("×_NML=");
             cells.replace(close, cells.find("\r\n", close) - close, "×_NML=0,9000,28,28,772,572");
             const size_t thumb = cells.find("SP_NML=");
             cells.erase(thumb, cells.find("\r\n", thumb) + 2 - thumb);
             m_dir.WriteHostFile(buttonCells, cells);
         },
         {6, 8}, "no cell SP_NML"},
    };
    const std::function<void(kuv::CGmLogB&)> closings[] = {
        [](kuv::CGmLogB& s) { s.OnMouseWheel(0, -120, 400, 300); },   // opened at the end
        [this](kuv::CGmLogB&) { Key(VK_ESCAPE); },
        [](kuv::CGmLogB& s) { s.OnRButtonUp(0, 400, 300); },
    };
    for (const auto& c : cases) {
        for (size_t way = 0; way < std::size(closings); ++way) {
            SCOPED_TRACE(std::string(c.name) + ", closing " + std::to_string(way));
            WriteButtons(true);
            WriteCursor(true);
            backLog.Clear();
            AddPlain(10, 3);   // more than the view: the thumb would show
            c.spoil();
            messages.keys.clear();
            messages.texts.clear();
            log.lines.clear();
            ASSERT_TRUE(Open());
            EXPECT_TRUE(messages.keys.empty());
            EXPECT_TRUE(messages.texts.empty());
            EXPECT_TRUE(log.Has(c.logged));
            for (int32_t entry : c.emptyEntries) EXPECT_EQ(Entry(entry), nullptr) << entry;

            // Where the close button's look is missing, the (even) background shows through, as
            // it does above the list.
            kuv::IGraphic* shown = kuv::g_GrpCtrl.New(800, 600);
            ASSERT_NE(shown, nullptr);
            screen->Draw(RECT{0, 0, 800, 600}, shown);
            const bool closeMissing =
                std::find(c.emptyEntries.begin(), c.emptyEntries.end(), 6) != c.emptyEntries.end();
            EXPECT_EQ(imgtest::PixelAt(*shown, kCloseButton.x, kCloseButton.y) == imgtest::PixelAt(*shown, 300, 10),
                      closeMissing);
            kuv::g_GrpCtrl.Delete(shown);

            closings[way](*screen);
            EXPECT_FALSE(screen->IsActive());
            screen.reset();
        }
    }
}

TEST_F(GmLogBTest, MissingFramePictureIsNoError)
{
    AddPlain(1, 1);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(messages.keys.empty());
}

TEST_F(GmLogBTest, ReleaseLeavesTheHistoryOnItsNewestEntry)
{
    Add("あ");
    Add("い");
    Add("う");
    ASSERT_TRUE(Open());
    Key(kHome);
    screen->Release();
    kuv::CBackLog::tag_LOG_INFO current;
    ASSERT_TRUE(backLog.GetCurrent(&current));
    EXPECT_EQ(current.text, "う");
    EXPECT_EQ(screen->GetLineCount(), 0);
    EXPECT_EQ(screen->GetGraphic(0), nullptr) << "the images went back";
}

}  // namespace
}  // namespace scrtest
