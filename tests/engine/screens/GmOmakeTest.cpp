// The extras screen: cell states by tab, page, cell and variable, the sheets that stop early or
// fail, the viewer's placement and drag clamps, the music room, the scene replay's single jump,
// the return to the remembered page, and opens that fail without leaking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "engine/Input.h"
#include "engine/screens/OmakeTables.h"
#include "tests/engine/effect/FakeEffectScreen.h"
#include "tests/engine/screens/OmakeFixture.h"

namespace scrtest {
namespace {

using kuv::CGmOmake;

const imgtest::Px kBackground{20, 20, 20, 255};
const imgtest::Px kLocked{77, 0, 0, 255};
// The thumbnail of cell c on a tab's page.
imgtest::Px OpenCellPx(int tab, int page, int cell)
{
    return imgtest::Px{uint8_t(10 * tab + page), uint8_t(10 + cell), 200, 255};
}

// ---- the tables ----

TEST(OmakeTablesTest, CellStateByTabPageCellAndVariable)
{
    const std::map<int32_t, int32_t> set = {{1, 1}, {79, 5}, {101, 1}, {196, -3}, {220, 1}, {40, 1}, {80, 1}};
    const auto global = [&](int32_t n) {
        const auto it = set.find(n);
        return it == set.end() ? 0 : it->second;
    };
    struct Case {
        int tab, page, cell, expected;
    } cases[] = {
        {kuv::OMAKE_TAB_CG, 0, 0, kuv::OMAKE_CELL_OPEN},      // variable 1
        {kuv::OMAKE_TAB_CG, 0, 1, kuv::OMAKE_CELL_LOCKED},    // variable 2 clear
        {kuv::OMAKE_TAB_CG, 0, 27, kuv::OMAKE_CELL_OPEN},     // the page's last variable, 79
        {kuv::OMAKE_TAB_CG, 0, 28, kuv::OMAKE_CELL_LOCKED},   // no variable: locked, not hidden
        {kuv::OMAKE_TAB_CG, 2, 13, kuv::OMAKE_CELL_OPEN},     // variable 40
        {kuv::OMAKE_TAB_CG, 2, 20, kuv::OMAKE_CELL_LOCKED},   // page 2 has 14 numbers
        {kuv::OMAKE_TAB_CG, 3, 13, kuv::OMAKE_CELL_OPEN},     // variable 80
        {kuv::OMAKE_TAB_CG, 4, 0, kuv::OMAKE_CELL_LOCKED},    // a page outside the table
        {kuv::OMAKE_TAB_CG, -1, 0, kuv::OMAKE_CELL_LOCKED},
        {kuv::OMAKE_TAB_CG, 0, 30, kuv::OMAKE_CELL_NONE},     // no such cell
        {kuv::OMAKE_TAB_SCENE, 0, 0, kuv::OMAKE_CELL_OPEN},   // 101
        {kuv::OMAKE_TAB_SCENE, 0, 1, kuv::OMAKE_CELL_LOCKED}, // 102
        {kuv::OMAKE_TAB_SCENE, 3, 5, kuv::OMAKE_CELL_OPEN},   // 101 + 90 + 5 = 196, any non-zero value
        {kuv::OMAKE_TAB_SCENE, 3, 29, kuv::OMAKE_CELL_OPEN},  // 220
        {kuv::OMAKE_TAB_SCENE, 4, 0, kuv::OMAKE_CELL_NONE},
        {kuv::OMAKE_TAB_SCENE, 0, -1, kuv::OMAKE_CELL_NONE},
        {3, 0, 0, kuv::OMAKE_CELL_NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kuv::OmakeCellState(c.tab, c.page, c.cell, global), c.expected)
            << "tab " << c.tab << " page " << c.page << " cell " << c.cell;
    }

    // Each gallery page's last variable, and none for the cell after it.
    struct Variable {
        int page, cell, expected;
    } variables[] = {{0, 27, 79}, {0, 28, -1}, {1, 23, 78}, {1, 24, -1}, {2, 13, 40}, {2, 14, -1}, {3, 13, 80}, {3, 14, -1}};
    for (const Variable& v : variables) {
        EXPECT_EQ(kuv::OmakeCellVariable(kuv::OMAKE_TAB_CG, v.page, v.cell), v.expected) << "page " << v.page << " cell " << v.cell;
    }
}

TEST(OmakeTablesTest, TrackWrapAndViewerAxis)
{
    EXPECT_EQ(kuv::WrapOmakeTrack(-1), 9);
    EXPECT_EQ(kuv::WrapOmakeTrack(10), 0);
    EXPECT_EQ(kuv::WrapOmakeTrack(4), 4);
    EXPECT_STREQ(kuv::GetOmakeTrack(0).intro, "M01");
    EXPECT_EQ(kuv::GetOmakeTrack(0).loop, nullptr);
    EXPECT_STREQ(kuv::GetOmakeTrack(8).loop, "M09_loop");

    struct Axis {
        int32_t oldPos, oldSize, newSize, expected;
    } cases[] = {
        {0, 0, 1600, 0},          // the first picture: top left
        {0, 0, 400, 400},         // a small one goes to the far edge
        {-300, 1600, 2400, -450}, // -300 x 2400 / 1600
        {-800, 1600, 1600, -800}, // the same size keeps the edge
        {-500, 0, 1600, -500},    // no old size after a failed load: nothing to divide by
        {-700, 1600, 800, 0},     // exactly the view: cannot leave 0
        {200, 400, 1600, 0},      // a position right of 0 comes back to 0
    };
    for (const Axis& a : cases) {
        EXPECT_EQ(kuv::PlaceViewerAxis(a.oldPos, a.oldSize, a.newSize, 800), a.expected)
            << a.oldPos << " " << a.oldSize << " -> " << a.newSize;
    }
}

// ---- opening ----

TEST_F(OmakeTest, OpensOnTheGalleryFirstPageWithCellsByVariables)
{
    host.globals = {{1, 1}, {7, 1}};   // gallery cells 0 and 2
    Open();
    EXPECT_EQ(screen->GetMode(), CGmOmake::MODE_CG);
    EXPECT_EQ(screen->GetPage(), 0);
    EXPECT_EQ(host.spriteStack.size(), 1u);
    EXPECT_EQ(LookOf(0), 2);   // current tab pressed
    EXPECT_EQ(LookOf(1), 0);
    EXPECT_EQ(LookOf(4), 2);   // current page pressed
    EXPECT_EQ(LookOf(5), 0);
    EXPECT_EQ(Shown(200, 500).r, 10);   // track "01"
    EXPECT_EQ(Shown(CellPos(0).x, CellPos(0).y), OpenCellPx(1, 0, 0));
    EXPECT_EQ(Shown(CellPos(1).x, CellPos(1).y), kLocked);
    EXPECT_EQ(Shown(CellPos(2).x, CellPos(2).y), OpenCellPx(1, 0, 2));
    EXPECT_EQ(Shown(CellPos(29).x, CellPos(29).y), kLocked);   // cell without a variable
    EXPECT_TRUE(screen->IsBtnEnabled(9));
    EXPECT_FALSE(screen->IsBtnEnabled(10));
    EXPECT_TRUE(screen->IsBtnEnabled(11));
    EXPECT_EQ(host.soundsMade, (std::vector<std::string>{"SE003.ogg", "SE001.ogg"}));
    EXPECT_TRUE(screen->IsActive());
}

TEST_F(OmakeTest, SceneTabCellsFollowTheirVariablesAndShowTheSceneMessage)
{
    host.globals = {{101, 1}, {101 + 30 * 2 + 4, 1}};
    Open();
    Click(1);
    ASSERT_EQ(screen->GetMode(), CGmOmake::MODE_SCENE);
    EXPECT_EQ(LookOf(1), 2);
    EXPECT_EQ(LookOf(0), 0);
    EXPECT_EQ(Shown(CellPos(0).x, CellPos(0).y), OpenCellPx(2, 0, 0));
    EXPECT_EQ(Shown(CellPos(1).x, CellPos(1).y), kLocked);

    Click(6);   // page 2
    ASSERT_EQ(screen->GetPage(), 2);
    EXPECT_EQ(LookOf(6), 2);
    EXPECT_EQ(LookOf(4), 0);
    EXPECT_EQ(Shown(CellPos(0).x, CellPos(0).y), kLocked);
    EXPECT_EQ(Shown(CellPos(4).x, CellPos(4).y), OpenCellPx(2, 2, 4));

    // Hovering an open cell shows its frame and the page's scene message; leaving hides both.
    const POINT cell = CellPos(4);
    screen->OnMouseMove(0, cell.x + 5, cell.y + 5);
    EXPECT_EQ(Shown(cell.x, cell.y + 10), (imgtest::Px{0, 255, 0, 255}));
    EXPECT_EQ(Shown(700, 300), (imgtest::Px{255, 0, 120, 255}));
    screen->OnMouseMove(0, 600, 400);
    EXPECT_EQ(Shown(cell.x, cell.y + 10), kBackground);
    EXPECT_EQ(Shown(700, 300), kBackground);

    // The gallery tab has no scene message.
    Click(0);
    EXPECT_EQ(screen->GetSpriteCtrl()->GetSprite(CGmOmake::SPR_SCENE_MES), nullptr);
}

TEST_F(OmakeTest, ASheetWithFourteenCellsShowsFourteen)
{
    WriteSheet("sam", 1, 0, 14);
    host.globals = {{1, 1}};
    Open();
    EXPECT_EQ(Shown(CellPos(0).x, CellPos(0).y), OpenCellPx(1, 0, 0));
    EXPECT_EQ(Shown(CellPos(13).x, CellPos(13).y), kLocked);
    EXPECT_EQ(Shown(CellPos(14).x, CellPos(14).y), kBackground);
    EXPECT_EQ(screen->GetSpriteCtrl()->GetSprite(CGmOmake::SPR_THUMB + 14), nullptr);
}

TEST_F(OmakeTest, BadSheetCellsStopThePageWithoutHarm)
{
    // Cell 3 reaches outside its sheet, cell 4 is larger than the window: the page ends at 3.
    m_dir.WriteHostFile("sam2.txt", "[CELL]\r\nCELL01=0,0,10,10,100,100\r\nCELL02=10,0,10,10,120,100\r\n"
                                    "CELL03=10,0,10,10,140,100\r\nCELL04=95,25,10,10,160,100\r\n"
                                    "CELL05=0,0,1000,10,180,100\r\n");
    host.globals = {{3, 1}, {4, 1}, {8, 1}, {16, 1}, {17, 1}};
    Open();
    Click(5);
    ASSERT_EQ(screen->GetPage(), 1);
    EXPECT_EQ(Shown(140, 100), OpenCellPx(1, 1, 1));
    EXPECT_EQ(Shown(160, 100), kBackground);
    EXPECT_FALSE(screen->IsBtnEnabled(12));
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("CELL04") != std::string::npos; }));
}

