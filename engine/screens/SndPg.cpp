/*
 * Runs the sound page: it builds a control table, fills it from the settings record when the
 * dialog opens, and lets the player hear volume and mute changes at once through the host. The
 * record itself changes only on OK; Cancel sends its untouched values to the host again.
 * Per-character voice switches are edited in the copy m_voices, reached from a list line through
 * m_lineEntry. Check marks and slider positions live in the control table, so handlers store a new
 * value there first and then work out everything that depends on it.
 */
#include "engine/screens/SndPg.h"

#include <algorithm>

namespace kuv {

namespace {

using plat::PageCtlKind;

// Per channel: its check, slider, MIN and MAX labels and test button (0 = none).
struct ChannelControls {
    int check, slider, minLabel, maxLabel, test;
};
// Indexed by channel number, so the rows must stay in the order of the SND_CH_ values, as must the
// captions below and the tests array in OnInitDialog.
constexpr ChannelControls kChannel[SND_CH_COUNT] = {
    {CSndPg::IDC_ALL_CHECK, CSndPg::IDC_ALL_SLIDER, CSndPg::IDC_ALL_MIN, CSndPg::IDC_ALL_MAX, 0},
    {CSndPg::IDC_BGM_CHECK, CSndPg::IDC_BGM_SLIDER, CSndPg::IDC_BGM_MIN, CSndPg::IDC_BGM_MAX, 0},
    {CSndPg::IDC_SE_CHECK, CSndPg::IDC_SE_SLIDER, CSndPg::IDC_SE_MIN, CSndPg::IDC_SE_MAX, CSndPg::IDC_SE_TEST},
    {CSndPg::IDC_VOICE_CHECK, CSndPg::IDC_VOICE_SLIDER, CSndPg::IDC_VOICE_MIN, CSndPg::IDC_VOICE_MAX,
     CSndPg::IDC_VOICE_TEST},
};
constexpr const char* kChannelCaption[SND_CH_COUNT] = {"全体", "BGM", "効果音", "音声"};

// The controls that follow the voice channel's switch.
constexpr int kVoiceControls[] = {
    CSndPg::IDC_CHARA_LIST, CSndPg::IDC_VOICE_ON, CSndPg::IDC_VOICE_OFF, CSndPg::IDC_SELECT_ALL,
    CSndPg::IDC_CLICK_STOP_VOICE, CSndPg::IDC_VOICE_CLOSE_WINDOW, CSndPg::IDC_SKIP_NO_VOICE,
};

// For volumes read straight from the record, which may lie outside the slider's range.
int ClampVolume(int32_t volume) { return std::clamp<int32_t>(volume, 0, kVolumeMax); }

}  // namespace

// The controls are declared here so that Controls and State can answer before the dialog is
// opened.
CSndPg::CSndPg(SND_PG_RECORD& record, ISndPgHost& host) : m_record(record), m_host(host)
{
    DeclareControls();
}

CSndPg::~CSndPg() = default;

void CSndPg::DeclareControls()
{
    for (int channel = 0; channel < SND_CH_COUNT; ++channel) {
        const ChannelControls& ids = kChannel[channel];
        // Rows start at 10, 42, 74 and 106; the last slider, 24 high, ends at 130, just above the
        // quick save check at 138.
        const int y = 10 + channel * 32;
        m_controls.Add(ids.check, PageCtlKind::Check, {10, y + 2, 80, 20}, kChannelCaption[channel]);
        m_controls.Add(ids.minLabel, PageCtlKind::Label, {92, y + 4, 32, 16}, "MIN");
        m_controls.Add(ids.slider, PageCtlKind::Slider, {126, y, 200, 24}, "");
        m_controls.Add(ids.maxLabel, PageCtlKind::Label, {330, y + 4, 32, 16}, "MAX");
        if (ids.test != 0) m_controls.Add(ids.test, PageCtlKind::Button, {364, y, 50, 24}, "テスト");
    }
    m_controls.Add(IDC_QSAVE_SE, PageCtlKind::Check, {10, 138, 400, 20}, "クイックセーブ時に効果音を再生する");
    m_controls.Add(IDC_CHARA_GROUP, PageCtlKind::Group, {6, 164, 408, 190}, "キャラごとの設定");
    m_controls.Add(IDC_CHARA_LIST, PageCtlKind::MultiList, {16, 184, 210, 100}, "");
    m_controls.Add(IDC_VOICE_ON, PageCtlKind::Radio, {236, 184, 80, 24}, "ON");
    m_controls.Add(IDC_VOICE_OFF, PageCtlKind::Radio, {320, 184, 80, 24}, "OFF");
    m_controls.Add(IDC_SELECT_ALL, PageCtlKind::Button, {236, 214, 164, 24}, "全て選択");
    m_controls.Add(IDC_CLICK_STOP_VOICE, PageCtlKind::Check, {16, 290, 390, 18}, "クリックしたら音声を止める");
    m_controls.Add(IDC_VOICE_CLOSE_WINDOW, PageCtlKind::Check, {16, 310, 390, 18},
                   "セリフの時にメッセージウィンドウを消す");
    m_controls.Add(IDC_SKIP_NO_VOICE, PageCtlKind::Check, {16, 330, 390, 18}, "スキップ中は音声を再生しない");
}

std::string CSndPg::Caption() const { return "サウンド設定"; }

std::vector<plat::PageCtlDef> CSndPg::Controls() const { return m_controls.Defs(); }

std::vector<plat::PageCtlState> CSndPg::State() const { return m_controls.States(); }

void CSndPg::OnInitDialog(plat::IPropPageHost& /*host*/)
{
    m_shown = true;
    m_voices.clear();
    // Lines are appended below, so entries left from an earlier opening would make list lines
    // point at the wrong characters.
    m_lineEntry.clear();

    // Test sounds only when sound is on at all; without one its button does nothing.
    if (ChannelUsed(SND_CH_ALL)) {
        if (ChannelUsed(SND_CH_SE)) m_seTest = m_host.CreateTestSound(kSeTestSound);
        if (ChannelUsed(SND_CH_VOICE)) m_voiceTest = m_host.CreateTestSound(kVoiceTestSound);
        m_controls.Enable(IDC_SE_TEST, m_seTest != nullptr);
        m_controls.Enable(IDC_VOICE_TEST, m_voiceTest != nullptr);
    }

    for (int channel = 0; channel < SND_CH_COUNT; ++channel) {
        // The check means audible, the opposite of the stored mute flag.
        m_controls.SetCheck(kChannel[channel].check, m_record.channel[channel].mute == 0);
    }
    // Only the master's state set here lasts: OnAllCheck, at the end of this method, decides the
    // other three again.
    m_controls.Enable(IDC_ALL_CHECK, ChannelUsed(SND_CH_ALL));
    m_controls.Enable(IDC_BGM_CHECK, false);
    m_controls.Enable(IDC_SE_CHECK, ChannelUsed(SND_CH_SE));
    m_controls.Enable(IDC_VOICE_CHECK, ChannelUsed(SND_CH_VOICE));

    const ISndPgTestSound* tests[SND_CH_COUNT] = {nullptr, nullptr, m_seTest.get(), m_voiceTest.get()};
    for (int channel = 0; channel < SND_CH_COUNT; ++channel) {
        const ChannelControls& ids = kChannel[channel];
        // A test button without a sound is passed as 0, so that the row's later Enable calls
        // cannot switch it on. Init leaves the row enabled until OnAllCheck applies the check
        // marks.
        m_items[channel].Init(m_record.channel[channel], &m_controls, ids.minLabel, ids.maxLabel, ids.slider,
                              tests[channel] != nullptr ? ids.test : 0);
    }

    // A working copy: ON and OFF change only this until OnOK.
    m_voices = m_record.voices;
    std::vector<std::string> lines;
    // Characters without a name get no line, so line and entry numbers can differ: names A, empty,
    // B give two lines and m_lineEntry {0, 2}.
    for (size_t entry = 0; entry < m_voices.size(); ++entry) {
        if (m_voices[entry].name.empty()) continue;
        m_lineEntry.push_back(entry);
        lines.push_back(LineText(m_voices[entry]));
    }
    if (plat::PageCtlState* list = m_controls.Find(IDC_CHARA_LIST)) {
        list->items = lines;
        list->selected.clear();
        if (!lines.empty()) list->selected.push_back(0);
    }

    m_controls.SetCheck(IDC_QSAVE_SE, m_record.playSeQsave != 0);
    m_controls.SetCheck(IDC_CLICK_STOP_VOICE, m_record.clickStopVoice != 0);
    m_controls.SetCheck(IDC_VOICE_CLOSE_WINDOW, m_record.voiceCloseMessageWindow != 0);
    m_controls.SetCheck(IDC_SKIP_NO_VOICE, m_record.skipPlayVoice != 0);
    // Both calls come last because they read what was filled in above: the selected line, the rows
    // and the check marks. OnAllCheck also sends every channel's mute state to the host, so
    // opening the page already does that.
    OnListSelect();
    OnAllCheck();
}

std::string CSndPg::LineText(const SND_PG_VOICE& voice) const
{
    return std::string(voice.voiceOff != 0 ? "OFF" : "ON") + "\t" + voice.name;
}

// Turning the master off disables the other channels' checks but keeps their marks, so turning it
// on again brings back each channel's own choice.
void CSndPg::OnAllCheck()
{
    const bool on = m_controls.IsChecked(IDC_ALL_CHECK);
    m_items[SND_CH_ALL].Enable(on);
    for (int channel = SND_CH_BGM; channel < SND_CH_COUNT; ++channel) {
        m_controls.Enable(kChannel[channel].check, ChannelUsed(SND_CH_ALL) && ChannelUsed(channel) && on);
    }
    m_host.SetMute(SND_CH_ALL, !on);
    for (int channel = SND_CH_BGM; channel < SND_CH_COUNT; ++channel) OnChannelCheck(channel);
}

void CSndPg::OnChannelCheck(int channel)
{
    // A channel sounds only if the master's check and its own are both set; with BGM checked and
    // the master not, the host is told to mute BGM.
    const bool on = m_controls.IsChecked(IDC_ALL_CHECK) && m_controls.IsChecked(kChannel[channel].check);
    m_items[channel].Enable(on);
    m_host.SetMute(channel, !on);
    if (channel == SND_CH_SE) m_controls.Enable(IDC_QSAVE_SE, on);
    if (channel == SND_CH_VOICE) {
        // The channel's item tests its own use flag, but these controls belong to no item, so the
        // flags are tested here.
        const bool voices = on && ChannelUsed(SND_CH_ALL) && ChannelUsed(SND_CH_VOICE);
        for (int id : kVoiceControls) m_controls.Enable(id, voices);
    }
}

// The ON and OFF radios are never set from the event: the selected characters are changed and
// OnListSelect derives the marks from them. The other checks are stored first, because the channel
// handlers read them from the table. A check that belongs to no channel, such as the quick save
// one, is just kept there until OnOK.
void CSndPg::OnCheck(int id, bool checked)
{
    if (!m_controls.Has(id)) return;
    if (id == IDC_VOICE_ON || id == IDC_VOICE_OFF) {
        if (checked) SetSelectedVoiceOff(id == IDC_VOICE_OFF ? 1 : 0);
        OnListSelect();
        return;
    }
    m_controls.SetCheck(id, checked);
    if (id == IDC_ALL_CHECK) {
        OnAllCheck();
        return;
    }
    for (int channel = SND_CH_BGM; channel < SND_CH_COUNT; ++channel) {
        if (id == kChannel[channel].check) OnChannelCheck(channel);
    }
}

void CSndPg::OnSlider(int id, int pos)
{
    int moved = -1;
    for (int channel = 0; channel < SND_CH_COUNT; ++channel) {
        if (id == kChannel[channel].slider) moved = channel;
    }
    if (moved < 0) return;
    m_controls.SetPos(id, pos);
    if (moved != SND_CH_ALL) {
        m_host.SetVolume(moved, m_controls.GetPos(id));
        return;
    }
    // The other channels play at master x volume / 499, worked out when they are set: set them
    // again after the master.
    const int all = m_controls.GetPos(IDC_ALL_SLIDER);
    m_host.SetVolume(SND_CH_ALL, all);
    for (int channel = SND_CH_BGM; channel < SND_CH_COUNT; ++channel) {
        m_host.SetVolume(channel, m_controls.GetPos(kChannel[channel].slider));
    }
    // The movie volume follows the master slider alone.
    m_host.SetMovieVolume(std::min(all, kVolumeMax));
}

void CSndPg::OnButton(int id)
{
    switch (id) {
    case IDC_SE_TEST: PlayTest(SND_CH_SE); break;
    case IDC_VOICE_TEST: PlayTest(SND_CH_VOICE); break;
    case IDC_VOICE_ON:
    case IDC_VOICE_OFF:
        SetSelectedVoiceOff(id == IDC_VOICE_OFF ? 1 : 0);
        OnListSelect();
        break;
    case IDC_SELECT_ALL:
        if (plat::PageCtlState* list = m_controls.Find(IDC_CHARA_LIST)) {
            // With more than one line selected, OnListSelect then clears both radios.
            list->selected.clear();
            for (size_t line = 0; line < list->items.size(); ++line) list->selected.push_back(static_cast<int>(line));
        }
        OnListSelect();
        break;
    default: break;
    }
}

void CSndPg::PlayTest(int channel)
{
    ISndPgTestSound* sound = channel == SND_CH_SE ? m_seTest.get() : m_voiceTest.get();
    if (sound == nullptr) return;
    const int all = m_controls.GetPos(IDC_ALL_SLIDER);
    const int own = m_controls.GetPos(kChannel[channel].slider);
    // Multiplied before dividing, since all / kVolumeMax alone would be 0 for anything below full.
    // Master 250 and own 400 give 100000 / 499 = 200; a full master leaves the channel's own
    // volume unchanged.
    sound->PlayOnce(std::min(all * own / kVolumeMax, kVolumeMax));
}

void CSndPg::OnSelect(int id, const std::vector<int>& selected)
{
    if (id != IDC_CHARA_LIST) return;
    plat::PageCtlState* list = m_controls.Find(IDC_CHARA_LIST);
    if (list == nullptr) return;
    // Only lines the list has, each once, in order.
    std::vector<int> lines;
    // Selected lines index the items and m_lineEntry without another check, so a line outside the
    // list must not get through. With four lines, {3, 1, 3, 9} becomes {1, 3}.
    for (int line : selected) {
        if (line >= 0 && static_cast<size_t>(line) < list->items.size()) lines.push_back(line);
    }
    // Sorted first because unique removes only neighbouring duplicates. A line listed twice would
    // count as two and keep OnListSelect from showing its state.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    list->selected = lines;
    OnListSelect();
}

void CSndPg::OnListSelect()
{
    const plat::PageCtlState* list = m_controls.Find(IDC_CHARA_LIST);
    bool on = false, off = false;
    // The radios show a state only for exactly one selected line; with none or several both are
    // cleared, even if all the selected characters agree.
    if (list != nullptr && list->selected.size() == 1) {
        const bool voiceOff = m_voices[m_lineEntry[static_cast<size_t>(list->selected[0])]].voiceOff != 0;
        on = !voiceOff;
        off = voiceOff;
    }
    m_controls.SetCheck(IDC_VOICE_ON, on);
    m_controls.SetCheck(IDC_VOICE_OFF, off);
}

// Changes every selected character and rewrites its line so that the list shows the new state. The
// caller runs OnListSelect afterwards to bring the radios into line.
void CSndPg::SetSelectedVoiceOff(uint8_t off)
{
    plat::PageCtlState* list = m_controls.Find(IDC_CHARA_LIST);
    if (list == nullptr) return;
    for (int line : list->selected) {
        SND_PG_VOICE& voice = m_voices[m_lineEntry[static_cast<size_t>(line)]];
        voice.voiceOff = off;
        list->items[static_cast<size_t>(line)] = LineText(voice);
    }
}

void CSndPg::OnOK()
{
    // Before OnInitDialog the table does not yet hold the record's values, and copying it back
    // would overwrite the settings.
    if (!m_shown) return;
    for (int channel = 0; channel < SND_CH_COUNT; ++channel) {
        m_record.channel[channel].mute = m_controls.IsChecked(kChannel[channel].check) ? 0 : 1;
        m_record.channel[channel].volume = m_controls.GetPos(kChannel[channel].slider);
    }
    // By entry: characters may share a name, and each keeps its own switch.
    for (size_t entry = 0; entry < m_voices.size() && entry < m_record.voices.size(); ++entry) {
        m_record.voices[entry].voiceOff = m_voices[entry].voiceOff != 0 ? 1 : 0;
    }
    m_record.playSeQsave = m_controls.IsChecked(IDC_QSAVE_SE) ? 1 : 0;
    m_record.clickStopVoice = m_controls.IsChecked(IDC_CLICK_STOP_VOICE) ? 1 : 0;
    m_record.voiceCloseMessageWindow = m_controls.IsChecked(IDC_VOICE_CLOSE_WINDOW) ? 1 : 0;
    m_record.skipPlayVoice = m_controls.IsChecked(IDC_SKIP_NO_VOICE) ? 1 : 0;
}

// Undoes what was heard while the page was open by sending the record's volumes and mute flags to
// the host; the record needs no restoring, as only OnOK writes to it.
void CSndPg::OnCancel()
{
    if (!m_shown) return;
    // The master first: the other channels' loudness is worked out from it when they are set.
    for (int channel = 0; channel < SND_CH_COUNT; ++channel) {
        m_host.SetVolume(channel, ClampVolume(m_record.channel[channel].volume));
    }
    for (int channel = 0; channel < SND_CH_COUNT; ++channel) {
        m_host.SetMute(channel, m_record.channel[channel].mute != 0);
    }
}

// Frees the test sounds with the dialog; PlayTest does nothing without them, and the next
// OnInitDialog asks the host for new ones.
void CSndPg::OnDestroy()
{
    m_seTest.reset();
    m_voiceTest.reset();
}

}  // namespace kuv
