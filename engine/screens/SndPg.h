// CSndPg: the settings sheet's sound page "サウンド設定". Switches and volumes of the four sound
// channels (0 all, 1 music, 2 sound effects, 3 voices), a test sound for effects and voices, the
// per-character voice switches and four voice options. Unlike the other pages it acts at once:
// every switch and slider reaches the game's channels through ISndPgHost while the sheet is open,
// and Cancel puts the channels back as the record had them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Config.h"
#include "engine/screens/PageCtlTable.h"
#include "engine/screens/SndItem.h"
#include "platform/PropSheet.h"

namespace kuv {

// One character whose voice the player may switch off.
struct SND_PG_VOICE {
    std::string name;      // CP932; an entry with an empty name is kept but not listed
    uint8_t voiceOff = 0;  // 1: the voice is not played
    int32_t chara = -1;    // the entry's index in the character table, for writing the flag back
};

// What the sound page edits. The page never changes the channels' use flags.
struct SND_PG_RECORD {
    SOUND_CHANNEL_SETTING channel[SND_CH_COUNT];
    std::vector<SND_PG_VOICE> voices;
    uint8_t playSeQsave = 1;              // play_se_qsave
    uint8_t clickStopVoice = 1;           // click_stop_voice
    uint8_t voiceCloseMessageWindow = 0;  // voice_close_message_window
    uint8_t skipPlayVoice = 1;            // skip_play_voice
};

// A test sound made for the page; released by destroying it.
class ISndPgTestSound {
public:
    virtual ~ISndPgTestSound() = default;
    // Plays the sound once from its start without a fade, at volume 0-499.
    virtual void PlayOnce(int volume) = 0;
};

// What the sound page needs of the game while it is shown (the application implements it over
// the script control's channels and the sound manager).
class ISndPgHost {
public:
    virtual ~ISndPgHost() = default;
    // The script control's channel mute and volume (CSptCtrl::SetMute / SetVolume): channel 0 is
    // the master; channels 1-3 play at master x volume / 499, computed when their volume is set.
    virtual void SetMute(int channel, bool mute) = 0;
    virtual void SetVolume(int channel, int volume) = 0;
    // The movie player's volume, 0-499.
    virtual void SetMovieVolume(int volume) = 0;
    // A sound of the game data by file name through the sound manager; null when it cannot be made.
    virtual std::unique_ptr<ISndPgTestSound> CreateTestSound(const char* name) = 0;
};

class CSndPg : public plat::IPropPage {
public:
    enum : int {
        IDC_ALL_CHECK = 1009, IDC_BGM_CHECK = 1003, IDC_SE_CHECK = 1006, IDC_VOICE_CHECK = 1005,
        IDC_ALL_SLIDER = 1007, IDC_BGM_SLIDER = 1000, IDC_SE_SLIDER = 1001, IDC_VOICE_SLIDER = 1002,
        IDC_ALL_MIN = 1038, IDC_ALL_MAX = 1039, IDC_BGM_MIN = 1040, IDC_BGM_MAX = 1041,
        IDC_SE_MIN = 1042, IDC_SE_MAX = 1043, IDC_VOICE_MIN = 1044, IDC_VOICE_MAX = 1045,
        IDC_SE_TEST = 1008, IDC_VOICE_TEST = 1004,
        IDC_QSAVE_SE = 1203,
        IDC_CHARA_GROUP = 1250, IDC_CHARA_LIST = 1199,
        IDC_VOICE_ON = 1212, IDC_VOICE_OFF = 1213, IDC_SELECT_ALL = 1216,
        IDC_CLICK_STOP_VOICE = 1201, IDC_VOICE_CLOSE_WINDOW = 1202, IDC_SKIP_NO_VOICE = 1129,
    };
    static constexpr const char* kSeTestSound = "SE_TEST.ogg";
    static constexpr const char* kVoiceTestSound = "VOC_TEST.ogg";

    // The page edits record (the caller's, alive as long as the page) and acts through host.
    CSndPg(SND_PG_RECORD& record, ISndPgHost& host);
    ~CSndPg() override;

    std::string Caption() const override;
    std::vector<plat::PageCtlDef> Controls() const override;
    void OnInitDialog(plat::IPropPageHost& host) override;
    std::vector<plat::PageCtlState> State() const override;
    void OnSlider(int id, int pos) override;
    void OnCheck(int id, bool checked) override;
    void OnButton(int id) override;
    void OnSelect(int id, const std::vector<int>& selected) override;
    // Mutes and volumes from the controls, the voice switches by entry, the four options.
    void OnOK() override;
    // The channels get the record's volumes and mutes back (master first). The movie volume stays.
    void OnCancel() override;
    // Releases the test sounds.
    void OnDestroy() override;

private:
    void DeclareControls();
    // The handlers of the channel checks: 1009 settles the other three, each of those its item.
    void OnAllCheck();
    void OnChannelCheck(int channel);
    // Shows the selected line's switch on the ON / OFF radios (nothing unless exactly one line).
    void OnListSelect();
    // Every selected line's switch becomes off (1) or on (0); the lines stay selected.
    void SetSelectedVoiceOff(uint8_t off);
    std::string LineText(const SND_PG_VOICE& voice) const;
    void PlayTest(int channel);
    bool ChannelUsed(int channel) const { return m_record.channel[channel].use != 0; }

    SND_PG_RECORD& m_record;
    ISndPgHost& m_host;
    CPageCtlTable m_controls;
    org::CSndItem m_items[SND_CH_COUNT];
    std::vector<SND_PG_VOICE> m_voices;  // working copy of the record's list
    std::vector<size_t> m_lineEntry;     // list line -> index in m_voices
    std::unique_ptr<ISndPgTestSound> m_seTest;
    std::unique_ptr<ISndPgTestSound> m_voiceTest;
    bool m_shown = false;
};

}  // namespace kuv