TEST_F(OmakeTest, AMissingSheetOrLockedPictureRefusesTheSwitch)
{
    host.globals = {{1, 1}};
    Open();
    m_dir.WriteHostFile("sam3.png", "not a picture");
    Click(6);
    EXPECT_EQ(screen->GetPage(), 0);
    EXPECT_EQ(LookOf(4), 2);
    EXPECT_EQ(Shown(CellPos(0).x, CellPos(0).y), OpenCellPx(1, 0, 0));

    std::remove(m_dir.HostOf("mada.png").c_str());
    Click(1);
    EXPECT_EQ(screen->GetMode(), CGmOmake::MODE_CG);
    EXPECT_EQ(LookOf(0), 2);
    EXPECT_EQ(Shown(CellPos(0).x, CellPos(0).y), OpenCellPx(1, 0, 0));
}

struct FailedOpen {
    const char* name;
    const char* removed;    // file taken out of the game folder (UTF-8), or null
    const char* replacement;   // its new contents when not removed
    bool failPush;
};

class OmakeFailedOpenTest : public OmakeTest, public ::testing::WithParamInterface<FailedOpen> {};

TEST_P(OmakeFailedOpenTest, FailsWithoutLeavingAControllerOrAPicture)
{
    const FailedOpen& c = GetParam();
    if (c.removed != nullptr) {
        if (c.replacement != nullptr) {
            m_dir.WriteHostFile(c.removed, c.replacement);
        } else {
            std::remove(m_dir.HostOf(c.removed).c_str());
        }
    }
    host.failSpritePush = c.failPush;
    EXPECT_FALSE(screen->Initialize(nullptr));
    EXPECT_EQ(host.spriteStack.size(), c.failPush ? 0u : 1u);   // given back at Release
    screen.reset();
    EXPECT_EQ(host.spriteStack.size(), 0u);
    EXPECT_EQ(host.spritePops, c.failPush ? 0 : 1) << "a pop for a controller never pushed";
    EXPECT_FALSE(log.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Missing, OmakeFailedOpenTest,
    ::testing::Values(FailedOpen{"Background", "omake.png", nullptr, false},
                      FailedOpen{"BackgroundCell", "omake.txt", "[CELL]\r\n02=0,0,1,1,0,0\r\n", false},
                      FailedOpen{"TrackCells", "track.txt", "[CELL]\r\n", false},
                      FailedOpen{"Button", u8"BGM停止ボタン.png", nullptr, false},
                      FailedOpen{"Frame", "sam_waku.png", nullptr, false},
                      FailedOpen{"Mask", "omake_mask.bmp", nullptr, false},
                      FailedOpen{"FirstSheet", "sam.png", nullptr, false},
                      FailedOpen{"NoController", nullptr, nullptr, true}),
    [](const ::testing::TestParamInfo<FailedOpen>& info) { return std::string(info.param.name); });

TEST_F(OmakeTest, AMissingPictureIsToldToThePlayer)
{
    std::remove(m_dir.HostOf("modoru.png").c_str());
    EXPECT_FALSE(screen->Initialize(nullptr));
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"「modoru.png」が見つかりません。"}));
    EXPECT_TRUE(messages.keys.empty());
}

