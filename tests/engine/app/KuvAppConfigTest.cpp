// The settings sheet (engine command 2) through the fake window: what the pages are given, what
// OK stores and applies to the running game, that Cancel changes nothing, and what happens to a
// message being revealed and to a choice on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/KuvApp.h"
#include "engine/app/KuvAppGmHost.h"
#include "engine/app/MainWnd.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/ConfigSheet.h"
#include "engine/screens/GmHost.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SndPack.h"
#include "engine/script/SptCtrl.h"
#include "tests/engine/app/KuvAppFixture.h"

namespace {

using kuv::CConfigSheet;

// The pixel as stored: blue, green, red, alpha.
uint32_t PixelAt(const kuv::IGraphic* image, int32_t x, int32_t y)
{
    const uint8_t* p = image->GetBits() + int64_t{y} * image->GetPitch() + int64_t{x} * 4;
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

class KuvAppConfigTest : public testsupport::KuvAppRunningTest {
protected:
    void SetUp() override
    {
        KuvAppRunningTest::SetUp();
        BeforeRunning();
        for (int i = 0; i < 10 && app.OnIdle(0) != 0; ++i) {
        }
        app.GetConfig().effectSpeed = 0;   // the message window opens at once
        ASSERT_TRUE(app.OpenMesWnd());
    }
    // Three characters; Mio and Yuki may be silenced by the player (bit 0 of the third option).
    void WriteGameFiles() override
    {
        testsupport::WriteSamplePictures(dir);
        dir.WriteHostFile(u8"data/キャラ.txt",
                          "[CHARA_01]\r\nNAME = ミオ\r\nVOCFNAME = mio_\r\nTEXT_COLOR = 250, 200, 10\r\nOPTION = 0, 0, 1\r\n"
                          "[CHARA_02]\r\nNAME = ケン\r\nVOCFNAME = ken_\r\nTEXT_COLOR = 10, 20, 30\r\nOPTION = 0, 0, 2\r\n"
                          "[CHARA_03]\r\nNAME = ユキ\r\nVOCFNAME = yuki_\r\nTEXT_COLOR = 1, 2, 3\r\nOPTION = 0, 0, 5\r\n");
    }
    std::string StartScript() const override
    {
        return std::string("[start]\r\n") + testsupport::kSampleSetMesWnd + "CLK 0\r\n";
    }
    virtual void BeforeRunning() {}

    // Runs command 2 with the player's part; the player's answer is OK or Cancel.
    void RunSheet(const std::function<bool(testsupport::FakePropSheetRun&)>& player)
    {
        platform.window->propSheetPlayer = player;
        app.OnCommand(kuv::APP_CMD_CONFIG);
    }

    int LiveVolume(int channel) { return app.GetSptCtrl()->GetSound().GetPack(channel)->GetVolume(); }
    bool LiveMuted(int channel) { return app.GetSptCtrl()->GetSound().GetPack(channel)->IsMuted(); }

    // The player's changes on every page that edits something.
    static void ChangeEverything(testsupport::FakePropSheetRun& run)
    {
        plat::IPropPage& window = run.Show(CConfigSheet::PAGE_WINDOW);
        window.OnSlider(kuv::CWndPg::kSliderRed, 10);
        window.OnSlider(kuv::CWndPg::kSliderTrans, 200);
        plat::IPropPage& text = run.Show(CConfigSheet::PAGE_TEXT);
        text.OnSlider(kuv::CTextPg::kSliderMessageSpeed, 200);   // speed 55
        text.OnSelect(kuv::CTextPg::kListChara, {1});            // Ken
        text.OnSlider(kuv::CTextPg::kSliderColorRed, 99);
        text.OnSelect(kuv::CTextPg::kListChara, {3});            // the other speakers
        text.OnSlider(kuv::CTextPg::kSliderColorBlue, 77);
        text.OnCheck(kuv::CTextPg::kCheckNoCharaColor, true);
        plat::IPropPage& sound = run.Show(CConfigSheet::PAGE_SOUND);
        sound.OnSlider(kuv::CSndPg::IDC_BGM_SLIDER, 100);
        sound.OnCheck(kuv::CSndPg::IDC_SE_CHECK, false);         // effects muted
        sound.OnSelect(kuv::CSndPg::IDC_CHARA_LIST, {0});        // Mio's voice off
        sound.OnButton(kuv::CSndPg::IDC_VOICE_OFF);
        sound.OnCheck(kuv::CSndPg::IDC_CLICK_STOP_VOICE, false);
        plat::IPropPage& system = run.Show(CConfigSheet::PAGE_SYSTEM);
        system.OnCheck(kuv::CSystemPg::IDC_NO_EFFECT, true);
        system.OnCheck(kuv::CSystemPg::IDC_DLG_END, false);
        system.OnCheck(kuv::CSystemPg::IDC_SKIP_ALL, true);
        system.OnCheck(kuv::CSystemPg::IDC_INACTIVE_SOUND, true);   // the game itself still pauses
    }
};

TEST_F(KuvAppConfigTest, ThePagesAreGivenTheSettingsAndTheCharacterTable)
{
    kuv::KUV_CONFIG& config = app.GetConfig();
    config.mesWnd = kuv::MESWND_COLOR{1, 2, 3, 4, 1};
    config.messageSpeed = 100;
    config.autoSpeed = 20;
    config.otherCharaColor.blue = 7;
    config.sound[kuv::SND_CH_BGM].volume = 300;
    config.effectSpeed = 40;
    app.GetCharaInfo(0)->color.red = 9;   // changed since it was read
    app.GetCharaInfo(2)->voiceOff = 1;

    kuv::CONFIG_SHEET_DATA given;
    std::vector<std::string> captions;
    RunSheet([&](testsupport::FakePropSheetRun& run) {
        for (int page = 0; page < run.Sheet().PageCount(); ++page) captions.push_back(run.Sheet().Page(page).Caption());
        given = dynamic_cast<CConfigSheet&>(run.Sheet()).Data();
        return false;
    });
    EXPECT_EQ(platform.window->propSheetRuns, 1);
    EXPECT_EQ(platform.window->propSheetCaption, "設定");
    EXPECT_EQ(captions, (std::vector<std::string>{"ウィンドウ", "テキスト", "フォント", "サウンド設定", "システム", "スペック情報"}));

    EXPECT_EQ(given.window.color.blue, 3);
    EXPECT_EQ(given.window.color.no, 1);
    EXPECT_EQ(given.window.defaultColor.trans, config.mesWndDefault.trans);
    EXPECT_EQ(given.text.messageSpeed, 100);
    EXPECT_EQ(given.text.autoSpeed, 20);
    // Each character with its colour now and as read, then the other speakers, then nothing.
    EXPECT_EQ(given.text.chara[0].name, org::CString("ミオ"));
    EXPECT_EQ(given.text.chara[0].color.red, 9);
    EXPECT_EQ(given.text.chara[0].defaultColor.red, 250);
    EXPECT_EQ(given.text.chara[2].name, org::CString("ユキ"));
    EXPECT_EQ(given.text.chara[3].name, org::CString("その他のキャラ"));
    EXPECT_EQ(given.text.chara[3].color.blue, 7);
    EXPECT_EQ(given.text.chara[4].name.GetLength(), 0);
    EXPECT_EQ(given.font.testHeight, GetDefaultFont().rubySize);
    EXPECT_EQ(given.sound.channel[kuv::SND_CH_BGM].volume, 300);
    // Only Mio and Yuki may be silenced.
    ASSERT_EQ(given.sound.voices.size(), 2u);
    EXPECT_EQ(given.sound.voices[0].name, "ミオ");
    EXPECT_EQ(given.sound.voices[0].voiceOff, 0);
    EXPECT_EQ(given.sound.voices[1].name, "ユキ");
    EXPECT_EQ(given.sound.voices[1].voiceOff, 1);
    EXPECT_EQ(given.system.effectSpeed, 40);
}

TEST_F(KuvAppConfigTest, OkStoresEveryPageAndAppliesItToTheRunningGame)
{
    kuv::KUV_CONFIG& config = app.GetConfig();
    const int master = LiveVolume(kuv::SND_CH_ALL);
    RunSheet([&](testsupport::FakePropSheetRun& run) {
        ChangeEverything(run);
        // The sound page acts at once: music plays at master x 100 / 499 while the sheet is open.
        EXPECT_EQ(LiveVolume(kuv::SND_CH_BGM), master * 100 / 499);
        EXPECT_TRUE(LiveMuted(kuv::SND_CH_SE));
        return true;
    });

    EXPECT_EQ(config.mesWnd.red, 10);
    EXPECT_EQ(config.mesWnd.trans, 200);
    EXPECT_EQ(app.GetMainWnd()->GetMesWnd()->GetWindowColor().red, 10);
    EXPECT_EQ(config.messageSpeed, 55);
    EXPECT_EQ(app.GetCharaInfo(1)->color.red, 99);   // Ken
    EXPECT_EQ(app.GetCharaInfo(1)->color.green, 20);
    EXPECT_EQ(app.GetCharaInfo(0)->color.red, 250);  // Mio as she was
    EXPECT_EQ(config.otherCharaColor.blue, 77);
    EXPECT_EQ(config.noCharaColor, 1);
    EXPECT_EQ(config.sound[kuv::SND_CH_BGM].volume, 100);
    EXPECT_EQ(config.sound[kuv::SND_CH_SE].mute, 1);
    EXPECT_EQ(app.GetCharaInfo(0)->voiceOff, 1);
    EXPECT_EQ(config.clickStopVoice, 0);
    EXPECT_EQ(config.noUseEffect, 1);
    EXPECT_EQ(config.skipMode, 0);
    EXPECT_EQ(config.dlgEnd, 0);
    EXPECT_FALSE(app.GetMainWnd()->IsConfirmExit());
    EXPECT_EQ(config.nonactivePlaySound, 1);
    EXPECT_EQ(config.nonactivePlayGame, 0);
    EXPECT_TRUE(app.GetMainWnd()->IsKeepSoundWhenMinimized());
    // The channels follow the stored settings.
    EXPECT_EQ(LiveVolume(kuv::SND_CH_BGM), master * 100 / 499);
    EXPECT_TRUE(LiveMuted(kuv::SND_CH_SE));
}

TEST_F(KuvAppConfigTest, OkHoldsVolumesOutsideTheRangeAtItsEnds)
{
    // Volumes no slider can give (a hand-edited config.inf), passed through a sound page that
    // was never shown.
    kuv::KUV_CONFIG& config = app.GetConfig();
    config.sound[kuv::SND_CH_BGM].volume = 800;
    config.sound[kuv::SND_CH_SE].volume = -20;
    RunSheet([](testsupport::FakePropSheetRun&) { return true; });
    EXPECT_EQ(config.sound[kuv::SND_CH_BGM].volume, kuv::kVolumeMax);
    EXPECT_EQ(config.sound[kuv::SND_CH_SE].volume, 0);
}

TEST_F(KuvAppConfigTest, CancelChangesNothingAndPutsTheLiveSoundBack)
{
    const kuv::KUV_CONFIG before = app.GetConfig();
    const int volumes[] = {LiveVolume(0), LiveVolume(1), LiveVolume(2), LiveVolume(3)};
    const bool mutes[] = {LiveMuted(0), LiveMuted(1), LiveMuted(2), LiveMuted(3)};
    RunSheet([&](testsupport::FakePropSheetRun& run) {
        ChangeEverything(run);
        run.Show(CConfigSheet::PAGE_SOUND).OnSlider(kuv::CSndPg::IDC_ALL_SLIDER, 30);
        EXPECT_NE(LiveVolume(kuv::SND_CH_ALL), volumes[0]);
        return false;
    });

    // config.inf would be written byte for byte as before.
    ASSERT_TRUE(kuv::SaveConfig(before, "before.inf"));
    ASSERT_TRUE(kuv::SaveConfig(app.GetConfig(), "after.inf"));
    EXPECT_EQ(testsupport::ReadFile(dir.HostOf("after.inf").c_str()), testsupport::ReadFile(dir.HostOf("before.inf").c_str()));
    EXPECT_EQ(app.GetCharaInfo(1)->color.red, 10);
    EXPECT_EQ(app.GetCharaInfo(0)->voiceOff, 0);
    EXPECT_EQ(app.GetMainWnd()->GetMesWnd()->GetWindowColor().red, before.mesWnd.red);
    EXPECT_TRUE(app.GetMainWnd()->IsConfirmExit());
    for (int channel = 0; channel < kuv::SND_CH_COUNT; ++channel) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(LiveVolume(channel), volumes[channel]);
        EXPECT_EQ(LiveMuted(channel), mutes[channel]);
    }
}

TEST_F(KuvAppConfigTest, TheMessageIsDrawnAgainInTheNewStyleAndARevealEndsInAClickWait)
{
    kuv::KUV_CONFIG& config = app.GetConfig();
    config.messageSpeed = 255;   // slowest: the reveal is still running when the sheet opens
    ASSERT_TRUE(app.SetMessage("ケン：あいうえおかきくけこさしすせそ", true, true, true, true, true, true));
    ASSERT_TRUE(app.GetWait(kuv::WAIT_TEXT));
    app.SetWait(kuv::WAIT_CLICK, false);
    EXPECT_EQ(app.GetMainWnd()->GetMesWnd()->GetTextStyle().color.red, 10);   // Ken's colour

    RunSheet([&](testsupport::FakePropSheetRun& run) {
        plat::IPropPage& text = run.Show(CConfigSheet::PAGE_TEXT);
        text.OnSelect(kuv::CTextPg::kListChara, {1});   // Ken
        text.OnSlider(kuv::CTextPg::kSliderColorRed, 123);
        return true;
    });
    EXPECT_EQ(app.GetMainWnd()->GetMesWnd()->GetTextStyle().color.red, 123);
    // The text shows whole and the script waits for the click that follows a reveal.
    EXPECT_FALSE(app.GetWait(kuv::WAIT_TEXT));
    EXPECT_TRUE(app.GetWait(kuv::WAIT_CLICK));

    // With speaker colours off, the message is drawn in the style's own colour.
    RunSheet([&](testsupport::FakePropSheetRun& run) {
        run.Show(CConfigSheet::PAGE_TEXT).OnCheck(kuv::CTextPg::kCheckNoCharaColor, true);
        return true;
    });
    EXPECT_EQ(app.GetMainWnd()->GetMesWnd()->GetTextStyle().color.red, config.textStyle.color.red);
}

// A scene with a choice on screen.
class KuvAppConfigChoiceTest : public KuvAppConfigTest {
protected:
    // The choice screen reaches this test's application, not the program's.
    void BeforeRunning() override { app.GetSptCtrl()->GetSelect().SetHostForTesting(&host); }
    kuv::CKuvAppGmHost host{app};

