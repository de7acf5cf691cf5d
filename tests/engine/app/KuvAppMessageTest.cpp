// The message flow of the application: backlog one line behind, speaker colours, the click wait
// after a message, auto mode's delay by characters, skip mode and clicks, voices and volumes.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/KuvApp.h"
#include "engine/data/BackLog.h"
#include "tests/engine/app/KuvAppFixture.h"

namespace {

class KuvAppMessageTest : public testsupport::KuvAppRunningTest {
protected:
    void WriteGameFiles() override
    {
        dir.WriteHostFile(u8"data/キャラ.txt",
                          "[CHARA_01]\r\nNAME = ミオ\r\nVOCFNAME = mio_\r\nTEXT_COLOR = 250, 200, 10\r\n"
                          "[CHARA_02]\r\nNAME = ケン\r\nVOCFNAME = ken_\r\nTEXT_COLOR = 10, 20, 30\r\n");
    }
    void SetUp() override
    {
        KuvAppRunningTest::SetUp();
        for (int i = 0; i < 10 && app.OnIdle(0) != 0; ++i) {
        }
        app.SetWait(kuv::WAIT_CLICK, false);
        app.GetConfig().skipMode = 0;
    }
    bool Show(const char* text) { return app.SetMessage(text, true, true, true, true, true, true); }
};

TEST_F(KuvAppMessageTest, TheBacklogTakesAMessageWhenTheNextOneIsShown)
{
    ASSERT_TRUE(Show("ミオ：一行目(mio_001)"));
    EXPECT_EQ(app.GetBackLog()->GetCount(), 0);
    ASSERT_TRUE(Show("二行目"));
    ASSERT_EQ(app.GetBackLog()->GetCount(), 1);
    kuv::CBackLog::tag_LOG_INFO entry;
    ASSERT_TRUE(app.GetBackLog()->GetCurrent(&entry));
    EXPECT_EQ(entry.text, "ミオ：一行目(mio_001)");
    EXPECT_EQ(entry.voice, "mio_001");
    EXPECT_FALSE(app.SetMessage(nullptr, true, true, true, true, true, true));
}

TEST_F(KuvAppMessageTest, SpeakersGetTheirColoursAndUnknownOnesTheOtherColour)
{
    struct Case {
        const char* text;
        COLOR3 colour;
    } cases[] = {
        {"ミオ：こんにちは", COLOR3{10, 200, 250}},
        {"ミオ(mio_002)：声つき", COLOR3{10, 200, 250}},   // the voice part is not part of the name
        {"誰か：こんにちは", COLOR3{182, 182, 182}},
        {"地の文", app.GetConfig().textStyle.color},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Show(c.text);
        const COLOR3 shown = app.GetLastMessageStyle().color;
        EXPECT_EQ(shown.red, c.colour.red);
        EXPECT_EQ(shown.green, c.colour.green);
        EXPECT_EQ(shown.blue, c.colour.blue);
    }
    app.GetConfig().noCharaColor = 1;
    Show("ミオ：こんにちは");
    EXPECT_EQ(app.GetLastMessageStyle().color.red, app.GetConfig().textStyle.color.red);
}

TEST_F(KuvAppMessageTest, AfterAMessageTheScriptWaitsForAClickOrTheAutoDelay)
{
    Show("一行目");
    EXPECT_TRUE(app.GetWait(kuv::WAIT_CLICK));
    app.OnClick();
    EXPECT_FALSE(app.GetWait(kuv::WAIT_CLICK));

    // auto_speed 63 and 20 displayed characters: (64 x 3 / 4 + 1) x 20 = 980 ms.
    app.GetConfig().autoSpeed = 63;
    app.SetMode(0, true);
    app.SetWait(kuv::WAIT_CLICK, false);
    Show("あいうえおかきくけこさしすせそたちつてと");
    EXPECT_EQ(app.AutoDelay(), 980);
    EXPECT_TRUE(app.GetWait(kuv::WAIT_CLICK));
    EXPECT_TRUE(platform.window->IsTimerRunning(5));   // the click-wait timer ends it
    app.GetConfig().autoNoWait = 1;
    app.OnClick();
    Show("次");
    EXPECT_FALSE(app.GetWait(kuv::WAIT_CLICK));   // no wait at all
    app.SetMode(0, false);

    // Skip mode: no click wait; a click switches it off again.
    app.SetMode(1, true);
    Show("飛ばす");
    EXPECT_FALSE(app.GetWait(kuv::WAIT_CLICK));
    app.OnClick();
    EXPECT_FALSE(app.GetMode(1));
}

TEST_F(KuvAppMessageTest, VoicesFollowTheCharacterAndChannelSettings)
{
    app.GetCharaInfo(1)->voiceOff = 1;   // the player switched Ken's voice off
    EXPECT_FALSE(app.IsVoiceOff("mio_001"));
    EXPECT_TRUE(app.IsVoiceOff("ken_001"));
    EXPECT_FALSE(app.IsVoiceOff("other"));    // no record, no "その他のキャラ"
    EXPECT_FALSE(app.CanPlayVoice("ken_001"));
    EXPECT_FALSE(app.CanPlayVoice(""));
    app.GetConfig().sound[kuv::SND_CH_VOICE].mute = 1;
    EXPECT_FALSE(app.CanPlayVoice("mio_001"));
    app.GetConfig().sound[kuv::SND_CH_VOICE].mute = 0;
    EXPECT_EQ(app.CanPlayVoice("mio_001"), app.CanPlaySound());

    Show("ミオ：声(mio_003)");
    EXPECT_EQ(org::ToStdString(app.GetLastVoice()), "mio_003");
    Show("声なし");
    EXPECT_EQ(org::ToStdString(app.GetLastVoice()), "");
}

TEST_F(KuvAppMessageTest, ChannelVolumesAreScaledByTheMasterVolume)
{
    app.GetConfig().sound[kuv::SND_CH_ALL].volume = 400;
    app.GetConfig().sound[kuv::SND_CH_BGM].volume = 499;
    app.GetConfig().sound[kuv::SND_CH_SE].volume = 100;
    app.GetConfig().sound[kuv::SND_CH_VOICE].volume = 0;
    const int32_t expected[] = {400, 400, 80, 0};
    for (int channel = 0; channel < 4; ++channel) EXPECT_EQ(app.GetVolume(channel), expected[channel]) << channel;
    EXPECT_EQ(app.GetVolume(4), 0);
    EXPECT_EQ(app.GetVolume(-1), 0);
}

}  // namespace
