// The script's sound channels, the sound waits and the sound commands, on a sound manager with
// the fake decoder and the null output. The clock stands still, so fades never end and sounds
// given back stay (fading) until the manager ends: what a channel did to them can be looked at.
#include "engine/script/SptSound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/data/FileCtrl.h"
#include "engine/script/SptCtrl.h"
#include "engine/sound/DxSound.h"
#include "engine/sound/ISound.h"
#include "platform/Clock.h"
#include "platform/audio/NullAudioOutput.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/script/RecordingSptHost.h"
#include "tests/engine/sound/FakeSndDec.h"
#include "tests/support/TempDir.h"

namespace {

using Events = std::vector<std::string>;

class StillClock : public plat::IClock {
public:
    uint32_t NowMs() override { return 1000; }
};

std::string Codes(const org::CErrCode& codes)
{
    org::CString text;
    codes.GetErrString(&text);
    return org::ToStdString(text);
}

class SptSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetClockForTesting(&clock);
        kuv::CFileCtrl::ResetForTesting();
        manager.SetOutput(&output);
        ASSERT_TRUE(manager.InitializeWithDecoder(soundtest::CreateFakeSndDec, soundtest::DeleteFakeSndDec));
        ASSERT_TRUE(manager.SetupDevice());
        ASSERT_TRUE(manager.AddFolder("snd"));
        for (const char* name : {"a.snd", "b.snd", "c.snd"}) {
            dir.WriteHostFile(std::string("snd/") + name, soundtest::FakeSoundFile(8000, 8000, 1, 1000));
        }
        ctrl.SetAppHost(&host);
        ASSERT_TRUE(ctrl.AddFolder("scr"));
        sound().SetManager(&manager);
        host.keyTexts["ERR_FILE_PLAY"] = "「%s」を再生できません。100%%";
    }
    void TearDown() override
    {
        sound().ReleaseAll();
        manager.Uninitialize();
        plat::SetClockForTesting(nullptr);
        kuv::CFileCtrl::ResetForTesting();
    }

    kuv::CSptSound& sound() { return ctrl.GetSound(); }
    kuv::ISound* Slot(int channel, int number) { return sound().GetPack(channel)->Get(number); }

    // Loads text as the script "main" and runs ticks ticks (every sound command ends its tick);
    // returns what the host saw.
    Events RunTick(const std::string& text, int ticks = 1)
    {
        dir.WriteHostFile("scr/main.txt", text);
        EXPECT_TRUE(ctrl.Initialize(16));
        EXPECT_TRUE(ctrl.LoadScript("main", nullptr, 0));
        ctrl.Run();
        host.events.clear();
        for (int i = 0; i < ticks; ++i) ctrl.TimerProc();
        return host.events;
    }

    StillClock clock;
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir cwd{dir.HostPath()};
    plat::CNullAudioOutput output;
    kuv::CDxSound manager;   // outlives the control, whose channels give their sounds back to it
    kuv::CSptCtrl ctrl;
    testsupport::RecordingSptHost host{&ctrl};
};

TEST_F(SptSoundTest, ChannelVolumesFollowTheMasterVolume)
{
    struct Case {
        int master;
        int channel;
        int volume;
        uint16_t heard;
    };
    const std::vector<Case> cases = {
        {499, org::SND_BGM, 250, 250}, {250, org::SND_BGM, 250, 125}, {0, org::SND_SE, 499, 0},
        {499, org::SND_VOICE, 600, 499},   // clamped
        {-20, org::SND_BGM, 300, 0},        // clamped
        {300, org::SND_MASTER, 100, 100},   // the master channel's own volume is its own
    };
    for (const Case& c : cases) {
        host.soundSettings.volume[0] = c.master;
        host.soundSettings.volume[c.channel] = c.volume;
        ASSERT_TRUE(sound().PlaySound(c.channel, 1, "a.snd", 0, true));
        EXPECT_EQ(Slot(c.channel, 1)->GetVolume(), c.heard) << c.master << " " << c.volume;
        EXPECT_EQ(sound().GetPack(c.channel)->GetVolume(), c.heard);
    }
    // A later master change reaches channel 0 at once; the other channels on their next play.
    sound().SetVolume(org::SND_MASTER, 499);
    EXPECT_EQ(Slot(org::SND_MASTER, 1)->GetVolume(), 499);
    EXPECT_EQ(Slot(org::SND_BGM, 1)->GetVolume(), 0);
}

