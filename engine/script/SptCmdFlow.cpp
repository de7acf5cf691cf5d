// The commands that steer the script: loads, jumps, conditions, calls and returns, waits, break
// and end, the random number, event flags, modes, menus, the save title and the font size.
#include <cstring>
#include <random>
#include <string>

#include "engine/ErrLog.h"
#include "engine/script/SptCmd.h"
#include "engine/script/SptHost.h"

namespace kuv {

namespace {

// Menu-call flags of EnableMenu: the item is addressed by position.
constexpr uint32_t kMenuByPositionEnabled = 0x400;
constexpr uint32_t kMenuByPositionGrayed = 0x401;

// "<", "<=", "==", "!=", ">=", ">" compared byte for byte; another operator never holds.
bool Compare(int a, const char* op, int b)
{
    if (std::strcmp(op, "<") == 0) return a < b;
    if (std::strcmp(op, "<=") == 0) return a <= b;
    if (std::strcmp(op, "==") == 0) return a == b;
    if (std::strcmp(op, "!=") == 0) return a != b;
    if (std::strcmp(op, ">=") == 0) return a >= b;
    if (std::strcmp(op, ">") == 0) return a > b;
    return false;
}

}  // namespace

bool CSptCmd::CMD_SptLoad()
{
    org::CString name;
    if (!GetString(name) || m_appHost == nullptr) return false;
    return m_appHost->LoadScript(name.GetBuf());
}

bool CSptCmd::CMD_Goto()
{
    org::CString label;
    if (!GetString(label)) {
        WriteErrLog("CSptCmd::CMD_GOTO()(){ CSptDec::GetString( str ) == false }\n");
        return false;
    }
    if (!JumpLabel(label.GetBuf())) {
        WriteErrLog("CSptCmd::CMD_GOTO()(){ g_Kuv.GetSptCtrl()->JumpLabel( str.GetBuf()) == false }\n");
        return false;
    }
    return true;
}

bool CSptCmd::CMD_If()
{
    int a = 0;
    int b = 0;
    org::CString op;
    org::CString label;
    if (!GetNum(a) || !GetString(op) || !GetNum(b) || !GetString(label)) return false;
    if (!Compare(a, op.GetBuf(), b)) return true;
    if (!JumpLabel(label.GetBuf())) {
        WriteErrLog("CSptCmd::CMD_GOTO()(){ g_Kuv.GetSptCtrl()->JumpLabel( label.GetBuf()) == false }\n");
        return false;
    }
    return true;
}

bool CSptCmd::CMD_Rand()
{
    int index = 0;
    if (!GetVarNo(index)) return false;
    // The "@G" form is read too, but the number always goes to the local variable.
    std::uniform_int_distribution<int> draw(0, 32767);
    return m_variables.SetLocal(index, draw(m_random));
}

bool CSptCmd::CMD_Switch()
{
    int k = 0;
    org::CString label;
    if (!GetNum(k) || !GetString(label)) return false;
    for (int i = 1; i <= k; ++i) {
        if (!GetString(label)) return true;   // fewer labels than k: nothing happens
    }
    if (!JumpLabel(label.GetBuf())) {
        WriteErrLog("CSptCmd::CMD_Switch(){ g_Kuv.GetSptCtrl()->JumpLabel( %s ) == false }\n", label.GetBuf());
        return false;
    }
    return true;
}

bool CSptCmd::CMD_SetInfo()
{
    org::CString text;
    if (!GetString(text)) return false;
    SetInfo(text.GetBuf());
    return true;
}

bool CSptCmd::CMD_FontSize()
{
    int size = 0;
    if (!GetNum(size) || m_appHost == nullptr) return false;
    if (size < kMinFontSize || size > kMaxFontSize) {
        WriteErrLog("CSptCmd::CMD_FontSize(){ size %d outside %d-%d }\n", size, kMinFontSize, kMaxFontSize);
        return false;
    }
    m_appHost->SetTextHeight(size);
    return true;
}

bool CSptCmd::CMD_SetMode()
{
    int mode = 0;
    int on = 0;
    if (!GetNum(mode) || !GetNum(on) || m_appHost == nullptr) return false;
    m_appHost->SetMode(mode, on != 0);
    return true;
}

bool CSptCmd::CMD_Event()
{
    int index = 0;
    int bit = 0;
    if (!GetNum(index) || !GetNum(bit) || m_appHost == nullptr) return false;
    // An index or bit out of range is refused (and logged) by the flags: the line fails.
    if (!m_appHost->GetEventFlags().SetEventFlag(index, bit)) return false;
    m_appHost->WriteSystemSave();
    return true;
}

bool CSptCmd::CMD_Clk()
{
    int ms = 0;
    if (!GetNum(ms) || m_appHost == nullptr) return false;
    return m_appHost->WaitClick(ms);
}

bool CSptCmd::CMD_Wait()
{
    int ms = 0;
    if (!GetNum(ms) || m_appHost == nullptr) return false;
    return m_appHost->WaitTimer(ms);
}

bool CSptCmd::CMD_Break()
{
    SetBreak(true);
    return true;
}

bool CSptCmd::CMD_Return()
{
    return PopScript();
}

bool CSptCmd::CMD_End()
{
    int code = 0;
    if (!GetNum(code) || m_appHost == nullptr) return false;
    m_appHost->CloseMainWnd(code);
    return true;
}

bool CSptCmd::CMD_EnableMenu()
{
    int position = 0;
    int enable = 0;
    if (!GetNum(position) || !GetNum(enable) || m_appHost == nullptr) return false;
    m_appHost->EnableMenu(position, enable != 0 ? kMenuByPositionEnabled : kMenuByPositionGrayed);
    return true;
}

}  // namespace kuv
