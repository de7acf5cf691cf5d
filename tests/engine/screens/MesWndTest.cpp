// The message window: building it, sliding it in and out, its buttons and their commands, its
// colour and drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/KuvApp.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/effect/FakeEffectScreen.h"
#include "tests/engine/screens/MesWndFixture.h"

namespace {

using imgtest::PixelAt;
using imgtest::Px;
using kuv::CMesWnd;
using scrtest::MesWndTest;

// The fixture has already run SetMesWnd, so this test only reads the result. The text rectangle
// comes from the frame's cell, 200 x 160 at (0, 440), which makes its bottom edge 440 + 160 = 600.
TEST_F(MesWndTest, BuildsItsPiecesFromTheImagesAndCells)
{
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(window->IsShown());
    const RECT& text = window->GetTextRect();
    EXPECT_EQ(text.left, 0);
    EXPECT_EQ(text.top, kFrameTop);
    EXPECT_EQ(text.right, 200);
    EXPECT_EQ(text.bottom, 600);
    ASSERT_NE(window->GetGraphic(CMesWnd::kTextImage), nullptr);
    EXPECT_EQ(window->GetGraphic(CMesWnd::kTextImage)->GetWidth(), 200);
    EXPECT_EQ(window->GetGraphic(1), nullptr);
    // Button 3 (settings) is entry 12, image 8; button 4 (save) entry 10, image 6.
    for (int entry = 7; entry <= 15; ++entry) {
        // Nine buttons fill entries 7 to 15, and each starts on its NML cell, whose source x is 0.
        ASSERT_NE(window->GetEntry(entry), nullptr) << entry;
        EXPECT_EQ(CellOfEntry(entry), 0) << entry;
    }
    EXPECT_EQ(window->GetEntry(12)->graphic, 8);
    EXPECT_EQ(window->GetEntry(12)->dx, ButtonLeft(kuv::MESBTN_CONFIG));
    EXPECT_EQ(window->GetEntry(10)->dx, ButtonLeft(kuv::MESBTN_SAVE));
    for (int i = 0; i < kuv::MESBTN_COUNT; ++i) {
        // Each probe lies 5 pixels inside a button's square, (25, 585) for button 0, and the mask
        // value there is the button number itself.
        EXPECT_EQ(window->GetSelIdx().HitTest(ButtonPoint(i).x, ButtonPoint(i).y), i);
    }
    EXPECT_EQ(window->GetBtnCount(), 0);
    EXPECT_EQ(window->GetSE(1), nullptr);
}

// Each case breaks one file and expects the whole build to fail. The pool count checked in
// TearDown also covers images that a failed build had loaded before it stopped.
TEST_F(MesWndTest, BuildingStopsAtTheFirstMissingPiece)
{
    struct Missing {
        const char* file;
        const char* replacement;   // written instead; null removes it
    };
    const std::vector<Missing> cases = {
        {u8"メッセウィンドウ.txt", nullptr},   // the frame without cells
        {u8"メッセ閉じ.png", nullptr},
        {u8"メッセマスク.bmp", "BM"},
    };
    for (const Missing& c : cases) {
        SCOPED_TRACE(c.file);
        // Restores what the previous case removed or overwrote, so only the current file is bad.
        WriteWindowFiles();
        if (c.replacement != nullptr) {
            // "BM" is just the signature of a bitmap: the file exists but ends before its headers.
            m_dir.WriteHostFile(c.file, c.replacement);
        } else {
            std::remove(m_dir.HostOf(c.file).c_str());
        }
        testsupport::LogCapture log;
        CMesWnd other(&host);
        EXPECT_FALSE(other.SetMesWnd(0, 0, "", ""));
        // After a failed build the window must refuse text as well.
        EXPECT_FALSE(other.SetText("text", 0));
    }
}

// Open and shown are separate states. Show sets both and Hide clears both, while SlideWindow
// changes only shown, and only while the window is open. A duration of 0 completes the slide
// within the call.
TEST_F(MesWndTest, ShowAndHideSlideTheWindowAndOnlyAShownWindowDraws)
{
    kuv::IGraphic* target = kuv::g_GrpCtrl.New(800, 600);
    ASSERT_NE(target, nullptr);
    const RECT all{0, 0, 800, 600};
    window->DrawTo(all, target);
    // The probe (5, 450) is 10 rows below the frame's top and in its opaque left half, so a drawn
    // frame cannot leave it black.
    EXPECT_EQ(PixelAt(*target, 5, 450), (Px{0, 0, 0, 255}));   // closed: nothing drawn

    EXPECT_TRUE(window->Show(0));
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetEntry(0)->dy, kFrameTop);
    EXPECT_EQ(window->GetEntry(7)->dy, kButtonTop);
    EXPECT_EQ(host.redraws, 1);
    EXPECT_EQ(host.pointerResends, 1);
    EXPECT_EQ(host.invalidations.back(), window->GetTextRect());
    window->DrawTo(all, target);
    EXPECT_NE(PixelAt(*target, 5, 450), (Px{0, 0, 0, 255}));