TEST_F(SptSoundTest, MuteTable)
{
    struct Case {
        bool masterMute;
        bool seMute;
        bool active;
        bool minimized;
        bool playWhileInactive;
        bool muted;
    };
    const std::vector<Case> cases = {
        {false, false, true, false, false, false},
        {false, true, true, false, false, true},
        {true, false, true, false, false, true},    // the master's mute wins over the channel's
        {false, false, false, false, false, true},  // inactive window
        {false, false, true, true, false, true},    // minimised
        {false, false, false, true, true, false},   // sound goes on while inactive
    };
    for (const Case& c : cases) {
        host.soundSettings.mute[0] = c.masterMute;
        host.soundSettings.mute[org::SND_SE] = c.seMute;
        host.soundSettings.windowActive = c.active;
        host.soundSettings.windowMinimized = c.minimized;
        host.soundSettings.playWhileInactive = c.playWhileInactive;
        ASSERT_TRUE(sound().PlaySound(org::SND_SE, 0, "a.snd", 0, false));
        EXPECT_EQ(Slot(org::SND_SE, 0)->IsMute() != 0, c.muted)
            << c.masterMute << c.seMute << c.active << c.minimized << c.playWhileInactive;
        // Byte 0 carries the master's mute, which an inactive window also sets.
        EXPECT_EQ(sound().GetPack(org::SND_SE)->GetMute(0) != 0, c.masterMute || (!c.active && !c.playWhileInactive));
    }
    host.soundSettings = kuv::SPT_SOUND_SETTINGS{};
    sound().SetMute(org::SND_MASTER, true);
    sound().SetMute(org::SND_SE, false);
    EXPECT_NE(Slot(org::SND_SE, 0)->IsMute(), 0);
    sound().SetMute(org::SND_MASTER, false);
    sound().SetMute(org::SND_SE, false);
    EXPECT_EQ(Slot(org::SND_SE, 0)->IsMute(), 0);
}

TEST_F(SptSoundTest, RefusedChannelsNumbersAndFilesLeaveCodes)
{
    testsupport::LogCapture log;
    struct Case {
        int channel;
        int number;
        const char* file;
        std::string codes;
    };
    const std::vector<Case> cases = {
        {4, 0, "a.snd", "0"},
        {-1, 0, "a.snd", "0"},
        {org::SND_BGM, -1, "a.snd", "1-0"},
        {org::SND_BGM, kuv::CSndPack::kMaxSounds, "a.snd", "1-0"},
        {org::SND_BGM, 0, nullptr, "1-0"},
        {org::SND_BGM, 0, "none.snd", "1-1-d"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(sound().PlaySound(c.channel, c.number, c.file, 0, false)) << c.channel << " " << c.number;
        EXPECT_EQ(Codes(sound()), c.codes) << c.channel << " " << c.number;
        EXPECT_FALSE(sound().LoadSound(c.channel, c.number, c.file)) << c.channel << " " << c.number;
    }
    EXPECT_TRUE(log.Has("CSndPack::Push(){ pSnd == NULL }"));
    EXPECT_TRUE(log.Has("CSptCtrl::PlaySound(){ m_SndBgm[ID].Push( 0, none.snd, 0, 0 ) == false }"));
    EXPECT_TRUE(log.Has("CSptCtrl::LoadSound(){ m_SndBgm[ID].Push( -1, a.snd ) == false }"));
    EXPECT_FALSE(sound().PlaySound2(org::SND_BGM, 0, "a.snd", nullptr, 0, true));
    EXPECT_EQ(Codes(sound()), "1-0");
    EXPECT_FALSE(sound().StopSound(4, 0, 0));
    EXPECT_TRUE(sound().StopSound(org::SND_BGM, 77, 0));   // nothing there
    EXPECT_TRUE(sound().StopSound(org::SND_BGM, -3, 0));
    EXPECT_EQ(manager.GetLiveCount(), 0);
}

// The fade time a play uses (shown by its failure log line) follows skip and the effect speed.
TEST_F(SptSoundTest, FadeTimesFollowSkipAndEffectSpeed)
{
    struct Case {
        bool skip;
        bool scaling;
        bool noUseEffect;
        uint8_t speed;
        int32_t time;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {false, false, false, 128, 500, "500"}, {true, false, false, 255, 500, "0"},
        {false, true, false, 128, 500, "250"},  {false, true, false, 0, 500, "0"},
        {false, true, true, 255, 500, "0"},     {false, true, false, 255, 500, "500"},
        {false, false, false, 255, -40, "0"},
    };
    testsupport::LogCapture log;
    for (const Case& c : cases) {
        log.lines.clear();
        host.skip = c.skip;
        host.soundSettings.effectScaling = c.scaling;
        host.soundSettings.noUseEffect = c.noUseEffect;
        host.soundSettings.effectSpeed = c.speed;
        EXPECT_FALSE(sound().PlaySound(org::SND_SE, 3, "none.snd", c.time, true));
        EXPECT_TRUE(log.Has("Push( 3, none.snd, " + c.logged + ", 1 )")) << c.logged;
    }
}

TEST_F(SptSoundTest, PlayingIntoAnOccupiedSlotFadesTheOldSoundOut)
{
    ASSERT_TRUE(sound().PlaySound(org::SND_BGM, 0, "a.snd", 0, true));
    kuv::ISound* old = Slot(org::SND_BGM, 0);
    ASSERT_TRUE(sound().PlaySound(org::SND_BGM, 0, "b.snd", 500, true));
    kuv::ISound* fresh = Slot(org::SND_BGM, 0);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->GetFadeState(), kuv::SOUND_FADE_IN);
    EXPECT_EQ(old->GetFadeState(), kuv::SOUND_FADE_OUT);   // given back, fading (the clock stands)
    EXPECT_EQ(manager.GetLiveCount(), 1);
    EXPECT_EQ(manager.GetQueuedCount(), 1);

    // A stop without a time still fades, over 100 ms.
    ASSERT_TRUE(sound().StopSound(org::SND_BGM, 0, 0));
    EXPECT_EQ(Slot(org::SND_BGM, 0), nullptr);
    EXPECT_EQ(fresh->GetFadeState(), kuv::SOUND_FADE_OUT);
    EXPECT_EQ(manager.GetLiveCount(), 0);
}

