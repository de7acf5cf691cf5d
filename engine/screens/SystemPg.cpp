/*
 * Moves the system settings between the configuration, a record block and the page's controls.
 * SystemBlockOf copies the block out of a KUV_CONFIG and StoreSystemBlock copies it back. In
 * between, OnInitDialog fills the controls from the record, OnSlider and OnCheck change the
 * controls alone, and OnOK writes them to the record. Until OnOK runs the record stays as it was,
 * so closing the page without it discards the edits.
 */
#include "engine/screens/SystemPg.h"

#include <algorithm>
#include <iterator>

namespace kuv {

namespace {

using plat::PageCtlKind;

// The slider runs against the stored value: positions 0 to 254 stand for effectSpeed 255 down to
// 1, with the fast end on the right.
constexpr int kSpeedMax = 254;
constexpr int kSpeedPage = 31;

// A radio's place in its array is the number kept in the record, so reordering or removing an
// entry would change what stored settings mean.
constexpr int kSkipRadios[] = {CSystemPg::IDC_SKIP_ALL, CSystemPg::IDC_SKIP_READ};
constexpr int kQualityRadios[] = {CSystemPg::IDC_QUALITY_LOW, CSystemPg::IDC_QUALITY_NORMAL,
                                  CSystemPg::IDC_QUALITY_HIGH};
constexpr int kMethodRadios[] = {CSystemPg::IDC_METHOD_0, CSystemPg::IDC_METHOD_1};

// The check boxes that stand for one flag of the record each.
struct FlagCheck {
    int id;
    // The member pointer lets one loop in OnInitDialog and one in OnOK serve all these boxes. A
    // new flag needs a row here, a control in DeclareControls and a line in both block copies.
    uint8_t SYSTEM_PG_RECORD::*flag;
};
constexpr FlagCheck kFlagChecks[] = {
    {CSystemPg::IDC_NO_EFFECT, &SYSTEM_PG_RECORD::noUseEffect},
    {CSystemPg::IDC_DLG_END, &SYSTEM_PG_RECORD::dlgEnd},
    {CSystemPg::IDC_DLG_TITLE, &SYSTEM_PG_RECORD::dlgReturnTitle},
    {CSystemPg::IDC_DLG_SAVE, &SYSTEM_PG_RECORD::dlgSave},
    {CSystemPg::IDC_DLG_LOAD, &SYSTEM_PG_RECORD::dlgLoad},
    {CSystemPg::IDC_DLG_QSAVE, &SYSTEM_PG_RECORD::dlgQuickSave},
    {CSystemPg::IDC_DLG_QLOAD, &SYSTEM_PG_RECORD::dlgQuickLoad},
    {CSystemPg::IDC_NO_MOVIE, &SYSTEM_PG_RECORD::movieNoPlay},
    {CSystemPg::IDC_INACTIVE_GAME, &SYSTEM_PG_RECORD::nonactivePlayGame},
    {CSystemPg::IDC_INACTIVE_SOUND, &SYSTEM_PG_RECORD::nonactivePlaySound},
};

// Checks the radio of a stored index, held inside the group so a bad value still shows a choice.
template <size_t N>
void CheckIndex(CPageCtlTable& controls, const int (&group)[N], int32_t index)
{
    // In a group of three, a stored 7 shows the last radio and -1 the first. The record keeps the
    // bad value until OnOK writes the shown index over it.
    const int32_t shown = std::clamp<int32_t>(index, 0, static_cast<int32_t>(N) - 1);
    for (size_t i = 0; i < N; ++i) controls.SetCheck(group[i], static_cast<int32_t>(i) == shown);
}

// The index of the checked radio; index unchanged when none is.
template <size_t N>
void ReadIndex(const CPageCtlTable& controls, const int (&group)[N], int32_t& index)
{
    // The first checked radio decides; CheckIndex and OnCheck leave at most one checked in a
    // group.
    for (size_t i = 0; i < N; ++i) {
        if (controls.IsChecked(group[i])) {
            index = static_cast<int32_t>(i);
            return;
        }
    }
}

}  // namespace

// The copy is written out field by field, so a new field of the block needs a line both here and
// in StoreSystemBlock, or its setting is lost on the way.
SYSTEM_PG_RECORD SystemBlockOf(const KUV_CONFIG& config)
{
    SYSTEM_PG_RECORD block;
    block.effectSpeed = config.effectSpeed;
    block.noUseEffect = config.noUseEffect;
    block.effectScaling = config.effectScaling;
    block.skipMode = config.skipMode;
    block.dlgEnd = config.dlgEnd;
    block.dlgReturnTitle = config.dlgReturnTitle;
    block.dlgSave = config.dlgSave;
    block.dlgLoad = config.dlgLoad;
    block.dlgQuickSave = config.dlgQuickSave;
    block.dlgQuickLoad = config.dlgQuickLoad;
    block.movieQuality = config.movieQuality;
    block.movieProc = config.movieProc;
    block.movieNoPlay = config.movieNoPlay;
    block.nonactivePlayGame = config.nonactivePlayGame;
    block.nonactivePlaySound = config.nonactivePlaySound;
    // No control of this page edits the four window fields from here on; they travel with the
    // block so that storing it writes back the values it was given.
    block.fullscreen = config.fullscreen;
    block.windowX = config.windowX;
    block.windowY = config.windowY;
    block.setWindowPos = config.setWindowPos;
    return block;
}

// Writes just the block's fields, so the rest of the configuration keeps what it holds.
void StoreSystemBlock(const SYSTEM_PG_RECORD& block, KUV_CONFIG& config)
{
    config.effectSpeed = block.effectSpeed;
    config.noUseEffect = block.noUseEffect;
    config.effectScaling = block.effectScaling;
    config.skipMode = block.skipMode;
    config.dlgEnd = block.dlgEnd;
    config.dlgReturnTitle = block.dlgReturnTitle;
    config.dlgSave = block.dlgSave;
    config.dlgLoad = block.dlgLoad;
    config.dlgQuickSave = block.dlgQuickSave;
    config.dlgQuickLoad = block.dlgQuickLoad;
    config.movieQuality = block.movieQuality;
    config.movieProc = block.movieProc;
    config.movieNoPlay = block.movieNoPlay;
    config.nonactivePlayGame = block.nonactivePlayGame;
    config.nonactivePlaySound = block.nonactivePlaySound;
    config.fullscreen = block.fullscreen;
    config.windowX = block.windowX;
    config.windowY = block.windowY;
    config.setWindowPos = block.setWindowPos;
}

CSystemPg::CSystemPg(SYSTEM_PG_RECORD& record, bool videoEnabled) : m_record(record), m_videoEnabled(videoEnabled)
{
    // Declaring the controls here lets Controls and State answer before the page is shown; the
    // record's values come in with OnInitDialog.
    DeclareControls();
}

void CSystemPg::DeclareControls()
{
    m_controls.Add(IDC_SPEED_LABEL, PageCtlKind::Label, {10, 8, 120, 18}, "表示速度");
    m_controls.Add(IDC_SPEED_NORMAL, PageCtlKind::Label, {10, 32, 40, 18}, "標準");
    m_controls.Add(IDC_SPEED_SLIDER, PageCtlKind::Slider, {52, 28, 300, 24}, "");
    m_controls.Add(IDC_SPEED_FAST, PageCtlKind::Label, {358, 32, 50, 18}, "高速");
    m_controls.Add(IDC_NO_EFFECT, PageCtlKind::Check, {10, 56, 300, 20}, "エフェクトを掛けない");

    m_controls.Add(IDC_SKIP_GROUP, PageCtlKind::Group, {6, 80, 408, 46}, "スキップ");
    m_controls.Add(IDC_SKIP_ALL, PageCtlKind::Radio, {14, 98, 190, 20}, "全てスキップする");
    m_controls.Add(IDC_SKIP_READ, PageCtlKind::Radio, {214, 98, 190, 20}, "既読のみスキップする");

    m_controls.Add(IDC_DLG_GROUP, PageCtlKind::Group, {6, 130, 408, 68}, "確認");
    m_controls.Add(IDC_DLG_END, PageCtlKind::Check, {14, 148, 125, 20}, "終了時");
    m_controls.Add(IDC_DLG_TITLE, PageCtlKind::Check, {144, 148, 130, 20}, "タイトルに戻る時");
    m_controls.Add(IDC_DLG_SAVE, PageCtlKind::Check, {279, 148, 125, 20}, "セーブ時");
    m_controls.Add(IDC_DLG_LOAD, PageCtlKind::Check, {14, 172, 125, 20}, "ロード時");
    m_controls.Add(IDC_DLG_QSAVE, PageCtlKind::Check, {144, 172, 130, 20}, "クイックセーブ時");
    m_controls.Add(IDC_DLG_QLOAD, PageCtlKind::Check, {279, 172, 125, 20}, "クイックロード時");

    m_controls.Add(IDC_MOVIE_GROUP, PageCtlKind::Group, {6, 202, 408, 96}, "ムービー再生");
    m_controls.Add(IDC_QUALITY_LABEL, PageCtlKind::Label, {14, 222, 64, 18}, "画質");
    m_controls.Add(IDC_QUALITY_LOW, PageCtlKind::Radio, {80, 220, 100, 20}, "低画質");
    // Shares its rectangle with the low-quality radio, which works because that one is hidden
    // below.
    m_controls.Add(IDC_QUALITY_NORMAL, PageCtlKind::Radio, {80, 220, 100, 20}, "標準画質");
    m_controls.Add(IDC_QUALITY_HIGH, PageCtlKind::Radio, {190, 220, 100, 20}, "高画質");
    m_controls.Add(IDC_METHOD_LABEL, PageCtlKind::Label, {14, 246, 64, 18}, "再生方法");
    m_controls.Add(IDC_METHOD_0, PageCtlKind::Radio, {80, 244, 100, 20}, "MCI");
    m_controls.Add(IDC_METHOD_1, PageCtlKind::Radio, {190, 244, 120, 20}, "DirectShow");
    m_controls.Add(IDC_NO_MOVIE, PageCtlKind::Check, {14, 270, 300, 20}, "ムービーは再生しない");

    m_controls.Add(IDC_INACTIVE_GAME, PageCtlKind::Check, {10, 306, 400, 20}, "非アクティブ時でもゲームを進行する");
    m_controls.Add(IDC_INACTIVE_SOUND, PageCtlKind::Check, {10, 330, 400, 20}, "非アクティブ時でもサウンドを再生する");

    // The low quality is no longer offered; the radio stays so the indices keep their meaning.
    m_controls.Show(IDC_QUALITY_LOW, false);
    m_controls.Enable(IDC_QUALITY_LOW, false);
}

std::string CSystemPg::Caption() const { return "システム"; }

std::vector<plat::PageCtlDef> CSystemPg::Controls() const { return m_controls.Defs(); }

std::vector<plat::PageCtlState> CSystemPg::State() const { return m_controls.States(); }

void CSystemPg::OnInitDialog(plat::IPropPageHost& /*host*/)
{
    m_shown = true;
    m_controls.SetRange(IDC_SPEED_SLIDER, 0, kSpeedMax, kSpeedPage);
    // A stored 55 puts the slider at 200, and OnOK turns 200 back into 55.
    m_controls.SetPos(IDC_SPEED_SLIDER, 255 - m_record.effectSpeed);
    for (const FlagCheck& check : kFlagChecks) m_controls.SetCheck(check.id, m_record.*check.flag != 0);
    CheckIndex(m_controls, kSkipRadios, m_record.skipMode);
    CheckIndex(m_controls, kQualityRadios, m_record.movieQuality);
    CheckIndex(m_controls, kMethodRadios, m_record.movieProc);
    if (!m_videoEnabled) {
        m_controls.Enable(IDC_MOVIE_GROUP, false);
        m_controls.Enable(IDC_NO_MOVIE, false);
    }
    // Both handlers read the check boxes, so they must run after the checks have been set from the
    // record.
    OnNoEffect();
    OnNoMovie();
}

// Enables or greys the speed controls without touching the position, so the chosen speed survives
// and OnOK stores it even while the slider is grey.
void CSystemPg::OnNoEffect()
{
    const bool on = !m_controls.IsChecked(IDC_NO_EFFECT);
    for (int id : {IDC_SPEED_SLIDER, IDC_SPEED_LABEL, IDC_SPEED_NORMAL, IDC_SPEED_FAST}) m_controls.Enable(id, on);
}

// Changes which controls can be used, not which radio is checked, so the quality and method
// choices outlast a spell with movies switched off.
void CSystemPg::OnNoMovie()
{
    const bool on = !m_controls.IsChecked(IDC_NO_MOVIE);
    for (int id : {IDC_QUALITY_LABEL, IDC_METHOD_LABEL, IDC_QUALITY_NORMAL, IDC_QUALITY_HIGH, IDC_METHOD_1}) {
        m_controls.Enable(id, on);
    }
    // The hidden low-quality radio never comes back, and the first method needs movie playback.
    m_controls.Enable(IDC_QUALITY_LOW, false);
    m_controls.Enable(IDC_METHOD_0, on && m_videoEnabled);
}

void CSystemPg::OnSlider(int id, int pos)
{
    if (id == IDC_SPEED_SLIDER) m_controls.SetPos(id, pos);
}

void CSystemPg::OnCheck(int id, bool checked)
{
    // An id the table does not hold is ignored before any group or flag is looked at.
    if (!m_controls.Has(id)) return;
    // A radio checked clears the others of its group.
    auto exclusive = [&](const int* begin, const int* end) {
        if (std::find(begin, end, id) == end) return false;
        // The loop clears the clicked radio too, so its own check has to be set afterwards. A call
        // with checked false clears just that radio; if the group is then left empty, ReadIndex
        // keeps the record's old index.
        if (checked) {
            for (const int* other = begin; other != end; ++other) m_controls.SetCheck(*other, false);
        }
        m_controls.SetCheck(id, checked);
        return true;
    };
    // The chain stops at the first group that contains the id. Radios have no dependent controls,
    // so nothing is left to do for them.
    if (exclusive(std::begin(kSkipRadios), std::end(kSkipRadios)) ||
        exclusive(std::begin(kQualityRadios), std::end(kQualityRadios)) ||
        exclusive(std::begin(kMethodRadios), std::end(kMethodRadios))) {
        return;
    }
    m_controls.SetCheck(id, checked);
    // These handlers look the state up in the table, so the new check must already be stored
    // there.
    if (id == IDC_NO_EFFECT) OnNoEffect();
    if (id == IDC_NO_MOVIE) OnNoMovie();
}

void CSystemPg::OnOK()
{
    // A page that was never shown has controls without the record's values, and reading them back
    // would overwrite the settings.
    if (!m_shown) return;
    // Positions 0 to 254 give 255 down to 1, which fits the byte.
    m_record.effectSpeed = static_cast<uint8_t>(255 - m_controls.GetPos(IDC_SPEED_SLIDER));
    // Flags come back as exactly 1 or 0, whatever non-zero value was loaded. Disabled boxes are
    // read like the others.
    for (const FlagCheck& check : kFlagChecks) m_record.*check.flag = m_controls.IsChecked(check.id) ? 1 : 0;
    ReadIndex(m_controls, kSkipRadios, m_record.skipMode);
    ReadIndex(m_controls, kQualityRadios, m_record.movieQuality);
    ReadIndex(m_controls, kMethodRadios, m_record.movieProc);
}

}  // namespace kuv