    // The player's hide: open, out of view, laid out as before for the next slide.
    window->SlideWindow(false, 0);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(window->GetEntry(0)->dy, kFrameTop);
    // Clears what the earlier draw left, which would otherwise look like a hidden window still
    // drawing.
    target->Fill(0, 0, 0, 255);
    window->DrawTo(all, target);
    EXPECT_EQ(PixelAt(*target, 5, 450), (Px{0, 0, 0, 255}));
    window->SlideWindow(false, 0);   // already hidden: nothing happens
    // One redraw came from Show and one from the first hiding slide; the repeated call added none.
    EXPECT_EQ(host.redraws, 2);

    window->SlideWindow(true, 0);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(window->Hide(0));
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(window->IsShown());
    window->SlideWindow(true, 0);   // closed: the player cannot bring it back
    EXPECT_FALSE(window->IsShown());
    // Must be given back here, because TearDown compares the pool count with the one taken in
    // SetUp.
    kuv::g_GrpCtrl.Delete(target);
}

TEST_F(MesWndTest, TheSlideIsAnimatedOverTheGamePicture)
{
    fxtest::FakeEffectScreen screen(800, 600);
    screen.step = 1;
    host.effectScreen = &screen;
    EXPECT_TRUE(window->Show(100));
    ASSERT_GT(screen.frames.size(), 2u);
    // The frame comes up from below: its top row shows late, on the left half of the frame.
    const fxtest::FakeEffectScreen::Frame& first = screen.frames.front();
    // The mask drops the top byte, so only the colour is compared.
    EXPECT_EQ(first.At(5, kFrameTop) & 0xffffff, 0u);
    EXPECT_NE(screen.WindowAt(5, kFrameTop) & 0xffffff, 0u);
    // The slide moves the pieces only for its duration: afterwards the frame and the last button
    // are back at their layout positions.
    EXPECT_EQ(window->GetEntry(0)->dy, kFrameTop);
    EXPECT_EQ(window->GetEntry(15)->dy, kButtonTop);
}

// What the host should receive for one button: modes holds (mode, on) pairs, where mode 0 is auto
// and 1 is skip.
struct Command {
    int button;
    std::vector<std::pair<int, bool>> modes;
    std::vector<int> commands;
    int replays;
    int hides;
};

TEST_F(MesWndTest, EachButtonSendsItsCommand)
{
    // The quick pair runs against the button order: quick save sends 6 and quick load sends 5.
    const std::vector<Command> table = {
        {kuv::MESBTN_SKIP, {{1, true}}, {}, 0, 0},
        {kuv::MESBTN_AUTO, {{0, true}}, {}, 0, 0},
        {kuv::MESBTN_VOICE, {}, {}, 1, 0},
        {kuv::MESBTN_CONFIG, {}, {2}, 0, 0},
        {kuv::MESBTN_SAVE, {}, {3}, 0, 0},
        {kuv::MESBTN_LOAD, {}, {4}, 0, 0},
        {kuv::MESBTN_QSAVE, {}, {6}, 0, 0},
        {kuv::MESBTN_QLOAD, {}, {5}, 0, 0},
        {kuv::MESBTN_CLOSE, {}, {}, 0, 1},
        {255, {{1, false}}, {}, 0, 0},   // a choice of nothing ends skipping
    };
    for (const Command& c : table) {
        SCOPED_TRACE(c.button);
        scrtest::FakeGmHost fresh;
        // A new host and window for each row keep calls from adding up. The window is never built,
        // so OnSelect has to work without images or cells.
        kuv::CMesWnd bare(&fresh);
        bare.OnSelect(c.button);
        EXPECT_EQ(fresh.modeCalls, c.modes);
        EXPECT_EQ(fresh.commands, c.commands);
        EXPECT_EQ(fresh.voiceReplays, c.replays);
        EXPECT_EQ(fresh.playerHides, c.hides);
    }

    // Skip and auto toggle.
    host.modes[1] = true;
    // The request is the opposite of the host's current mode: on in the table above, where the
    // mode was off, and off here.
    window->OnSelect(kuv::MESBTN_SKIP);
    EXPECT_EQ(host.modeCalls.back(), (std::pair<int, bool>{1, false}));
}

