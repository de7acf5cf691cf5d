// The choice commands: SetSelGrp (the button image), SetSelBtn (an option's button and caption),
// EnableSelBtn, and Select, which names the label of each option and puts the choice on screen.
// A script sets the buttons first and then names the targets with Select; the script control
// serves the choice and jumps when the player has chosen.
#include <string>

#include "engine/ErrLog.h"
#include "engine/script/SptCmd.h"

namespace kuv {

bool CSptCmd::CMD_SetSelGrp()
{
    org::CString file;
    if (!GetString(file)) return false;
    return SetSelGrp(org::ToStdString(file).c_str());
}

bool CSptCmd::CMD_SetSelBtn()
{
    int index = 0;
    int x = 0;
    int y = 0;
    org::CString caption;
    if (!GetNum(index) || !GetNum(x) || !GetNum(y) || !GetString(caption)) return false;
    if (!SetSelBtn(index, x, y, org::ToStdString(caption).c_str())) {
        WriteErrLog("CSptCmd::CMD_SetSelBtn(){ g_Kuv.GetSptCtrl()->SetSelBtn( %d ) == false }\n", index);
        return false;
    }
    return true;
}

bool CSptCmd::CMD_EnableSelBtn()
{
    int index = 0;
    int enable = 0;
    if (!GetNum(index) || !GetNum(enable)) return false;
    if (!EnableSelBtn(index, enable != 0)) {
        WriteErrLog("CSptCmd::CMD_EnableSelBtn(){ g_Kuv.GetSptCtrl()->EnableSelBtn( iNo, iEnable ? true : false ) == "
                    "false }\n");
        return false;
    }
    return true;
}

bool CSptCmd::CMD_Select()
{
    int count = 0;
    org::CString label;
    while (GetString(label)) {
        if (!SetSelText(count, org::ToStdString(label).c_str())) {
            WriteErrLog("CSptCmd::CMD_Select(){ SetSelText( %d ) == false }\n", count);
            return false;
        }
        ++count;
    }
    // A choice without targets could never end: the script would wait for ever.
    if (count == 0) {
        WriteErrLog("CSptCmd::CMD_Select(){ no label }\n");
        return false;
    }
    // A choice that cannot be put up (no picture, no button that can be chosen) fails the line:
    // going on past it would skip the branch, and waiting for it would never end.
    return StartSelect(count);
}

}  // namespace kuv
