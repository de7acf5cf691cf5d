// SPT_FRAME: one loaded script on the script control's frame stack.
#pragma once

#include <cstdint>

#include "foundation/Buffer.h"
#include "foundation/String.h"

namespace kuv {

// The deepest the frame stack may grow: far above what games nest (a call into "glo" and a few
// more), low enough that a label calling itself stops as a script error at once instead of
// loading the common script again and again until memory runs out. A save never holds more.
constexpr int kMaxSptFrames = 256;

struct SPT_FRAME {
    org::CString name;           // as the script was asked for (no extension added)
    org::CString label;          // the label last set in this frame; empty when none
    org::CBuffer text;           // the whole file and one NUL; the length counts the NUL
    uint32_t resumeOffset = 0;   // where the frame goes on when it becomes current again
    int stepMaximum = 0;         // read-tracking step counter when the frame was left
};

}  // namespace kuv
