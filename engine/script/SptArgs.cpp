// The argument readers of the script decoder and the scanners they share with line decoding.
#include "engine/script/SptArgs.h"

#include <climits>
#include <string>

#include "engine/script/SptDec.h"
#include "engine/script/Variables.h"
#include "foundation/Binary.h"

namespace kuv {
namespace sptargs {

const char* SkipSpaces(const char* p)
{
    while (CBinary::IsBlank(p)) ++p;
    return p;
}

const char* ReadLineInt(const char* p, int& value)
{
    p = SkipSpaces(p);
    // q reads the number while p stays at its start, because the returned position skips a longer
    // run: "10-3" gives 10 but returns the place after the 3.
    const char* q = p;
    bool negative = false;
    if (*q == '+' || *q == '-') {
        negative = *q == '-';
        ++q;
    }
    long long magnitude = 0;
    while (*q >= '0' && *q <= '9') {
        // Past the 32-bit range the value only needs to stay clamped.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1) magnitude = magnitude * 10 + (*q - '0');
        ++q;
    }
    // The negative limit has the magnitude 2147483648, one more than INT_MAX, so the sign is
    // applied in 64 bits before clamping.
    long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX) signedValue = INT_MAX;
    if (signedValue < INT_MIN) signedValue = INT_MIN;
    value = static_cast<int>(signedValue);
    while (*p == '+' || *p == '-' || (*p >= '0' && *p <= '9')) ++p;
    return p;
}

const char* FindLineEnd(const char* p)
{
    while (*p != '\0' && !CBinary::IsCRLF(p)) p = CBinary::NextChar(p);
    return p;
}

}  // namespace sptargs

using sptargs::ReadLineInt;
using sptargs::SkipSpaces;

// Whatever stands between the value just read and the next comma is ignored. A semicolon, CR LF or
// NUL ends the list, and the null cursor then makes each later read fail.
void CSptDec::NextArgument(const char* p)
{
    while (*p != '\0') {
        if (*p == ',') {
            m_pNowBuff = p + 1;
            return;
        }
        if (*p == ';' || CBinary::IsCRLF(p)) break;
        p = CBinary::NextChar(p);
    }
    m_pNowBuff = nullptr;
}

// Fails only once the list has ended, leaving value untouched so that optional arguments keep
// their default. An empty place still counts: ", 5" reads as 0, then 5.
bool CSptDec::GetNum(int& value)
{
    if (m_pNowBuff == nullptr || *m_pNowBuff == '\0') return false;
    const char* p = SkipSpaces(m_pNowBuff);
    const bool variable = *p == '@';
    if (variable) ++p;
    const bool global = *p == 'G';
    if (global) ++p;
    int number = 0;
    p = ReadLineInt(p, number);
    value = number;
    if (variable) {
        value = 0;
        if (m_variables != nullptr) {
            value = global ? m_variables->GetGlobal(number) : m_variables->GetLocal(number);
        }
    }
    Trace(" %d", value);
    NextArgument(p);
    return true;
}

// On failure neither value nor the cursor changes, so the same argument can still be read another
// way.
bool CSptDec::GetString(org::CString& value)
{
    if (m_pNowBuff == nullptr || *m_pNowBuff == '\0') return false;
    const char* p = SkipSpaces(m_pNowBuff);
    if (*p != '"') return false;
    ++p;
    std::string text;
    while (*p != '\0' && *p != '"') {
        // Only an escaped quote is special; other backslashes are copied as they stand, which
        // keeps path separators intact.
        if (p[0] == '\\' && p[1] == '"') {
            text += '"';
            p += 2;
            continue;
        }
        const char* next = CBinary::NextChar(p);
        text.append(p, next);
        p = next;
    }
    if (*p == '\0') return false;
    value.SetString(text.c_str());
    Trace(" \"%s\"", text.c_str());
    NextArgument(p + 1);
    return true;
}

// Yields the variable's number, not its value: "@12" and "@G12" both give 12, so the caller cannot
// tell local from global.
bool CSptDec::GetVarNo(int& index)
{
    if (m_pNowBuff == nullptr || *m_pNowBuff == '\0') return false;
    const char* p = SkipSpaces(m_pNowBuff);
    if (*p != '@') return false;
    ++p;
    if (*p == 'G') ++p;
    int number = 0;
    p = ReadLineInt(p, number);
    index = number;
    Trace(" @%d", number);
    NextArgument(p);
    return true;
}

}  // namespace kuv
