// The message flow of the application: backlog one line behind, speaker colours, the click wait
// after a message, auto mode's delay by characters, skip mode and clicks, voices and volumes.
#include <gtest/gtest.h>

#include <string>

#include "engine/Input.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/data/BackLog.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SptCtrl.h"
#include "engine/script/SptSound.h"
#include "engine/sound/ISound.h"
#include "tests/engine/SampleGameFiles.h"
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

namespace {

// The sample game's message window, characters and voices; a voice plays on until the test
// mixes the output (it never does here).
class KuvAppVoicedMessageTest : public testsupport::KuvAppSampleTest {
protected:
    static constexpr const char* kVoiced = "ミオ(mio_001.ogg)：声のある行";

    void SetUp() override
    {
        KuvAppSampleTest::SetUp();
        app.GetConfig().effectSpeed = 0;   // the message window opens at once
        for (int i = 0; i < 10 && app.OnIdle(0) != 0; ++i) {
        }
        app.SetWait(kuv::WAIT_CLICK, false);
        app.GetConfig().skipMode = 0;
        app.GetConfig().messageNoWait = 1;
    }
    void TearDown() override
    {
        org::g_Input.ReleaseAllKeys();
        KuvAppSampleTest::TearDown();
    }
    bool Show(const char* text) { return app.SetMessage(text, true, true, true, true, true, true); }
    bool VoicePlays() const
    {
        const kuv::ISound* voice = app.GetSptCtrl()->GetSound().GetPack(kuv::SND_CH_VOICE)->Get(0);
        return voice != nullptr && voice->IsPlaying();
    }
    void StopVoice() { app.GetSptCtrl()->GetSound().StopSound(kuv::SND_CH_VOICE, 0, 0); }
    // Whether the click-wait timer was started since the first timerCalls entries.
    bool ClickTimerStartedSince(size_t calls) const
    {
        const auto& all = platform.window->timerCalls;
        for (size_t i = calls; i < all.size(); ++i) {
            if (all[i].set && all[i].id == kuv::TIMER_SLOT_CLICK) return true;
        }
        return false;
    }
};

// In auto mode a voiced line goes on when its voice ends, not after the delay by characters.
TEST_F(KuvAppVoicedMessageTest, AutoModeWaitsForAPlayingVoiceInsteadOfTheDelay)
{
    app.GetConfig().autoSpeed = 63;
    app.SetMode(0, true);
    size_t calls = platform.window->timerCalls.size();
    ASSERT_TRUE(Show(kVoiced));
    ASSERT_TRUE(VoicePlays());
    EXPECT_FALSE(ClickTimerStartedSince(calls));
    EXPECT_FALSE(app.GetWait(kuv::WAIT_CLICK));
    app.OnIdle(0);
    EXPECT_TRUE(app.GetWait(kuv::WAIT_SOUND));

    // A line without a voice waits for the delay.
    StopVoice();
    calls = platform.window->timerCalls.size();
    ASSERT_TRUE(Show("声のない行"));
    EXPECT_TRUE(ClickTimerStartedSince(calls));
    EXPECT_TRUE(app.GetWait(kuv::WAIT_CLICK));
}

TEST_F(KuvAppVoicedMessageTest, AClickStopsTheVoiceOnlyWhenTheSettingSaysSo)
{
    for (const uint8_t clickStopVoice : {0, 1}) {
        app.GetConfig().clickStopVoice = clickStopVoice;
        ASSERT_TRUE(Show(kVoiced));
        ASSERT_TRUE(VoicePlays()) << int{clickStopVoice};
        app.OnClick();
        EXPECT_EQ(VoicePlays(), clickStopVoice == 0) << int{clickStopVoice};
        StopVoice();
    }
}

TEST_F(KuvAppVoicedMessageTest, WhileSkippingVoicesPlayOnlyWhenTheSettingSaysSo)
{
    org::g_Input.SetKeyDown(VK_CONTROL, true);
    ASSERT_TRUE(app.IsSkip());
    for (const uint8_t skipPlayVoice : {0, 1}) {
        app.GetConfig().skipPlayVoice = skipPlayVoice;
        ASSERT_TRUE(Show(kVoiced));
        EXPECT_EQ(VoicePlays(), skipPlayVoice == 0) << int{skipPlayVoice};
        EXPECT_EQ(org::ToStdString(app.GetLastVoice()), "mio_001.ogg");   // kept for the voice button
        StopVoice();
    }
}

// With skip_mode 1 skip mode passes only read text and stops by itself at unread text; a click
// there leaves it on. With skip_mode 0, or at read text, a click ends it.
TEST_F(KuvAppVoicedMessageTest, AClickEndsSkipModeExceptAtUnreadTextWithSkipMode1)
{
    struct Case {
        int32_t skipMode;
        bool read;
        bool stillSkipping;
    } cases[] = {
        {1, false, true},
        {1, true, false},
        {0, false, false},
    };
    kuv::CReadTracker& tracker = app.GetSptCtrl()->GetReadTracker();
    int label = 0;
    for (const Case& c : cases) {
        // A label of its own, with the line now either not reached before or passed long ago.
        const std::string name = "case" + std::to_string(label++);
        tracker.SetLabel("start", name.c_str());
        if (c.read) tracker.FindReadLabel("start", name.c_str())->maximum = 10;
        tracker.CountStep();
        ASSERT_EQ(tracker.IsRead(), c.read);
        app.GetConfig().skipMode = c.skipMode;
        app.SetMode(1, true);
        app.OnClick();
        EXPECT_EQ(app.GetMode(1), c.stillSkipping) << c.skipMode << c.read;
        app.SetMode(1, false);
    }
}

// While skipping a line is shown whole at once: no reveal, no wait for it.
TEST_F(KuvAppVoicedMessageTest, WhileSkippingTheTextIsNotRevealed)
{
    app.GetConfig().messageNoWait = 0;
    app.GetConfig().messageSpeed = 60;
    struct Case {
        const char* what;
        bool ctrl;
        bool skipMode;
        bool reveals;
    } cases[] = {
        {"reading", false, false, true},
        {"Ctrl held", true, false, false},
        {"skip mode", false, true, false},
    };
    const kuv::CMesWnd* mesWnd = app.GetMainWnd()->GetMesWnd();
    for (const Case& c : cases) {
        org::g_Input.SetKeyDown(VK_CONTROL, c.ctrl);
        if (c.skipMode) app.SetMode(1, true);
        ASSERT_TRUE(Show("あいうえおかきくけこ"));
        EXPECT_EQ(app.GetWait(kuv::WAIT_TEXT), c.reveals) << c.what;
        EXPECT_EQ(mesWnd->GetRevealState() == kuv::REVEAL_RUNNING, c.reveals) << c.what;
        if (c.skipMode) app.SetMode(1, false);
        app.OnClick();   // completes a running reveal
        app.SetWait(kuv::WAIT_CLICK, false);
    }
}

}  // namespace