TEST_F(OmakeTest, TheDestructorGivesBackWhatTheScreenHolds)
{
    WriteGalleryPictures();
    Open();
    screen->OpenCell(0);   // a viewer picture and the gallery file too
    screen.reset();
    EXPECT_TRUE(host.spriteStack.empty());
    EXPECT_EQ(host.spritePops, 1);
    ASSERT_EQ(host.channelStops.size(), 1u);
    EXPECT_EQ(host.channelStops[0].fadeMs, 1000);
}

TEST_F(OmakeTest, ReleaseWithoutInitializePopsNothing)
{
    screen->Release();
    screen.reset();
    EXPECT_EQ(host.spritePops, 0);
    EXPECT_TRUE(host.channelStops.empty());
}

// ---- what may be chosen ----

TEST_F(OmakeTest, SelectableButtons)
{
    Open();
    struct Case {
        int index;
        bool selectable;
    } cases[] = {
        {-1, false}, {0, false},  {1, true},  {2, false}, {3, false}, {4, false}, {5, true},  {8, false},
        {9, true},   {38, true},  {39, true}, {40, true}, {43, true}, {44, false}, {48, false}, {254, false},
        {255, false},
    };
    for (const Case& c : cases) EXPECT_EQ(screen->IsSelectable(c.index), c.selectable) << c.index;

    // No hit and a button without a function stay unchosen.
    screen->OnMouseMove(0, 600, 400);
    EXPECT_EQ(screen->GetHoverIndex(), CGmOmake::kNone);
    Click(44);
    Click(2);
    EXPECT_EQ(screen->GetResult(), CGmOmake::kNone);
    EXPECT_EQ(screen->GetMode(), CGmOmake::MODE_CG);
}

