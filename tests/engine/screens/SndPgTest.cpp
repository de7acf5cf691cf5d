/*
 * Drives the sound settings page against a fake game host that logs mutes, volumes, created test
 * sounds and plays. A test fills a record, builds the page from the record and the host, and calls
 * OnInitDialog before it reads or works a control. Channel changes are expected at the host at
 * once, while the record waits for OnOK; OnCancel has to put the host's loudness and mutes back.
 * Because the host mixes the master volume in at the moment a channel is set, the stored numbers
 * also reveal the order of the page's calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/screens/SndPg.h"
#include "tests/engine/screens/TestPageHost.h"

namespace {

using kuv::CSndPg;
using kuv::SND_PG_RECORD;
using kuv::SND_PG_VOICE;
using testsupport::StateOf;
using testsupport::TestPageHost;

// The game's side: keeps the channels as the script control does. Channel 0 is the master;
// channels 1-3 store master x volume / 499 at the moment they are set, so the order of the calls
// shows in the result.
class FakeSndHost : public kuv::ISndPgHost {
public:
    // A test sound that reports to its host: a play adds its name and volume to plays, and its
    // destruction adds its name to released. It keeps a reference, so the host must outlive it;
    // the tests declare the host before the page for that reason.
    class Sound : public kuv::ISndPgTestSound {
    public:
        Sound(FakeSndHost& host, std::string name) : m_host(host), m_name(std::move(name)) {}
        ~Sound() override { m_host.released.push_back(m_name); }
        void PlayOnce(int volume) override { m_host.plays.emplace_back(m_name, volume); }

    private:
        FakeSndHost& m_host;
        std::string m_name;
    };

    void SetMute(int channel, bool on) override { mute[channel] = on; }
    void SetVolume(int channel, int volume) override
    {
        // Integer division drops the fraction. A new master does not touch channels already
        // stored: with master 400 and volume 300 channel 1 holds 240, and it stays 240 under
        // master 250 until it is set again and becomes 150.
        stored[channel] = channel == 0 ? volume : stored[0] * volume / 499;
    }
    void SetMovieVolume(int volume) override { movie = volume; }
    std::unique_ptr<kuv::ISndPgTestSound> CreateTestSound(const char* name) override
    {
        // The name is logged before the check for a missing sound, so created lists what was asked
        // for, including requests that end in a null pointer.
        created.push_back(name);
        if (missing.count(name) != 0) return nullptr;
        return std::make_unique<Sound>(*this, name);
    }

    // What the game has before the sheet opens.
    void ApplyRecord(const SND_PG_RECORD& record)
    {
        // Channel 0 has to come first, because the others are scaled by stored[0]. Set ahead of it
        // on a new host, they would be multiplied by 0.
        for (int channel = 0; channel < 4; ++channel) SetVolume(channel, record.channel[channel].volume);
        for (int channel = 0; channel < 4; ++channel) SetMute(channel, record.channel[channel].mute != 0);
    }

    int stored[4] = {0, 0, 0, 0};
    bool mute[4] = {false, false, false, false};
    // Starts at -1, below the slider's range, so a movie volume that was never set can't pass for
    // a volume of 0.
    int movie = -1;
    std::set<std::string> missing;
    std::vector<std::string> created;
    std::vector<std::string> released;
    std::vector<std::pair<std::string, int>> plays;
};

// A record with all channels in use and unmuted. The four volumes differ, so a mix-up between
// channels changes a result.
SND_PG_RECORD Record()
{
    SND_PG_RECORD record;
    const int volumes[4] = {400, 300, 200, 100};
    for (int channel = 0; channel < 4; ++channel) {
        record.channel[channel].use = 1;
        record.channel[channel].mute = 0;
        record.channel[channel].volume = volumes[channel];
    }
    return record;
}

TEST(SndPg, EnablesChannelControlsByUseFlagsAndChecks)
{
    // Indexes into Case::rest. ALL to VOICE hold places 0 to 3, which no check reads, so the rows
    // fill them with zeros; the values that count are at 4 to 7.
    enum { ALL, BGM, SE, VOICE, SE_TEST, VOICE_TEST, QSAVE, LIST, kCount };
    struct Case {
        const char* name;
        // The use and mute arrays go by channel number: 0 master, 1 music, 2 effects, 3 voice. The
        // expected arrays below keep the same order.
        uint8_t use[4];
        uint8_t mute[4];
        // checks 1009 1003 1006 1005 enabled; sliders 1007 1000 1001 1002 enabled; then the rest
        bool checkOn[4];
        bool sliderOn[4];
        bool rest[kCount];  // only SE_TEST .. LIST used
        // The mutes the host should hold after opening, not a copy of the record's: a muted master
        // is expected to mute all four channels, though channels 1 to 3 have mute 0 in the record.
        bool liveMute[4];
        // Names in the order the page should ask for them, effects before voice, since the whole
        // vectors are compared.
        std::vector<std::string> created;
    } cases[] = {
        {"everything on", {1, 1, 1, 1}, {0, 0, 0, 0},
         {true, true, true, true}, {true, true, true, true},
         {0, 0, 0, 0, true, true, true, true}, {false, false, false, false},
         {CSndPg::kSeTestSound, CSndPg::kVoiceTestSound}},
        {"all switched off", {1, 1, 1, 1}, {1, 0, 0, 0},
         {true, false, false, false}, {false, false, false, false},
         {0, 0, 0, 0, false, false, false, false}, {true, true, true, true},
         {CSndPg::kSeTestSound, CSndPg::kVoiceTestSound}},
        {"music off", {1, 1, 1, 1}, {0, 1, 0, 0},
         {true, true, true, true}, {true, false, true, true},
         {0, 0, 0, 0, true, true, true, true}, {false, true, false, false},
         {CSndPg::kSeTestSound, CSndPg::kVoiceTestSound}},
        {"no voice channel", {1, 1, 1, 0}, {0, 0, 0, 0},
         {true, true, true, false}, {true, true, true, false},
         {0, 0, 0, 0, true, false, true, false}, {false, false, false, false},
         {CSndPg::kSeTestSound}},
        {"effects muted", {1, 1, 1, 1}, {0, 0, 1, 0},
         {true, true, true, true}, {true, true, false, true},
         {0, 0, 0, 0, false, true, false, true}, {false, false, true, false},
         {CSndPg::kSeTestSound, CSndPg::kVoiceTestSound}},
        // No sound at all: no test sound is made, the test buttons stay as declared.
        {"no sound", {0, 1, 1, 1}, {0, 0, 0, 0},
         {false, false, false, false}, {false, true, true, true},
         {0, 0, 0, 0, true, true, true, false}, {false, false, false, false},
         {}},
    };
    const int checks[4] = {CSndPg::IDC_ALL_CHECK, CSndPg::IDC_BGM_CHECK, CSndPg::IDC_SE_CHECK, CSndPg::IDC_VOICE_CHECK};
    const int sliders[4] = {CSndPg::IDC_ALL_SLIDER, CSndPg::IDC_BGM_SLIDER, CSndPg::IDC_SE_SLIDER,
                            CSndPg::IDC_VOICE_SLIDER};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SND_PG_RECORD record = Record();
        for (int channel = 0; channel < 4; ++channel) {
            record.channel[channel].use = c.use[channel];
            record.channel[channel].mute = c.mute[channel];
        }
        record.voices = {{"A", 0, 0}};
        FakeSndHost sound;
        // Gives the host the record's own mutes first. Any mute expected beyond those, as in "all
        // switched off", must then come from the page's opening.
        sound.ApplyRecord(record);
        CSndPg page(record, sound);
        TestPageHost host;
        page.OnInitDialog(host);
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_EQ(c.checkOn[channel], StateOf(page, checks[channel]).enabled) << "check " << channel;
            // A check means "sound on", the reverse of the mute byte. It shows the stored choice
            // even when the control is greyed out.
            EXPECT_EQ(c.mute[channel] == 0, StateOf(page, checks[channel]).checked) << "check " << channel;
            EXPECT_EQ(c.sliderOn[channel], StateOf(page, sliders[channel]).enabled) << "slider " << channel;
            EXPECT_EQ(c.liveMute[channel], sound.mute[channel]) << "mute " << channel;
        }
        EXPECT_EQ(c.rest[SE_TEST], StateOf(page, CSndPg::IDC_SE_TEST).enabled);
        EXPECT_EQ(c.rest[VOICE_TEST], StateOf(page, CSndPg::IDC_VOICE_TEST).enabled);
        EXPECT_EQ(c.rest[QSAVE], StateOf(page, CSndPg::IDC_QSAVE_SE).enabled);
        // These controls share one expected value: they are live when voices can be heard, so a
        // muted master, a muted or unused voice channel, or no sound at all greys them together.
        for (int id : {CSndPg::IDC_CHARA_LIST, CSndPg::IDC_VOICE_ON, CSndPg::IDC_VOICE_OFF, CSndPg::IDC_SELECT_ALL,
                       CSndPg::IDC_CLICK_STOP_VOICE, CSndPg::IDC_VOICE_CLOSE_WINDOW, CSndPg::IDC_SKIP_NO_VOICE}) {
            EXPECT_EQ(c.rest[LIST], StateOf(page, id).enabled) << "voice control " << id;
        }
        EXPECT_EQ(c.created, sound.created);

        // Pressing a test button without its sound plays nothing.
        page.OnButton(CSndPg::IDC_SE_TEST);
        page.OnButton(CSndPg::IDC_VOICE_TEST);
        // One play is expected for each sound made, whether or not its button is enabled: "all
        // switched off" has both buttons grey and still counts 2, "no voice channel" counts 1 and
        // "no sound" 0. No name is in missing here, so created has the same size as the sounds
        // that exist.
        EXPECT_EQ(c.created.size(), sound.plays.size());
    }
}

TEST(SndPg, ChannelChecksMuteAtOnceAndFollowTheAllCheck)
{
    SND_PG_RECORD record = Record();
    FakeSndHost sound;
    CSndPg page(record, sound);
    TestPageHost host;
    page.OnInitDialog(host);

    // Unchecking mutes. The voice check also governs the voice list, so both the slider and the
    // list go grey.
    page.OnCheck(CSndPg::IDC_VOICE_CHECK, false);
    EXPECT_TRUE(sound.mute[3]);
    EXPECT_FALSE(StateOf(page, CSndPg::IDC_VOICE_SLIDER).enabled);
    EXPECT_FALSE(StateOf(page, CSndPg::IDC_CHARA_LIST).enabled);

    page.OnCheck(CSndPg::IDC_ALL_CHECK, false);
    // Channels 1 and 2 still have their own checks set; they are muted because the master is off.
    EXPECT_TRUE(sound.mute[0] && sound.mute[1] && sound.mute[2] && sound.mute[3]);
    EXPECT_FALSE(StateOf(page, CSndPg::IDC_BGM_CHECK).enabled);
    EXPECT_FALSE(StateOf(page, CSndPg::IDC_QSAVE_SE).enabled);

    // Back on: every channel follows its own check again; voices stay off.
    page.OnCheck(CSndPg::IDC_ALL_CHECK, true);
    EXPECT_FALSE(sound.mute[0] || sound.mute[1] || sound.mute[2]);
    EXPECT_TRUE(sound.mute[3]);
    EXPECT_TRUE(StateOf(page, CSndPg::IDC_BGM_CHECK).enabled);
    EXPECT_FALSE(StateOf(page, CSndPg::IDC_VOICE_CHECK).checked);
}

TEST(SndPg, MasterSliderSetsEveryChannelAndCancelRestoresTheLoudness)
{
    SND_PG_RECORD record = Record();
    // One channel starts muted, so that Cancel must bring back a mixture of mutes and not simply
    // unmute everything.
    record.channel[2].mute = 1;
    FakeSndHost sound;
    sound.ApplyRecord(record);
    // 400 x 300 / 499 = 240.5, 400 x 200 / 499 = 160.3, 400 x 100 / 499 = 80.2
    ASSERT_EQ(240, sound.stored[1]);
    ASSERT_EQ(160, sound.stored[2]);
    ASSERT_EQ(80, sound.stored[3]);
    CSndPg page(record, sound);
    TestPageHost host;
    page.OnInitDialog(host);

    // Moving the master has to set channels 1 to 3 again after channel 0; otherwise the host would
    // keep 240, 160 and 80 for them.
    page.OnSlider(CSndPg::IDC_ALL_SLIDER, 250);
    // 250 x 300 / 499 = 150.3, 250 x 200 / 499 = 100.2, 250 x 100 / 499 = 50.1
    EXPECT_EQ(250, sound.stored[0]);
    EXPECT_EQ(150, sound.stored[1]);
    EXPECT_EQ(100, sound.stored[2]);
    EXPECT_EQ(50, sound.stored[3]);
    EXPECT_EQ(250, sound.movie);

    page.OnSlider(CSndPg::IDC_BGM_SLIDER, 499);
    // 250 x 499 / 499 = 250: a channel at full volume is as loud as the master.
    EXPECT_EQ(250, sound.stored[1]);
    page.OnSlider(CSndPg::IDC_ALL_SLIDER, 900);  // beyond the end: held at 499
    EXPECT_EQ(499, sound.stored[0]);
    EXPECT_EQ(499, sound.movie);
    // Mutes all four channels, which gives Cancel mutes to undo as well as volumes.
    page.OnCheck(CSndPg::IDC_ALL_CHECK, false);

    // The master must go back before the others. With it still at 499, channel 1 would be stored
    // as 499 x 300 / 499 = 300 instead of 240.
    page.OnCancel();
    EXPECT_EQ(400, sound.stored[0]);
    EXPECT_EQ(240, sound.stored[1]);
    EXPECT_EQ(160, sound.stored[2]);
    EXPECT_EQ(80, sound.stored[3]);
    EXPECT_FALSE(sound.mute[0] || sound.mute[1] || sound.mute[3]);
    EXPECT_TRUE(sound.mute[2]);
    EXPECT_EQ(499, sound.movie);  // the movie volume is left as the slider put it
    // Cancel leaves the record alone.
    EXPECT_EQ(300, record.channel[1].volume);
    EXPECT_EQ(0, record.channel[0].mute);
}

TEST(SndPg, TestButtonsPlayAtTheCombinedVolumeAndAreReleasedWithThePage)
{
    SND_PG_RECORD record = Record();
    FakeSndHost sound;
    // Makes the host return null for the voice sound while the effects sound can still be made.
    sound.missing = {CSndPg::kVoiceTestSound};
    CSndPg page(record, sound);
    TestPageHost host;
    page.OnInitDialog(host);
    EXPECT_TRUE(StateOf(page, CSndPg::IDC_SE_TEST).enabled);
    // The voice channel is in use and unmuted, so what disables this button is the sound that
    // could not be made.
    EXPECT_FALSE(StateOf(page, CSndPg::IDC_VOICE_TEST).enabled);

    page.OnButton(CSndPg::IDC_SE_TEST);   // 400 x 200 / 499 = 160.3
    // The host never had ApplyRecord here, so the first play's 160 shows the page working from the
    // record's volumes. Both sliders at 499 give 499 x 499 / 499 = 499 for the second.
    page.OnSlider(CSndPg::IDC_ALL_SLIDER, 499);
    page.OnSlider(CSndPg::IDC_SE_SLIDER, 499);
    page.OnButton(CSndPg::IDC_SE_TEST);
    page.OnButton(CSndPg::IDC_VOICE_TEST);
    // Two plays from three presses: the voice button has no sound behind it and adds nothing.
    const std::vector<std::pair<std::string, int>> expected = {{CSndPg::kSeTestSound, 160},
                                                               {CSndPg::kSeTestSound, 499}};
    EXPECT_EQ(expected, sound.plays);

    EXPECT_TRUE(sound.released.empty());
    // The page object lives on to the end of the test, so the release seen next comes from
    // OnDestroy and not from the destructor.
    page.OnDestroy();
    EXPECT_EQ(std::vector<std::string>{CSndPg::kSeTestSound}, sound.released);
}

TEST(SndPg, VoiceLinesSwitchTogetherAndGoBackByEntry)
{
    SND_PG_RECORD record = Record();
    // Two characters named "A": each keeps its own switch. The unnamed entry is not listed.
    record.voices = {{"A", 0, 3}, {"", 1, 5}, {"B", 1, 6}, {"A", 0, 9}};
    FakeSndHost sound;
    CSndPg page(record, sound);
    TestPageHost host;
    page.OnInitDialog(host);

    plat::PageCtlState list = StateOf(page, CSndPg::IDC_CHARA_LIST);
    EXPECT_EQ((std::vector<std::string>{"ON\tA", "OFF\tB", "ON\tA"}), list.items);
    EXPECT_EQ(std::vector<int>{0}, list.selected);
    EXPECT_TRUE(StateOf(page, CSndPg::IDC_VOICE_ON).checked);
    EXPECT_FALSE(StateOf(page, CSndPg::IDC_VOICE_OFF).checked);

    page.OnSelect(CSndPg::IDC_CHARA_LIST, {1});
    EXPECT_FALSE(StateOf(page, CSndPg::IDC_VOICE_ON).checked);
    EXPECT_TRUE(StateOf(page, CSndPg::IDC_VOICE_OFF).checked);

    // Two lines: "OFF" turns both off, both stay selected, the radio pair shows nothing.
    page.OnSelect(CSndPg::IDC_CHARA_LIST, {2, 0, 7, -1});
    page.OnCheck(CSndPg::IDC_VOICE_OFF, true);
    list = StateOf(page, CSndPg::IDC_CHARA_LIST);
    EXPECT_EQ((std::vector<std::string>{"OFF\tA", "OFF\tB", "OFF\tA"}), list.items);
    // The selection was given as 2, 0, 7, -1. It comes back in ascending order without 7 and -1,
    // which name no line.
    EXPECT_EQ((std::vector<int>{0, 2}), list.selected);
    // Both selected lines are OFF, yet neither radio is checked: the pair speaks for a single
    // selected line.
    EXPECT_FALSE(StateOf(page, CSndPg::IDC_VOICE_ON).checked);
    EXPECT_FALSE(StateOf(page, CSndPg::IDC_VOICE_OFF).checked);

    page.OnSelect(CSndPg::IDC_CHARA_LIST, {2});
    page.OnCheck(CSndPg::IDC_VOICE_ON, true);
    EXPECT_EQ("ON\tA", StateOf(page, CSndPg::IDC_CHARA_LIST).items[2]);
    EXPECT_TRUE(StateOf(page, CSndPg::IDC_VOICE_ON).checked);

    page.OnButton(CSndPg::IDC_SELECT_ALL);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), StateOf(page, CSndPg::IDC_CHARA_LIST).selected);
    EXPECT_FALSE(StateOf(page, CSndPg::IDC_VOICE_ON).checked);

    // Nothing reaches the record before OK.
    EXPECT_EQ(0, record.voices[0].voiceOff);
    page.OnOK();
    // By entry: 0 was turned off with two lines selected, 1 is unlisted and keeps its 1, 2 was off
    // from the start, and 3 was turned off and then on again.
    const uint8_t expected[] = {1, 1, 1, 0};
    for (size_t entry = 0; entry < 4; ++entry) {
        EXPECT_EQ(expected[entry], record.voices[entry].voiceOff) << "entry " << entry;
    }
    // The number that goes with the entry stays with it; OK changes the switch alone.
    EXPECT_EQ(9, record.voices[3].chara);
}

TEST(SndPg, OkWritesChecksAndSlidersBackHeldInRange)
{
    SND_PG_RECORD record = Record();
    // Volumes outside 0 to 499 on both sides, to be held at the nearest end when the page opens.
    record.channel[0].volume = 900;
    record.channel[1].volume = -5;
    record.channel[3].mute = 2;   // any non-zero byte is muted
    // An unused channel must keep its use flag, volume and mute through OK, although its controls
    // are disabled.
    record.channel[3].use = 0;
    record.playSeQsave = 1;
    record.clickStopVoice = 0;
    record.voiceCloseMessageWindow = 0;
    record.skipPlayVoice = 1;
    FakeSndHost sound;
    CSndPg page(record, sound);
    TestPageHost host;
    page.OnInitDialog(host);
    EXPECT_EQ(499, StateOf(page, CSndPg::IDC_ALL_SLIDER).pos);
    EXPECT_EQ(0, StateOf(page, CSndPg::IDC_BGM_SLIDER).pos);
    EXPECT_EQ(499, StateOf(page, CSndPg::IDC_ALL_SLIDER).max);
    EXPECT_EQ(62, StateOf(page, CSndPg::IDC_ALL_SLIDER).page);
    EXPECT_FALSE(StateOf(page, CSndPg::IDC_VOICE_CHECK).checked);

    page.OnCheck(CSndPg::IDC_SE_CHECK, false);
    page.OnSlider(CSndPg::IDC_SE_SLIDER, 321);
    page.OnCheck(CSndPg::IDC_QSAVE_SE, false);
    page.OnCheck(CSndPg::IDC_CLICK_STOP_VOICE, true);
    page.OnCheck(CSndPg::IDC_VOICE_CLOSE_WINDOW, true);
    page.OnOK();

    // 900 held at 499, -5 held at 0, 321 from the slider, and 100 as it was.
    const int volumes[4] = {499, 0, 321, 100};
    // Channel 2 was unchecked by the click. Channel 3 came in as 2 and is written as plain 1.
    const uint8_t mutes[4] = {0, 0, 1, 1};
    const uint8_t uses[4] = {1, 1, 1, 0};
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_EQ(volumes[channel], record.channel[channel].volume) << channel;
        EXPECT_EQ(mutes[channel], record.channel[channel].mute) << channel;
        EXPECT_EQ(uses[channel], record.channel[channel].use) << channel;
    }
    EXPECT_EQ(0, record.playSeQsave);
    EXPECT_EQ(1, record.clickStopVoice);
    EXPECT_EQ(1, record.voiceCloseMessageWindow);
    // Not clicked, so it returns with its stored value, while the three flags above were each
    // reversed.
    EXPECT_EQ(1, record.skipPlayVoice);
}

}  // namespace