TEST_F(MesWndTest, AClickOnAButtonChoosesItOnlyWhileTheWindowIsInView)
{
    window->Show(0);
    const POINT settings = ButtonPoint(kuv::MESBTN_CONFIG);
    // The move comes first, so the button goes through its cells in order: 1 on hover, then 2 on
    // the press. The command goes out on the release.
    window->OnMouseMove(0, settings.x, settings.y);
    EXPECT_EQ(CellOfEntry(12), 1);   // hover
    EXPECT_TRUE(window->OnLButtonDown(kuv::MK_LBUTTON, settings.x, settings.y));
    EXPECT_EQ(CellOfEntry(12), 2);
    EXPECT_TRUE(window->OnLButtonUp(0, settings.x, settings.y));
    EXPECT_EQ(host.commands, std::vector<int>{2});
    // Off the buttons the press is the text's (the main window's click).
    EXPECT_FALSE(window->OnLButtonDown(kuv::MK_LBUTTON, 150, 550));
    EXPECT_FALSE(window->OnLButtonUp(0, 150, 550));

    // Hidden by the player: the press is taken (no click on the text), the release is not, and
    // nothing is chosen.
    window->SlideWindow(false, 0);
    EXPECT_TRUE(window->OnLButtonDown(kuv::MK_LBUTTON, settings.x, settings.y));
    EXPECT_FALSE(window->OnLButtonUp(0, settings.x, settings.y));
    // Still the single command from the first click, so the hidden one added nothing.
    EXPECT_EQ(host.commands, std::vector<int>{2});
    EXPECT_FALSE(window->IsSelectable(kuv::MESBTN_CONFIG));
    window->SlideWindow(true, 0);
    EXPECT_TRUE(window->IsSelectable(kuv::MESBTN_CONFIG));
    // Buttons are numbered 0 to 8, so 9 is just past the last, and it is refused even with the
    // window in view.
    EXPECT_FALSE(window->IsSelectable(9));
}

TEST_F(MesWndTest, SkipAndAutoButtonsLookPressedWhileTheirModeIsOn)
{
    RECT r{1, 1, 1, 1};
    // GetBtnRect does its work on the side: it switches the button's entry to the cell for the
    // given state and hands back an empty rectangle, whatever was in it before.
    window->GetBtnRect(&r, kuv::MESBTN_SKIP, 1);
    EXPECT_EQ(r, (RECT{0, 0, 0, 0}));
    EXPECT_EQ(CellOfEntry(7), 1);
    host.ctrlHeld = true;
    window->GetBtnRect(&r, kuv::MESBTN_SKIP, 0);
    // State 0 would normally give cell 0, but holding Ctrl counts as skipping and turns it into
    // the pressed cell 2.
    EXPECT_EQ(CellOfEntry(7), 2);
    window->GetBtnRect(&r, kuv::MESBTN_AUTO, 3);
    EXPECT_EQ(CellOfEntry(8), 3);
    host.modes[0] = true;
    window->GetBtnRect(&r, kuv::MESBTN_AUTO, 0);
    EXPECT_EQ(CellOfEntry(8), 2);
    // Disabling a button shows its disabled cell.
    window->EnableBtn(kuv::MESBTN_VOICE, false, true);
    EXPECT_EQ(CellOfEntry(9), 3);
    window->GetBtnRect(&r, 9, 1);   // no such button: nothing changes
    // States run from 0 to 3, so 4 has no cell and the load button keeps cell 0.
    window->GetBtnRect(&r, kuv::MESBTN_LOAD, 4);
    EXPECT_EQ(CellOfEntry(11), 0);
}

TEST_F(MesWndTest, TheWindowColourReplacesTheFrameColourAndKeepsItsShape)
{
    const kuv::MESWND_COLOR colour{40, 50, 60, 200, 1};
    window->SetWindowColor(&colour);
    kuv::IGraphic* frame = window->GetGraphic(CMesWnd::kFrameImage);
    // Pixels are listed blue first, so the colour 40, 50, 60 reads back as 60, 50, 40. The pixel
    // alphas stay 255 and 128, which keeps the frame's shape; the colour's own alpha of 200 goes
    // to the image as a whole.
    EXPECT_EQ(PixelAt(*frame, 10, 10), (Px{60, 50, 40, 255}));
    EXPECT_EQ(PixelAt(*frame, 150, 10), (Px{60, 50, 40, 128}));
    EXPECT_EQ(frame->GetAlpha(), 200);
    EXPECT_EQ(window->GetWindowColor().no, 1);
    // A null colour is ignored and the previous setting stays.
    window->SetWindowColor(nullptr);
    EXPECT_EQ(frame->GetAlpha(), 200);
}

}  // namespace