TEST_F(OmakeTest, KeysAndTheWheelAreNotUsed)
{
    Open();
    EXPECT_FALSE(screen->OnKeyDown(VK_RETURN, 1, 0));
    EXPECT_FALSE(screen->OnKeyUp(kuv::VK_RIGHT, 1, kuv::KF_UP));
    EXPECT_TRUE(screen->OnMouseWheel(0, -120, 0, 0));
    EXPECT_EQ(screen->GetResult(), CGmOmake::kNone);
}

// ---- the music room ----

TEST_F(OmakeTest, TracksWrapBothWays)
{
    Open();
    Click(39);
    EXPECT_EQ(screen->GetTrack(), 9);
    EXPECT_EQ(Shown(200, 500).r, 100);   // "10"
    Click(42);
    EXPECT_EQ(screen->GetTrack(), 0);
    EXPECT_EQ(Shown(200, 500).r, 10);
    Click(42);
    EXPECT_EQ(screen->GetTrack(), 1);
    EXPECT_TRUE(host.channelPlays.empty()) << "choosing a track plays nothing while nothing plays";
}

TEST_F(OmakeTest, PlayStopAndPlayingWhileChoosing)
{
    Open();
    Click(40);
    ASSERT_TRUE(screen->IsPlaying());
    ASSERT_EQ(host.channelPlays.size(), 1u);
    const FakeGmHost::ChannelCall first = host.channelPlays[0];
    EXPECT_EQ(first.channel, 1);
    EXPECT_EQ(first.number, 0);
    EXPECT_EQ(first.file, "M01");
    EXPECT_EQ(first.loopFile, "");
    EXPECT_EQ(first.fadeMs, 500);
    EXPECT_TRUE(first.loop);
    EXPECT_EQ(LookOf(40), 2);
    EXPECT_FALSE(screen->IsSelectable(40));
    EXPECT_FALSE(screen->IsBtnEnabled(40));

    Click(39);   // previous from 0 while playing: track 9 plays at once
    ASSERT_EQ(host.channelPlays.size(), 2u);
    EXPECT_EQ(host.channelPlays[1].file, "M10");
    Click(39);
    ASSERT_EQ(host.channelPlays.size(), 3u);
    EXPECT_EQ(host.channelPlays[2].file, "M09_intro");
    EXPECT_EQ(host.channelPlays[2].loopFile, "M09_loop");

    Click(41);
    EXPECT_FALSE(screen->IsPlaying());
    ASSERT_EQ(host.channelStops.size(), 1u);
    EXPECT_EQ(host.channelStops[0].fadeMs, 500);
    EXPECT_EQ(LookOf(40), 0);
    EXPECT_TRUE(screen->IsSelectable(40));
    EXPECT_TRUE(screen->IsBtnEnabled(40));
}