// A sound given back stopped belongs to the collector, which may free it at any moment: what
// became of it is heard in the mix, not asked of the sound.
TEST_F(SptSoundTest, LoadingOverALoadedSoundStopsTheOldOneAtOnce)
{
    const auto silent = [this] {
        const std::vector<int16_t>& mixed = output.Mix(256);
        for (int16_t sample : mixed) {
            if (sample != 0) return false;
        }
        return !mixed.empty();
    };
    // A loaded sound waits for its owner to play it.
    ASSERT_TRUE(sound().LoadSound(org::SND_VOICE, 2, "a.snd"));
    kuv::ISound* loaded = Slot(org::SND_VOICE, 2);
    EXPECT_FALSE(loaded->IsPlaying());
    EXPECT_TRUE(silent());
    ASSERT_TRUE(loaded->Play(0, true));
    EXPECT_FALSE(silent());

    // Loading over it stops it at once: with the clock standing, a fade-out would go on sounding.
    ASSERT_TRUE(sound().LoadSound(org::SND_VOICE, 2, "b.snd"));
    loaded = nullptr;   // given back
    EXPECT_FALSE(Slot(org::SND_VOICE, 2)->IsPlaying());
    EXPECT_EQ(manager.GetLiveCount(), 1);
    EXPECT_TRUE(silent());
    EXPECT_EQ(sound().GetPack(org::SND_VOICE)->GetCount(), 3);
}

TEST_F(SptSoundTest, WaitsEndWithTheSoundOrAtOnceWhileSkipping)
{
    ASSERT_TRUE(sound().PlaySound(org::SND_VOICE, 0, "a.snd", 0, false));
    kuv::ISound* voice = Slot(org::SND_VOICE, 0);
    EXPECT_TRUE(sound().WaitSound(org::SND_VOICE, 0, true));
    EXPECT_TRUE(sound().WaitSound(org::SND_VOICE, 0, true));   // listed once
    EXPECT_TRUE(sound().WaitSound(org::SND_SE, 9, true));       // nothing there: ends next frame
    EXPECT_EQ(sound().GetWaitCount(), 2);
    sound().UpdateSoundWait();
    EXPECT_TRUE(host.soundWait);
    EXPECT_EQ(sound().GetWaitCount(), 1);
    sound().UpdateSoundWait();
    EXPECT_TRUE(host.soundWait);

    voice->Stop(0);   // the voice ends
    sound().UpdateSoundWait();
    EXPECT_FALSE(host.soundWait);
    EXPECT_EQ(sound().GetWaitCount(), 0);
    EXPECT_EQ(Slot(org::SND_VOICE, 0), nullptr);   // given back
    EXPECT_EQ(manager.GetLiveCount(), 0);

    // While skipping the script goes on; the entry stays while the sound plays.
    ASSERT_TRUE(sound().PlaySound(org::SND_BGM, 1, "a.snd", 0, true));
    sound().WaitSound(org::SND_BGM, 1, true);
    host.skip = true;
    sound().UpdateSoundWait();
    EXPECT_FALSE(host.soundWait);
    EXPECT_EQ(sound().GetWaitCount(), 1);
    EXPECT_FALSE(sound().IsWaitActive());
    host.soundWait = true;
    sound().UpdateSoundWait();
    EXPECT_FALSE(host.soundWait);

    sound().WaitSound(org::SND_SE, 1, true);
    sound().WaitSound(org::SND_SE, 2, true);
    sound().WaitSound(org::SND_SE, 1, false);
    EXPECT_EQ(sound().GetWaitCount(), 2);
    EXPECT_TRUE(sound().IsWaitPending());
    sound().RemoveSoundWait(org::SND_SE);
    sound().RemoveSoundWait(org::SND_BGM);
    EXPECT_EQ(sound().GetWaitCount(), 0);
    EXPECT_FALSE(sound().IsWaitPending());
}

