// The commands that load and place pictures, compose the scene with a cross-fade, run screen
// effects and open or close the message window. The slots do the composing (CSptGraphics); the
// application presents.
#include <algorithm>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "engine/ErrLog.h"
#include "engine/data/FileCtrl.h"
#include "engine/script/SptCmd.h"
#include "engine/script/SptHost.h"
#include "foundation/GrayScaleFile.h"

namespace kuv {

namespace {

// What a slot list does with a negative number.
enum class NegativeSlot { AsZero, LeftOut, Unchanged };

// Numbers up to the end of the line.
std::vector<int> ReadSlotList(CSptDec& decoder, NegativeSlot negative)
{
    std::vector<int> slots;
    int slot = 0;
    while (decoder.GetNum(slot)) {
        if (slot < 0) {
            if (negative == NegativeSlot::LeftOut) continue;
            if (negative == NegativeSlot::AsZero) slot = 0;
        }
        slots.push_back(slot);
    }
    return slots;
}

const int* SlotData(const std::vector<int>& slots)
{
    return slots.empty() ? nullptr : slots.data();
}

int SlotCount(const std::vector<int>& slots)
{
    return static_cast<int>(slots.size());
}

// Red, green and blue as the colour word of a fade: each number's low byte, red lowest.
int32_t ColourWord(int red, int green, int blue)
{
    return static_cast<int32_t>((static_cast<uint32_t>(red) & 0xFF) | (static_cast<uint32_t>(green) & 0xFF) << 8 |
                                (static_cast<uint32_t>(blue) & 0xFF) << 16);
}

// Larger than any rule image the reader accepts (64 Mi pixels with row padding and headers), so
// a damaged length cannot ask for an absurd buffer.
constexpr uint32_t kMaxRuleFileBytes = 320u * 1024 * 1024;

// The rule image of a grey-scale effect, read whole through the game-data files; found under
// "grp1\" when not under its own name. Empty when it cannot be had (the effect then decides).
org::CGrayScaleFile LoadRule(const char* name)
{
    IFile* file = CFileCtrl::Open(name, CFileCtrl::kOpenRead, true, CFileCtrl::kFilterNone);
    if (file == nullptr) {
        const std::string inGrp1 = std::string("grp1\\") + name;
        file = CFileCtrl::Open(inGrp1.c_str(), CFileCtrl::kOpenRead, true, CFileCtrl::kFilterNone);
    }
    if (file == nullptr) {
        WriteErrLog("CSptCmd::LoadRule(){ CFileCtrl::Open( %s ) == NULL }\n", name);
        return org::CGrayScaleFile();
    }
    std::vector<uint8_t> bytes;
    const uint32_t length = file->GetLength();
    if (length <= kMaxRuleFileBytes) {
        try {
            bytes.resize(length);
        } catch (const std::bad_alloc&) {
            bytes.clear();
        }
    }
    const uint32_t got = bytes.empty() ? 0 : file->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CFileCtrl::Close(file);
    bytes.resize(std::min<size_t>(got, bytes.size()));
    return org::CGrayScaleFile(bytes.data(), bytes.size());
}

EFFECT_RULE RuleOf(const org::CGrayScaleFile& rule)
{
    return EFFECT_RULE{rule.GetPixels(), rule.GetWidth(), rule.GetHeight()};
}

}  // namespace

// ---- loading and placing -----------------------------------------------------------------------

bool CSptCmd::CMD_BG()
{
    org::CString file;
    int value = 0;
    if (!GetString(file)) return false;
    GetNum(value);   // optional
    return m_graphics.LoadGraphicEv(0, 0, 0, org::ToStdString(file).c_str(), value);
}

bool CSptCmd::CMD_BG2()
{
    org::CString file;
    int value = 0;
    if (!GetString(file)) return false;
    GetNum(value);
    return m_graphics.LoadGraphic(0, 0, 0, org::ToStdString(file).c_str(), value, 0);
}

bool CSptCmd::CMD_GrpLoad()
{
    int slot = 0;
    int x = 0;
    int y = 0;
    org::CString file;
    int value = 0;
    if (!GetNum(slot) || !GetNum(x) || !GetNum(y) || !GetString(file)) return false;
    GetNum(value);
    return m_graphics.LoadGraphicEv(slot, x, y, org::ToStdString(file).c_str(), value);
}

bool CSptCmd::CMD_SetGrpPos()
{
    int slot = 0;
    int x = 0;
    int y = 0;
    if (!GetNum(slot) || !GetNum(x) || !GetNum(y)) return false;
    return m_graphics.SetGrpPos(slot, x, y);
}

bool CSptCmd::CMD_SetRate()
{
    int slot = 0;
    int rate = 0;
    if (!GetNum(slot) || !GetNum(rate)) return false;
    // An empty slot is no error for the script.
    m_graphics.SetRate(slot, static_cast<uint8_t>(std::clamp(rate, 0, 255)));
    return true;
}

bool CSptCmd::CMD_GR()
{
    int slot = 0;
    if (!GetNum(slot)) return false;
    m_graphics.ReleaseGraphic(slot);
    return true;
}

// ---- composition with a cross-fade -------------------------------------------------------------

namespace {

// GrpDraw and GrpRevDraw: a time, then the slots to show; the reversed form inverts the colours.
bool ComposeCommand(CSptCmd& cmd, CSptGraphics& graphics, bool reversed)
{
    int time = 0;
    if (!cmd.GetNum(time)) {
        WriteErrLog("CMD_GrpDraw(){ CSptDec::GetNum( iTime ) == false }\n");
        return false;
    }
    const std::vector<int> slots = ReadSlotList(cmd, NegativeSlot::AsZero);
    const bool shown = reversed ? graphics.CMD_GrpRevDraw(time, SlotData(slots), SlotCount(slots))
                                : graphics.GrpDraw(time, SlotData(slots), SlotCount(slots));
    if (!shown) {
        WriteErrLog(reversed ? "CMD_GrpDraw(){ g_Kuv.GetSptCtrl()->CMD_GrpRevDraw( iTime, pNum, nCnt ) == false }\n"
                             : "CMD_GrpDraw(){ g_Kuv.GetSptCtrl()->GrpDraw( iTime, pNum, nCnt ) == false }\n");
    }
    return shown;
}

}  // namespace

bool CSptCmd::CMD_GrpDraw()
{
    return ComposeCommand(*this, m_graphics, false);
}

bool CSptCmd::CMD_GrpRevDraw()
{
    return ComposeCommand(*this, m_graphics, true);
}

// ---- effects on the composed scene -------------------------------------------------------------

bool CSptCmd::CMD_Braind()
{
    int time = 0;
    int delay = 0;
    int size = 0;
    int direction = 0;
    if (!GetNum(time) || !GetNum(delay) || !GetNum(size) || !GetNum(direction)) return false;
    const std::vector<int> slots = ReadSlotList(*this, NegativeSlot::AsZero);
    EFFECT_RECORD record;
    SetEffectWord(record, EFFECT_BRAIND, 0, time);
    SetEffectWord(record, EFFECT_BRAIND, 3, size);
    SetEffectWord(record, EFFECT_BRAIND, 4, delay);
    SetEffectWord(record, EFFECT_BRAIND, 5, direction);
    if (!m_graphics.DrawEffect(EFFECT_BRAIND, record, SlotData(slots), SlotCount(slots))) {
        WriteErrLog("CSptCmd::CMD_Braind(){ g_Kuv.GetSptCtrl()->DrawEffect( CKuvApp::EFFECT_BRAIND, &param ) }\n");
        return false;
    }
    return true;
}

bool CSptCmd::CMD_FadeOut()
{
    int time = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    if (!GetNum(time) || !GetNum(red) || !GetNum(green) || !GetNum(blue)) return false;
    EFFECT_RECORD record;
    SetEffectWord(record, EFFECT_FADEOUT, 0, time);
    SetEffectWord(record, EFFECT_FADEOUT, 2, ColourWord(red, green, blue));
    // No slot is listed: every slot is hidden and the scene fades to the colour.
    return m_graphics.DrawEffect(EFFECT_FADEOUT, record, nullptr, 0);
}

bool CSptCmd::CMD_FadeIn()
{
    int time = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    if (!GetNum(time) || !GetNum(red) || !GetNum(green) || !GetNum(blue)) return false;
    const std::vector<int> slots = ReadSlotList(*this, NegativeSlot::AsZero);
    EFFECT_RECORD record;
    SetEffectWord(record, EFFECT_FADEIN, 0, time);
    SetEffectWord(record, EFFECT_FADEIN, 2, ColourWord(red, green, blue));
    if (!m_graphics.DrawEffect(EFFECT_FADEIN, record, SlotData(slots), SlotCount(slots))) {
        WriteErrLog("CSptCmd::CMD_FadeIn(){ pSpt->DrawEffect( CKuvApp::EFFECT_FADEIN, &param, pNum, nCnt ) == false }\n");
        return false;
    }
    return true;
}

namespace {

struct EffectWord {
    int place;
    int value;
};

// What the three rule effects share once their numbers are read: without slot numbers the
// command does nothing (the rule file is not even opened); negative slot numbers are handed on
// and select no slot.
bool RunRuleEffect(CSptCmd& cmd, CSptGraphics& graphics, int effect, const org::CString& file, int rulePlace,
                   std::initializer_list<EffectWord> words, const char* failure)
{
    const std::vector<int> slots = ReadSlotList(cmd, NegativeSlot::Unchanged);
    if (slots.empty()) return true;
    const org::CGrayScaleFile rule = LoadRule(org::ToStdString(file).c_str());
    EFFECT_RECORD record;
    SetEffectRule(record, effect, rulePlace, RuleOf(rule));
    for (const EffectWord& word : words) SetEffectWord(record, effect, word.place, word.value);
    if (!graphics.DrawEffect(effect, record, SlotData(slots), SlotCount(slots))) {
        WriteErrLog("%s", failure);
        return false;
    }
    return true;
}

// GrayScaleWipe and GrayScaleFade: time, rule file, reverse flag, slots.
bool RuleCommand(CSptCmd& cmd, CSptGraphics& graphics, int effect, const char* failure)
{
    int time = 0;
    org::CString file;
    int reverse = 0;
    if (!cmd.GetNum(time) || !cmd.GetString(file) || !cmd.GetNum(reverse)) return false;
    // The fade keeps its flag in a byte: held to 0-255 so that a large value stays "reversed".
    if (effect == EFFECT_GRAYSCALEFADE) reverse = std::clamp(reverse, 0, 255);
    return RunRuleEffect(cmd, graphics, effect, file, 3, {{0, time}, {4, reverse}}, failure);
}

}  // namespace

bool CSptCmd::CMD_GrayScaleWipe()
{
    return RuleCommand(*this, m_graphics, EFFECT_GRAYSCALEWIPE,
                       "CSptCmd::CMD_GrayScaleWipe(){ DrawEffect( CKuvApp::EFFECT_GRAYSCALEWIPE ) == false }\n");
}

bool CSptCmd::CMD_GrayScaleFade()
{
    return RuleCommand(*this, m_graphics, EFFECT_GRAYSCALEFADE,
                       "CSptCmd::CMD_GrayScaleFade(){ DrawEffect( CKuvApp::EFFECT_GRAYSCALEFADE ) == false }\n");
}

// GrayScaleDelayFade: rule file, reverse flag, time per grey level, fade time, slots.
bool CSptCmd::CMD_GrayScaleDelayFade()
{
    org::CString file;
    int reverse = 0;
    int timePerLevel = 0;
    int fadeTime = 0;
    if (!GetString(file) || !GetNum(reverse) || !GetNum(timePerLevel) || !GetNum(fadeTime)) return false;
    return RunRuleEffect(*this, m_graphics, EFFECT_GRAYSCALEDELAYFADE, file, 2,
                         {{3, reverse}, {4, timePerLevel}, {5, fadeTime}},
                         "CSptCmd::CMD_GrayScaleDelayFade(){ DrawEffect( CKuvApp::EFFECT_GRAYSCALEDELAYFADE ) == false }\n");
}

// ---- effects on the screen as it is --------------------------------------------------------------

bool CSptCmd::CMD_Vibration()
{
    int time = 0;
    int count = 0;
    int x1 = 0;
    int x2 = 0;
    int y1 = 0;
    int y2 = 0;
    if (!GetNum(time) || !GetNum(count) || !GetNum(x1) || !GetNum(x2) || !GetNum(y1) || !GetNum(y2) ||
        m_appHost == nullptr) {
        return false;
    }
    // Listed slots are shown at once, so the shake moves the new scene.
    const std::vector<int> slots = ReadSlotList(*this, NegativeSlot::LeftOut);
    if (!slots.empty()) m_graphics.GrpDraw(0, SlotData(slots), SlotCount(slots));
    EFFECT_RECORD record;
    SetEffectWord(record, EFFECT_VIBRATION, 0, time);
    SetEffectWord(record, EFFECT_VIBRATION, 2, count);
    SetEffectWord(record, EFFECT_VIBRATION, 3, x1);
    SetEffectWord(record, EFFECT_VIBRATION, 4, x2);
    SetEffectWord(record, EFFECT_VIBRATION, 5, y1);
    SetEffectWord(record, EFFECT_VIBRATION, 6, y2);
    if (!m_appHost->DrawEffect(EFFECT_VIBRATION, record)) {
        WriteErrLog("CSptCmd::CMD_Vibration(){ g_Kuv.DrawEffect( CKuvApp::EFFECT_VIBRATION, &param ) }\n");
        return false;
    }
    return true;
}

bool CSptCmd::CMD_MosaicIn()
{
    int time = 0;
    if (!GetNum(time) || m_appHost == nullptr) return false;
    EFFECT_RECORD record;
    SetEffectWord(record, EFFECT_MOSAICIN, 0, time);
    return m_appHost->DrawEffect(EFFECT_MOSAICIN, record);
}

bool CSptCmd::CMD_MosaicOut()
{
    int time = 0;
    if (!GetNum(time) || m_appHost == nullptr) return false;
    EFFECT_RECORD record;
    SetEffectWord(record, EFFECT_MOSAICOUT, 0, time);
    return m_appHost->DrawEffect(EFFECT_MOSAICOUT, record);
}

bool CSptCmd::CMD_Scroll()
{
    int slot = 0;
    int time = 0;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    if (!GetNum(slot) || !GetNum(time) || !GetNum(x1) || !GetNum(y1) || !GetNum(x2) || !GetNum(y2) ||
        m_appHost == nullptr) {
        return false;
    }
    // The application only moves a copy; the slot takes its new place afterwards.
    if (!m_appHost->ScrollGraphic(slot, time, x1, y1, x2, y2)) return false;
    if (!m_graphics.SetGrpPos(slot, x2, y2)) return false;
    return m_graphics.Overlap(0);
}

// ---- message window ----------------------------------------------------------------------------

bool CSptCmd::CMD_SetMesWnd()
{
    int x = 0;
    int y = 0;
    org::CString windowImage;
    org::CString buttonImage;
    if (!GetNum(x) || !GetNum(y) || !GetString(windowImage) || !GetString(buttonImage) || m_appHost == nullptr) {
        return false;
    }
    const std::string window = org::ToStdString(windowImage);
    const std::string button = org::ToStdString(buttonImage);
    return m_appHost->SetMesWnd(x, y, window.c_str(), button.c_str());
}

bool CSptCmd::CMD_WO()
{
    if (m_appHost == nullptr || !m_appHost->OpenMesWnd()) {
        WriteErrLog("CSptCmd::CMD_WO(){ g_Kuv.OpenMesWnd() == false }\n");
        return false;
    }
    return true;
}

bool CSptCmd::CMD_WC()
{
    if (m_appHost != nullptr) m_appHost->CloseMesWnd();
    return true;
}

// ---- others ------------------------------------------------------------------------------------

bool CSptCmd::CMD_Cutin()
{
    int kind = 0;
    int x = 0;
    int y = 0;
    org::CString file;
    if (!GetNum(kind) || !GetNum(x) || !GetNum(y) || !GetString(file)) return false;
    return m_graphics.Cutin(kind, x, y, org::ToStdString(file).c_str());
}

bool CSptCmd::CMD_EnableZoom()
{
    int value = 0;
    if (!GetNum(value) || m_appHost == nullptr) return false;
    m_zoomEnable = value;
    return m_appHost->EndStretchMode(0, static_cast<uint32_t>(value));
}

}  // namespace kuv