TEST_F(OmakeTest, APlayThatFailsLeavesThePlayButtonChoosable)
{
    host.failChannelPlay = true;
    Open();
    Click(40);
    EXPECT_EQ(host.channelPlays.size(), 1u);
    EXPECT_FALSE(screen->IsPlaying());
    EXPECT_TRUE(screen->IsBtnEnabled(40));
    EXPECT_TRUE(screen->IsSelectable(40));
    EXPECT_NE(LookOf(40), 2);
}

TEST_F(OmakeTest, FadeTimeFollowsTheEffectSettings)
{
    struct Case {
        bool skipping, scaling, noUse;
        int32_t speed, expected;
    } cases[] = {
        {true, true, false, 255, 0},  {false, true, false, 255, 500}, {false, true, false, 128, 250},
        {false, true, true, 255, 0},  {false, true, false, 0, 0},     {false, false, true, 0, 500},
    };
    for (const Case& c : cases) {
        host.timeRule = kuv::EFFECT_TIME_RULE{c.skipping, c.scaling, c.noUse, c.speed};
        EXPECT_EQ(screen->GetFadeTime(), c.expected) << c.skipping << c.scaling << c.noUse << " " << c.speed;
    }
}

// ---- the viewer ----

TEST_F(OmakeTest, ViewerDragClampsToThePictureEdges)
{
    WriteGalleryPictures();
    host.globals = {{1, 1}};
    Open();
    Click(9);
    ASSERT_EQ(screen->GetMode(), CGmOmake::MODE_VIEWER);
    EXPECT_EQ(ViewerPos().x, 0);
    EXPECT_EQ(ViewerPos().y, 0);
    EXPECT_FALSE(screen->IsSelectable(43));

    struct Move {
        int32_t x, y;
        bool held;
        POINT expected;
    } moves[] = {
        {400, 300, true, {0, 0}},            // records the start
        {300, 250, true, {-100, -50}},
        {350, 250, true, {-50, -50}},        // back right
        {900, 700, true, {0, 0}},            // off the surface: taken as 799, 599; held at 0
        {-300, -400, true, {-799, -599}},    // taken as 0, 0
        {-300, -400, true, {-799, -599}},
        {400, 300, false, {-799, -599}},     // without the button: the start is forgotten
        {799, 599, true, {-799, -599}},      // a new start
        {0, 0, true, {-800, -600}},          // -799 - 799 is held at the far edge
    };
    for (const Move& m : moves) {
        screen->OnMouseMove(m.held ? uint32_t{kuv::MK_LBUTTON} : 0u, m.x, m.y);
        EXPECT_EQ(ViewerPos().x, m.expected.x) << m.x << "," << m.y;
        EXPECT_EQ(ViewerPos().y, m.expected.y) << m.x << "," << m.y;
    }
    // A move without the button forgets the start.
    screen->OnMouseMove(0, 10, 10);
    EXPECT_EQ(screen->GetDragStart().x, -1);
    // The release after a drag only ends it: still the first picture.
    screen->OnLButtonUp(0, 10, 10);
    EXPECT_EQ(screen->GetViewedImage(), 0);
}

