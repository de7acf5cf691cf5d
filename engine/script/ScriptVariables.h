// Read access to the script variables, as the expression evaluator needs it. The variable store
// implements it; tests give a small fake.
#pragma once

#include <cstdint>

namespace kuv {

// Highest variable number a script may name. Scripts use a few hundred at most; the cap keeps a
// stray "@99999999" from naming (and, for a writer, growing the array to) an absurd index.
constexpr int32_t kMaxScriptVariableIndex = 32767;

class IScriptVariables {
public:
    virtual ~IScriptVariables() = default;

    // Value of local (per play-through) / global (per installation) variable `index`, a signed
    // 16-bit value widened to 32 bits. False, with `value` 0, when the variable does not exist
    // (negative index, or not below the array's count); scripts read such a variable as 0.
    virtual bool GetLocal(int32_t index, int32_t& value) const = 0;
    virtual bool GetGlobal(int32_t index, int32_t& value) const = 0;
};

}  // namespace kuv