    std::string StartScript() const override
    {
        return std::string("[start]\r\n") + testsupport::kSampleSetMesWnd +
               "BG \"BG_SKY\"\r\nGrpDraw 0, 0\r\nSetSelGrp \"選択肢.png\"\r\nSetSelBtn 0, 40, 10, \"はい\"\r\n"
               "Select \"a\"\r\n[a]\r\nCLK 0\r\n";
    }
};

TEST_F(KuvAppConfigChoiceTest, OkRebuildsTheSceneAndTheChoiceOverIt)
{
    kuv::CSelect& choice = app.GetSptCtrl()->GetSelect();
    ASSERT_TRUE(choice.IsSelectActive());
    kuv::IGraphic* oldBackground = choice.GetBackground();
    kuv::IGraphic* base = app.GetBaseGraphic();
    ASSERT_NE(oldBackground, nullptr);
    ASSERT_NE(base, nullptr);
    // A spot of the sky away from the button and the message window.
    const uint32_t sky = PixelAt(oldBackground, 700, 300);
    // Both pictures are painted over: only a rebuild from the scene's files brings the sky back.
    oldBackground->Fill(255, 0, 0, 255);
    base->Fill(255, 0, 0, 255);
    ASSERT_NE(PixelAt(base, 700, 300), sky);

    app.SetWait(kuv::WAIT_CLICK, true);
    RunSheet([](testsupport::FakePropSheetRun&) { return true; });

    EXPECT_TRUE(choice.IsSelectActive());
    EXPECT_EQ(PixelAt(app.GetBaseGraphic(), 700, 300), sky);
    ASSERT_NE(choice.GetBackground(), nullptr);
    EXPECT_EQ(PixelAt(choice.GetBackground(), 700, 300), sky);
    // The choice goes on being served: no text or click wait holds it.
    EXPECT_FALSE(app.GetWait(kuv::WAIT_CLICK));
    EXPECT_FALSE(app.GetWait(kuv::WAIT_TEXT));
}

}  // namespace