TEST_F(OmakeTest, ViewerEdgesSwallowAMoveUntilItComesBack)
{
    WriteGalleryPictures();
    host.globals = {{1, 1}};
    Open();
    Click(9);
    screen->OnMouseMove(kuv::MK_LBUTTON, 100, 100);
    screen->OnMouseMove(kuv::MK_LBUTTON, 150, 100);   // right of 0: stays, start kept at 100
    EXPECT_EQ(ViewerPos().x, 0);
    EXPECT_EQ(screen->GetDragStart().x, 100);
    screen->OnMouseMove(kuv::MK_LBUTTON, 60, 100);    // 60 - 100 = -40
    EXPECT_EQ(ViewerPos().x, -40);
}

TEST_F(OmakeTest, AViewerPictureOfTheWindowSizeStaysAndASmallerOneJumpsBetweenTheEdges)
{
    WriteGalleryPictures();
    host.globals = {{1, 1}, {2, 1}, {7, 1}};
    Open();
    Click(10);   // cell 1: exactly 800 x 600
    ASSERT_EQ(screen->GetViewedCell(), 1);
    screen->OnMouseMove(kuv::MK_LBUTTON, 400, 300);
    screen->OnMouseMove(kuv::MK_LBUTTON, 100, 50);
    EXPECT_EQ(ViewerPos().x, 0);
    EXPECT_EQ(ViewerPos().y, 0);
    screen->OnRButtonUp(0, 100, 50);
    ASSERT_EQ(screen->GetMode(), CGmOmake::MODE_CG);

    Click(11);   // cell 2: 400 x 300 is first placed at the bottom right
    EXPECT_EQ(ViewerPos().x, 400);
    EXPECT_EQ(ViewerPos().y, 300);
    // A drag that leaves an axis above 0 takes it to 0; one that leaves it ending short of the
    // far edge takes it to the far edge. A smaller picture therefore jumps between the edges.
    struct Move {
        int32_t x, y;
        POINT expected;
    };
    const Move moves[] = {
        {400, 300, {400, 300}},   // the start
        {500, 300, {0, 0}},       // 500 and 300 are above 0
        {500, 350, {400, 0}},     // x: 0 ends short of 800; y: 50 is above 0
        {450, 350, {0, 300}},     // x: 350 is above 0; y: 0 ends short of 600
    };
    for (const Move& m : moves) {
        screen->OnMouseMove(kuv::MK_LBUTTON, m.x, m.y);
        EXPECT_EQ(ViewerPos().x, m.expected.x) << m.x << "," << m.y;
        EXPECT_EQ(ViewerPos().y, m.expected.y) << m.x << "," << m.y;
    }
}