TEST_F(SptSoundTest, CommandsPlayStopAndWait)
{
    EXPECT_EQ(RunTick("BGM_P 1, \"a.snd\", 0, 1\r\nSE_P 2, \"b.snd\", 0, 0\r\nVOICE_P \"c.snd\"\r\n", 3), Events{});
    ASSERT_NE(Slot(org::SND_BGM, 1), nullptr);
    EXPECT_EQ(Slot(org::SND_BGM, 1)->IsLoop(), 1);
    ASSERT_NE(Slot(org::SND_SE, 2), nullptr);
    EXPECT_EQ(Slot(org::SND_SE, 2)->IsLoop(), 0);
    ASSERT_NE(Slot(org::SND_VOICE, 0), nullptr);

    EXPECT_EQ(RunTick("BGM2_P 3, \"a.snd\", \"b.snd\", 0, 1\r\n"), Events{});
    ASSERT_NE(Slot(org::SND_BGM, 3), nullptr);
    EXPECT_STREQ(Slot(org::SND_BGM, 3)->GetName(), "");

    EXPECT_EQ(RunTick("BGM_S 1, 0\r\nSE_S 2, 0\r\nVOICE_S 0, 0\r\nBGM_S 50, 0\r\n", 4), Events{});
    EXPECT_EQ(Slot(org::SND_BGM, 1), nullptr);
    EXPECT_EQ(Slot(org::SND_SE, 2), nullptr);
    EXPECT_EQ(Slot(org::SND_VOICE, 0), nullptr);

    // SE_W is passed over while skipping; BGM_W and VOICE_W wait even then.
    host.skip = true;
    RunTick("SE_W 2\r\n");
    EXPECT_EQ(sound().GetWaitCount(), 0);
    RunTick("BGM_W 3\r\n");
    RunTick("VOICE_W 0\r\n");
    EXPECT_EQ(sound().GetWaitCount(), 2);
    host.skip = false;
    RunTick("SE_W 2\r\n");
    EXPECT_EQ(sound().GetWaitCount(), 3);

    // A missing argument fails the line.
    EXPECT_EQ(RunTick("BGM_P 1, \"a.snd\", 0\r\n"), Events{"key:ERR_RUN_SPT_CMD"});
}

TEST_F(SptSoundTest, AFailedPlayTellsThePlayerAndTheScriptGoesOn)
{
    EXPECT_EQ(RunTick("BGM_P 1, \"none.snd\", 0, 1\r\nok\r\n", 2),
              (Events{"message:「none.snd」を再生できません。100%\n(ErrCode=1-1-d)", "mes:ok"}));
    EXPECT_EQ(RunTick("BGM2_P 1, \"a.snd\", \"none.snd\", 0, 1\r\n"),
              Events{"message:「a.snd」を再生できません。100%\n(ErrCode=1-1-d)"});
    // Format directives other than the first %s are shown as they stand.
    host.keyTexts["ERR_FILE_PLAY"] = "%s %s %d %n";
    EXPECT_EQ(RunTick("SE_P 1, \"none.snd\", 0, 0\r\n"), Events{"message:none.snd %s %d %n\n(ErrCode=1-1-d)"});
    // A text that does not place the file name gets it on a line of its own.
    host.keyTexts["ERR_FILE_PLAY"] = "再生できません。";
    EXPECT_EQ(RunTick("BGM_P 1, \"none.snd\", 0, 1\r\n"), Events{"message:再生できません。\nnone.snd\n(ErrCode=1-1-d)"});
    // Without the text no message is shown.
    host.keyTexts.clear();
    EXPECT_EQ(RunTick("VOICE_P \"none.snd\"\r\nok\r\n", 2), Events{"mes:ok"});
}

TEST_F(SptSoundTest, WithoutSoundEveryCommandIsPassedOver)
{
    host.soundAvailable = false;
    const std::string script =
        "BGM_P\r\nBGM2_P\r\nSE_P\r\nVOICE_P\r\nBGM_S\r\nSE_S\r\nVOICE_S\r\nBGM_W\r\nSE_W\r\nVOICE_W\r\nok\r\n";
    EXPECT_EQ(RunTick(script, 11), Events{"mes:ok"});
    EXPECT_EQ(manager.GetLiveCount(), 0);
    EXPECT_EQ(sound().GetWaitCount(), 0);
}

}  // namespace
