// org::CErrCode: a stack of integer error codes, newest first. Many engine classes derive from
// it so a caller can read what went wrong after a false result.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "foundation/String.h"

namespace org {

class CErrCode {
public:
    CErrCode() = default;
    CErrCode(const CErrCode&) = delete;
    CErrCode& operator=(const CErrCode&) = delete;
    virtual ~CErrCode() = default;

    // Overwrites the newest code; adds it to an empty list.
    virtual void SetErrCode(int32_t code);
    // The newest code, -1 when there is none.
    virtual int32_t GetErrCode() const;
    // Appends every code, newest first, as lower-case hex joined by "-"; out is not cleared.
    virtual bool GetErrString(CString* out) const;
    // Keeps the newest code newest and puts code directly behind it ({-1, code} when empty).
    virtual bool PushErrCode(int32_t code);
    // Appends the other list's codes, newest first, behind this list's oldest.
    virtual bool AddErrCode(const CErrCode* other);
    virtual void ClearErrCode();

private:
    CList<int32_t> m_codes;
};

}  // namespace org