TEST_F(OmakeTest, ClicksStepThroughTheCellsPicturesThenClose)
{
    WriteGalleryPictures();
    host.globals = {{1, 1}};
    host.variantFlags[0] = 1;
    Open();
    Click(9);
    screen->OnMouseMove(kuv::MK_LBUTTON, 500, 400);
    screen->OnMouseMove(kuv::MK_LBUTTON, 200, 200);   // big at (-300, -200)
    screen->OnLButtonUp(0, 200, 200);                 // a drag: no step
    ASSERT_EQ(ViewerPos().x, -300);
    ASSERT_EQ(ViewerPos().y, -200);
    screen->OnMouseMove(0, 200, 200);
    screen->OnLButtonUp(0, 200, 200);
    EXPECT_EQ(screen->GetViewedImage(), 1);
    // huge: -300 x 2400 / 1600 and -200 x 1800 / 1200
    EXPECT_EQ(ViewerPos().x, -450);
    EXPECT_EQ(ViewerPos().y, -300);
    EXPECT_EQ(screen->GetSpriteCtrl()->GetSprite(CGmOmake::SPR_VIEWER)->GetWidth(), 2400);

    screen->OnLButtonUp(0, 200, 200);   // no third picture
    EXPECT_EQ(screen->GetMode(), CGmOmake::MODE_CG);
    EXPECT_EQ(screen->GetSpriteCtrl()->GetSprite(CGmOmake::SPR_VIEWER), nullptr);
    EXPECT_EQ(screen->GetVariantFlags()[0], 0);
    // The pointer is off the opened cell: it shows normal, the frame hidden.
    EXPECT_EQ(Shown(CellPos(0).x, CellPos(0).y + 10), kBackground);
    EXPECT_EQ(Shown(CellPos(0).x, CellPos(0).y), OpenCellPx(1, 0, 0));
}

TEST_F(OmakeTest, AFailedPictureLeavesNothingToDivideBy)
{
    WriteGalleryPictures();
    host.globals = {{1, 1}, {2, 1}, {7, 1}, {10, 1}};
    Open();
    EXPECT_FALSE(screen->OpenCell(3));   // "gone.png" does not exist
    EXPECT_EQ(screen->GetMode(), CGmOmake::MODE_VIEWER);
    EXPECT_EQ(screen->GetSpriteCtrl()->GetSprite(CGmOmake::SPR_VIEWER), nullptr);
    screen->OnLButtonUp(0, 50, 50);
    EXPECT_EQ(screen->GetViewedImage(), 1);
    EXPECT_EQ(ViewerPos().x, 0);
    EXPECT_EQ(ViewerPos().y, 0);
}

