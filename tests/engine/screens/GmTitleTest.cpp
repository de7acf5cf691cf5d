// The title screen: what it shows and offers by edition and unlocked extras, each button's action,
// keyboard navigation, the music, the return from a scene replay, failed fades and failed opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/screens/GmTitle.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/screens/GmTitleFixture.h"

namespace scrtest {
namespace {

using kuv::CGmTitle;

std::string Describe(const FakeGmHost::ChannelCall& c)
{
    return std::to_string(c.channel) + ":" + std::to_string(c.number) + ":" + c.file + ":" + c.loopFile + ":" +
           std::to_string(c.fadeMs) + (c.loop ? ":loop" : "");
}

std::vector<std::string> Describe(const std::vector<FakeGmHost::ChannelCall>& calls)
{
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(Describe(c));
    return out;
}

TEST_F(GmTitleTest, EditionAndVariable90DecideThePictureAndTheExtrasButton)
{
    struct Case {
        int edition;
        bool unlocked;
        uint8_t editionRed;   // at (105, 5): the edition picture, else the background
        bool extras;
    };
    const Case cases[] = {
        {0, false, kTaikenRed, false},     {0, true, kTaikenRed, false},      {1, true, kQvRed, false},
        {2, false, kTaikenRed, false},     {2, true, kTaikenRed, true},       {3, false, kBackgroundRed, false},
        {3, true, kBackgroundRed, true},   {7, true, kBackgroundRed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("edition " + std::to_string(c.edition) + (c.unlocked ? ", unlocked" : ", locked"));
        host.extrasOpens = 0;
        Make(c.edition, c.unlocked);
        EXPECT_EQ(DrawnRed(105, 5), c.editionRed);
        EXPECT_EQ(title->IsBtnEnabled(CGmTitle::BTN_EXTRAS), c.extras);
        EXPECT_EQ(StateOf(CGmTitle::BTN_EXTRAS), c.extras ? kuv::BTN_NORMAL : kuv::BTN_DISABLED);
        EXPECT_EQ(DrawnRed(5, 85), StateRed(c.extras ? kuv::BTN_NORMAL : kuv::BTN_DISABLED));
        for (int i : {0, 1, 2, 4}) EXPECT_EQ(StateOf(i), kuv::BTN_NORMAL) << "button " << i;

        // Down walks round the buttons from the first; Up walks back. An unavailable extras
        // button is stepped over both ways.
        std::vector<int> down, up;
        for (int i = 0; i < 6; ++i) {
            Key(kuv::VK_DOWN);
            down.push_back(title->GetKeyCursor());
            EXPECT_EQ(StateOf(title->GetKeyCursor()), kuv::BTN_HOVER);
        }
        for (int i = 0; i < 5; ++i) {
            Key(kuv::VK_UP);
            up.push_back(title->GetKeyCursor());
        }
        if (c.extras) {
            EXPECT_EQ(down, (std::vector<int>{0, 1, 2, 3, 4, 0}));
            EXPECT_EQ(up, (std::vector<int>{4, 3, 2, 1, 0}));
        } else {
            EXPECT_EQ(down, (std::vector<int>{0, 1, 2, 4, 0, 1}));
            EXPECT_EQ(up, (std::vector<int>{0, 4, 2, 1, 0}));
            EXPECT_EQ(StateOf(CGmTitle::BTN_EXTRAS), kuv::BTN_DISABLED);   // the walk never painted it
        }
        // Left and Right stay.
        Key(kuv::VK_LEFT);
        EXPECT_EQ(title->GetKeyCursor(), 0);
        Key(kuv::VK_RIGHT);
        EXPECT_EQ(title->GetKeyCursor(), 0);

        // A click on the extras button opens the extras only when it is available.
        Click(ButtonPoint(CGmTitle::BTN_EXTRAS));
        EXPECT_EQ(host.extrasOpens, c.extras ? 1 : 0);
        // Chosen by its index (not through the hit map), an unavailable button still does nothing.
        if (!c.extras) {
            host.returnToExtras = true;
            title->OnSelect(CGmTitle::BTN_EXTRAS);
            EXPECT_EQ(host.extrasOpens, 0);
            EXPECT_TRUE(host.returnToExtras);
            host.returnToExtras = false;
        }
        title.reset();
    }
}

TEST_F(GmTitleTest, EachButtonDoesItsActionAndClearsTheReturnToExtrasFlag)
{
    struct Case {
        int button;
        std::vector<int> commands;
        int extrasOpens;
        std::vector<int> closes;
        bool ends;
    };
    const Case cases[] = {
        {CGmTitle::BTN_START, {}, 0, {}, true},
        {CGmTitle::BTN_LOAD, {kuv::APP_CMD_LOAD}, 0, {}, false},
        {CGmTitle::BTN_CONFIG, {kuv::APP_CMD_CONFIG}, 0, {}, false},
        {CGmTitle::BTN_EXTRAS, {}, 1, {}, false},
        {CGmTitle::BTN_EXIT, {}, 0, {1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        host.commands.clear();
        host.extrasOpens = 0;
        host.closes.clear();
        host.channelStops.clear();
        host.sounds.clear();
        MakeStarted(2, true);
        ASSERT_EQ(host.sounds.size(), 2u);   // SE003 (hover) then SE001 (select)
        EXPECT_EQ(host.sounds[0]->GetName(), std::string("SE003.ogg"));
        EXPECT_EQ(host.sounds[1]->GetName(), std::string("SE001.ogg"));
        host.returnToExtras = true;
        effects.NewEffect();

        Click(ButtonPoint(c.button));
        EXPECT_EQ(host.commands, c.commands);
        EXPECT_EQ(host.extrasOpens, c.extrasOpens);
        EXPECT_EQ(host.closes, c.closes);
        EXPECT_FALSE(host.returnToExtras);
        EXPECT_EQ(host.sounds[1]->plays.size(), 1u);
        EXPECT_EQ(title->IsActive(), !c.ends);
        if (c.ends) {
            // The music fades out and the screen fades back to what was there before (black).
            EXPECT_EQ(Describe(host.channelStops), std::vector<std::string>{"1:0:::1000"});
            ASSERT_FALSE(effects.frames.empty());
            EXPECT_EQ(effects.WindowAt(50, 50) & 0xffffffu, 0u);
        } else {
            EXPECT_TRUE(host.channelStops.empty());
            EXPECT_TRUE(effects.frames.empty());
        }
        title.reset();
    }
}

TEST_F(GmTitleTest, EnterChoosesTheKeyCursorsButton)
{
    MakeStarted(0, false);
    Key(kuv::VK_DOWN);   // start
    Key(kuv::VK_DOWN);   // load
    Key(kuv::VK_DOWN);   // settings
    title->OnKeyDown(VK_RETURN, 1, 0);
    EXPECT_EQ(StateOf(CGmTitle::BTN_CONFIG), kuv::BTN_PRESSED);
    title->OnKeyUp(VK_RETURN, 1, kuv::KF_REPEAT | kuv::KF_UP);
    EXPECT_EQ(host.commands, std::vector<int>{kuv::APP_CMD_CONFIG});
    Key(kuv::VK_UP);     // load
    Key(kuv::VK_UP);     // start
    Key(VK_RETURN);
    EXPECT_FALSE(title->IsActive());
}

TEST_F(GmTitleTest, StartPlaysTheMusicAndFadesInPauseStopsAndRestartsIt)
{
    Make(2, false);
    EXPECT_EQ(host.modeCalls, (std::vector<std::pair<int, bool>>{{1, false}, {0, false}}));   // skip, auto off
    ASSERT_TRUE(title->Start());
    EXPECT_TRUE(title->IsActive());
    EXPECT_EQ(Describe(host.channelPlays), std::vector<std::string>{"1:0:M09_intro.ogg:M09_loop.ogg:0:loop"});
    ASSERT_FALSE(effects.frames.empty());
    EXPECT_EQ(WindowRed(50, 50), kBackgroundRed);   // after the fade   // the background (red 10) after the fade
    EXPECT_EQ(WindowRed(105, 5), kTaikenRed);
    EXPECT_EQ(WindowRed(5, 25), StateRed(kuv::BTN_NORMAL));   // the start button

    title->Pause(true);
    EXPECT_EQ(Describe(host.channelStops), std::vector<std::string>{"1:0:::1000"});
    title->Pause(false);
    EXPECT_EQ(Describe(host.channelPlays), (std::vector<std::string>{"1:0:M09_intro.ogg:M09_loop.ogg:0:loop",
                                                                      "1:0:M09_intro.ogg:M09_loop.ogg:0:loop"}));
}

TEST_F(GmTitleTest, BackFromASceneReplayTheTitleGoesIntoTheGamePictureWithoutMusicOrFade)
{
    // The replay's last picture is on screen and in the game picture.
    kuv::IGraphic* game = kuv::g_GrpCtrl.New(kWidth, kHeight);
    ASSERT_NE(game, nullptr);
    game->Fill(90, 0, 0, 255);
    host.backBuffer->Fill(90, 0, 0, 255);
    host.screenGraphic = game;
    host.returnToExtras = true;
    MakeStarted(2, true);
    EXPECT_TRUE(title->IsActive());
    EXPECT_TRUE(host.channelPlays.empty());
    EXPECT_TRUE(effects.frames.empty());
    EXPECT_EQ(ToTens(imgtest::PixelAt(*game, 50, 50).r), kBackgroundRed);
    EXPECT_EQ(ToTens(imgtest::PixelAt(*game, 105, 5).r), kTaikenRed);
    EXPECT_EQ(imgtest::PixelAt(*host.backBuffer, 50, 50).r, 90) << "the window keeps the replay's picture";
    EXPECT_TRUE(host.returnToExtras);   // only a choice clears it
    host.screenGraphic = nullptr;
    kuv::g_GrpCtrl.Delete(game);
}

TEST_F(GmTitleTest, AFailedFadeStillEndsTheTitleAndAFailedStartLeavesNoMusic)
{
    testsupport::LogCapture log;
    MakeStarted(0, false);
    host.effectScreen = nullptr;   // no window to fade in
    Click(ButtonPoint(CGmTitle::BTN_START));
    EXPECT_FALSE(title->IsActive());
    EXPECT_TRUE(log.Has("CGmTitle::End(){ StartTransition() == false }"));
    EXPECT_EQ(Describe(host.channelStops), std::vector<std::string>{"1:0:::1000"});
    title.reset();

    host.channelPlays.clear();
    host.channelStops.clear();
    Make(0, false);
    EXPECT_FALSE(title->Start());
    EXPECT_FALSE(title->IsActive());
    EXPECT_EQ(host.channelPlays.size(), 1u);
    EXPECT_EQ(Describe(host.channelStops), std::vector<std::string>{"1:0:::0"});
}

TEST_F(GmTitleTest, AMissingPictureOrMaskKeepsTheTitleClosedAMissingCellDoesNotAndNothingLeaks)
{
    struct Case {
        const char* name;
        int edition;
        std::string file;        // removed, or rewritten with contents when given
        std::string contents;
        bool opens;
        std::vector<std::string> texts;   // what the player is told: the missing picture
    };
    const Case cases[] = {
        {"background", 0, "title.png", "", false, {"「title.png」が見つかりません。"}},
        {"background cell", 0, "title.txt", "[CELL]\r\n02=0,0,160,120,0,0\r\n", true, {}},
        {"edition 0 picture", 0, "title_taiken.png", "", false, {"「title_taiken.png」が見つかりません。"}},
        {"edition 2 picture", 2, "title_taiken.png", "", false, {"「title_taiken.png」が見つかりません。"}},
        {"edition 3 has none", 3, "title_taiken.png", "", true, {}},
        {"edition 1 picture", 1, "title_QV.png", "", false, {"「title_QV.png」が見つかりません。"}},
        {"edition 0 needs no QV", 0, "title_QV.png", "", true, {}},
        {"exit button", 0, "title_moji5.PNG", "", false, {"「title_moji5.PNG」が見つかりません。"}},
        {"disabled cell", 0, "title_moji2.txt", "[CELL]\r\nNML=0,0,10,10,0,40\r\nONC=10,0,10,10,0,40\r\n"
                                                "CLK=20,0,10,10,0,40\r\n", true, {}},
        {"mask", 0, "title_mask.bmp", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTitleFiles();
        if (c.contents.empty()) {
            std::remove(dir.HostOf(c.file).c_str());
        } else {
            dir.WriteHostFile(c.file, c.contents);
        }
        messages.keys.clear();
        messages.texts.clear();
        const int32_t images = kuv::g_GrpCtrl.GetCount();
        title = std::make_unique<CGmTitle>(&host, c.edition);
        EXPECT_EQ(title->Initialize(nullptr), c.opens);
        EXPECT_EQ(messages.texts, c.texts);
        EXPECT_TRUE(messages.keys.empty());
        // The application deletes a screen that did not open without releasing it.
        title.reset();
        EXPECT_EQ(kuv::g_GrpCtrl.GetCount(), images);
    }
}

TEST_F(GmTitleTest, AButtonLookThatIsMissingIsDrawnAsNothing)
{
    // The extras button (unavailable in edition 0, so drawn disabled) has no DBL cell, the start
    // button no ONC cell: the title still opens.
    const std::string place = ",0,80\r\n";
    dir.WriteHostFile("title_moji4.txt", "[CELL]\r\nNML=0,0,10,10" + place + "ONC=10,0,10,10" + place +
                                             "CLK=20,0,10,10" + place);
    dir.WriteHostFile("title_moji1.txt", "[CELL]\r\nNML=0,0,10,10,0,20\r\nCLK=20,0,10,10,0,20\r\n");
    testsupport::LogCapture log;
    MakeStarted(0, false);
    EXPECT_TRUE(title->IsActive());
    EXPECT_TRUE(log.Has("title_moji4.PNG: no cell DBL"));
    EXPECT_TRUE(log.Has("title_moji1.PNG: no cell ONC"));

    // The disabled extras button shows the background, not its normal look.
    EXPECT_EQ(StateOf(CGmTitle::BTN_EXTRAS), -1);
    EXPECT_EQ(DrawnRed(5, 85), kBackgroundRed);
    EXPECT_EQ(WindowRed(5, 85), kBackgroundRed);
    EXPECT_FALSE(title->IsBtnEnabled(CGmTitle::BTN_EXTRAS));

    // Hovering the start button shows nothing (not the normal look left behind); leaving it
    // brings the normal look back. The button still acts.
    EXPECT_EQ(DrawnRed(5, 25), StateRed(kuv::BTN_NORMAL));
    title->OnMouseMove(0, ButtonPoint(CGmTitle::BTN_START).x, ButtonPoint(CGmTitle::BTN_START).y);
    EXPECT_EQ(DrawnRed(5, 25), kBackgroundRed);
    title->OnMouseMove(0, 100, 100);
    EXPECT_EQ(DrawnRed(5, 25), StateRed(kuv::BTN_NORMAL));
    Click(ButtonPoint(CGmTitle::BTN_START));
    EXPECT_FALSE(title->IsActive());
}

TEST_F(GmTitleTest, PointerPositionsOutsideTheWindowAreTakenAtItsEdge)
{
    Make(0, false);
    title->OnMouseMove(0, -40, 25);   // left of the start button
    EXPECT_EQ(StateOf(CGmTitle::BTN_START), kuv::BTN_HOVER);
    title->OnMouseMove(0, 5000, -7);   // (159, 0): no button
    EXPECT_EQ(StateOf(CGmTitle::BTN_START), kuv::BTN_NORMAL);

    // A press on the exit button dragged out of the window and let go there still chooses it.
    const POINT exitButton = ButtonPoint(CGmTitle::BTN_EXIT);
    title->OnLButtonDown(kuv::MK_LBUTTON, exitButton.x, exitButton.y);
    title->OnMouseMove(kuv::MK_LBUTTON, -20, exitButton.y);
    EXPECT_EQ(StateOf(CGmTitle::BTN_EXIT), kuv::BTN_PRESSED);
    title->OnLButtonUp(0, -20, exitButton.y);
    EXPECT_EQ(host.closes, std::vector<int>{1});
}

}  // namespace
}  // namespace scrtest
