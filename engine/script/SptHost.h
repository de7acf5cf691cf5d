// ISptHost: what the script control asks of the application. Kept narrow so the interpreter can
// run (and be tested) without a window.
#pragma once

namespace kuv {

class ISptHost {
public:
    virtual ~ISptHost() = default;
    // Shows the strings-file text of key in a message box ("ERR_RUN_SPT_CMD", "ERR_FIND_LABEL").
    virtual void ShowKeyMessage(const char* key) = 0;
    // A message line of the script: length bytes of text, followed by a NUL.
    virtual void SetMessage(const char* text, int length) = 0;
    // A global variable changed: the system save is written at once.
    virtual void WriteSystemSave() = 0;
};

}  // namespace kuv