TEST_F(OmakeTest, AMissingGalleryFileOpensAnEmptyViewerThatAClickCloses)
{
    host.globals = {{3, 1}};
    Open();
    Click(5);   // page 1: no data\cg_02
    EXPECT_FALSE(screen->OpenCell(0));
    EXPECT_EQ(screen->GetMode(), CGmOmake::MODE_VIEWER);
    screen->OnLButtonUp(0, 50, 50);
    EXPECT_EQ(screen->GetMode(), CGmOmake::MODE_CG);
    EXPECT_EQ(screen->GetPage(), 1);
}

TEST_F(OmakeTest, TheViewerCrossFadesToThePicture)
{
    WriteGalleryPictures();
    fxtest::FakeEffectScreen effects(800, 600);
    host.effectScreen = &effects;
    host.globals = {{1, 1}, {7, 1}};
    Open();
    Click(11);   // small, 400 x 300 at the bottom right
    ASSERT_FALSE(effects.frames.empty());
    EXPECT_EQ(effects.WindowAt(399, 299) & 0xffffff, 0x141414u);
    EXPECT_EQ(effects.WindowAt(400, 300) & 0xffffff, 0x000004u);
    host.effectScreen = nullptr;
}

// ---- closing ----

TEST_F(OmakeTest, RightClickAndBackEndTheScreen)
{
    Open();
    screen->OnRButtonUp(0, 600, 400);
    EXPECT_FALSE(screen->IsActive());
    ASSERT_EQ(host.channelStops.size(), 1u);
    EXPECT_EQ(host.channelStops[0].fadeMs, 0);   // the fade time while skipping

    ASSERT_TRUE(screen->Start());
    Click(43);
    EXPECT_FALSE(screen->IsActive());
}

// ---- scene replay ----

TEST_F(OmakeTest, ASceneReplayQueuesOneJumpAndComesBackToItsPage)
{
    host.globals = {{196, 1}};   // scene page 3, cell 5
    host.variantFlags[5] = 1;
    Open();
    Click(1);
    Click(7);
    ASSERT_EQ(screen->GetPage(), 3);
    Click(9 + 5);
    Click(9 + 5);   // before the next frame: refused
    EXPECT_EQ(host.jumps, (std::vector<std::string>{"scean"}));
    EXPECT_EQ(host.locals[7], 3);
    EXPECT_EQ(host.locals[8], 5);
    EXPECT_TRUE(host.returnToExtras);
    EXPECT_EQ(CGmOmake::GetReplayPage(), 3);
    EXPECT_EQ(CGmOmake::GetReplayVariant5(), 1);
    screen.reset();

    // After the replay the switch is off again; the screen takes the one the replay started with.
    host.variantFlags[5] = 0;
    screen = std::make_unique<CGmOmake>(&host);
    Open();
    EXPECT_EQ(screen->GetMode(), CGmOmake::MODE_SCENE);
    EXPECT_EQ(screen->GetPage(), 3);
    EXPECT_EQ(LookOf(1), 2);
    EXPECT_EQ(LookOf(7), 2);
    EXPECT_EQ(LookOf(4), 0);
    EXPECT_EQ(screen->GetVariantFlags()[5], 1);
    EXPECT_EQ(Shown(CellPos(5).x, CellPos(5).y), OpenCellPx(2, 3, 5));
}

TEST_F(OmakeTest, AReplayWithoutScriptControlLeavesTheFlagOff)
{
    host.hasScript = false;
    Open();
    Click(1);
    EXPECT_FALSE(screen->StartSceneReplay(0));
    EXPECT_EQ(host.jumps.size(), 1u);
    EXPECT_FALSE(host.returnToExtras);
    EXPECT_EQ(CGmOmake::GetReplayPage(), -1);
}

TEST_F(OmakeTest, LockedScenesCannotBeChosen)
{
    host.globals = {{102, 1}};
    Open();
    Click(1);
    Click(9);   // 101 clear
    EXPECT_TRUE(host.jumps.empty());
    Click(10);
    EXPECT_EQ(host.jumps.size(), 1u);
    EXPECT_EQ(host.locals[8], 1);
}

}  // namespace
}  // namespace scrtest
