/*
 * Binds each command number to a name, a handler and a same-tick flag through one static table, in
 * which a row's position is the number. CMD_Proc runs the handler on this object, and the name and
 * flag lookups read the same row, so one number serves all three. Rows and kCommandCount must
 * change together: surplus rows do not compile, while missing ones would leave null names and
 * handlers at the end that still pass the range checks.
 */
#include "engine/script/SptCmd.h"

#include <chrono>

namespace kuv {

// The order is the command numbering scripts and tools rely on.
const CSptCmd::tag_CMD_INFO CSptCmd::kCommands[kCommandCount] = {
    {"BG", &CSptCmd::CMD_BG, 1},
    {"BG2", &CSptCmd::CMD_BG2, 1},
    {"GrpLoad", &CSptCmd::CMD_GrpLoad, 0},
    {"GrpDraw", &CSptCmd::CMD_GrpDraw, 0},
    {"GrpRevDraw", &CSptCmd::CMD_GrpRevDraw, 0},
    {"SetGrpPos", &CSptCmd::CMD_SetGrpPos, 1},
    {"SetRate", &CSptCmd::CMD_SetRate, 1},
    {"GR", &CSptCmd::CMD_GR, 1},
    {"Overlap", &CSptCmd::CMD_GrpDraw, 0},
    {"Braind", &CSptCmd::CMD_Braind, 0},
    {"Vibration", &CSptCmd::CMD_Vibration, 0},
    {"FadeOut", &CSptCmd::CMD_FadeOut, 0},
    {"FadeIn", &CSptCmd::CMD_FadeIn, 0},
    {"Scroll", &CSptCmd::CMD_Scroll, 0},
    {"GrayScaleWipe", &CSptCmd::CMD_GrayScaleWipe, 0},
    {"GrayScaleFade", &CSptCmd::CMD_GrayScaleFade, 0},
    {"GrayScaleDelayFade", &CSptCmd::CMD_GrayScaleDelayFade, 0},
    {"MosaicIn", &CSptCmd::CMD_MosaicIn, 0},
    {"MosaicOut", &CSptCmd::CMD_MosaicOut, 0},
    {"SetMesWnd", &CSptCmd::CMD_SetMesWnd, 0},
    {"WO", &CSptCmd::CMD_WO, 0},
    {"WC", &CSptCmd::CMD_WC, 0},
    {"BGM_P", &CSptCmd::CMD_BgmPlay, 0},
    {"BGM2_P", &CSptCmd::CMD_Bgm2Play, 0},
    {"SE_P", &CSptCmd::CMD_SePlay, 0},
    {"VOICE_P", &CSptCmd::CMD_VoicePlay, 0},
    {"BGM_S", &CSptCmd::CMD_BgmStop, 0},
    {"SE_S", &CSptCmd::CMD_SeStop, 0},
    {"VOICE_S", &CSptCmd::CMD_VoiceStop, 0},
    {"BGM_W", &CSptCmd::CMD_WaitBgm, 0},
    {"SE_W", &CSptCmd::CMD_WaitSe, 0},
    {"VOICE_W", &CSptCmd::CMD_WaitVoice, 0},
    {"PlayMovie", &CSptCmd::CMD_PlayMovie, 0},
    {"SptLoad", &CSptCmd::CMD_SptLoad, 1},
    {"Goto", &CSptCmd::CMD_Goto, 1},
    {"if", &CSptCmd::CMD_If, 1},
    {"rand", &CSptCmd::CMD_Rand, 1},
    {"switch", &CSptCmd::CMD_Switch, 1},
    {"SetSelGrp", &CSptCmd::CMD_SetSelGrp, 1},
    {"SetSelBtn", &CSptCmd::CMD_SetSelBtn, 1},
    {"EnableSelBtn", &CSptCmd::CMD_EnableSelBtn, 1},
    {"Select", &CSptCmd::CMD_Select, 0},
    {"SetInfo", &CSptCmd::CMD_SetInfo, 0},
    {"FontSize", &CSptCmd::CMD_FontSize, 1},
    {"Title", &CSptCmd::CMD_Title, 0},
    {"PlayerSel", &CSptCmd::CMD_PlayerSel, 0},
    {"Cutin", &CSptCmd::CMD_Cutin, 0},
    {"SetMode", &CSptCmd::CMD_SetMode, 1},
    {"EnableZoom", &CSptCmd::CMD_EnableZoom, 1},
    {"Event", &CSptCmd::CMD_Event, 1},
    {"CLK", &CSptCmd::CMD_Clk, 0},
    {"Wait", &CSptCmd::CMD_Wait, 0},
    {"Break", &CSptCmd::CMD_Break, 0},
    {"Return", &CSptCmd::CMD_Return, 1},
    {"End", &CSptCmd::CMD_End, 1},
    {"EnableMenu", &CSptCmd::CMD_EnableMenu, 1},
};

// The clock count is cut to its low 32 bits, the part that changes fastest, so separate runs
// normally draw different numbers.
CSptCmd::CSptCmd()
    : m_random(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()))
{
    // The decoder base is constructed before this class's variable store, so the two are joined
    // here. Without a store, GetNum reads every "@" argument as 0.
    SetVariables(&m_variables);
}

CSptCmd::~CSptCmd() = default;

// False means either a number outside the table or a handler that failed; the result does not tell
// them apart.
bool CSptCmd::CMD_Proc(int index)
{
    if (index < 0 || index >= kCommandCount) return false;
    // Taken into a local first: GCC's bounds sanitizer miscompiles the call through an indexed
    // table entry (it checks an uninitialised copy of the index).
    const Handler proc = kCommands[index].proc;
    // The handlers are members of this class, yet they reach the derived script control through
    // pure virtuals such as JumpLabel and PopScript.
    return (this->*proc)();
}

const char* CSptCmd::GetCmdName(int index) const
{
    return index >= 0 && index < kCommandCount ? kCommands[index].name : nullptr;
}

// Out of range gives 0, the same as a valid command that ends the tick: 0 (BG) gives 1, while 2
// (GrpLoad) and 56 both give 0. GetCmdName tells the last two apart, being null only for 56.
uint8_t CSptCmd::GetCmdFlag(int index) const
{
    return index >= 0 && index < kCommandCount ? kCommands[index].flag : 0;
}

}  // namespace kuv
