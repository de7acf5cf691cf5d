/*
 * Keeps error codes in a linked list whose head is the newest, so reading a single code looks at
 * the head and printing walks from there to the oldest.
 */
#include "foundation/ErrCode.h"

#include <cstdio>

namespace org {

void CErrCode::SetErrCode(int32_t code)
{
    if (CListNode<int32_t>* newest = m_codes.GetHead()) {
        newest->value = code;
    } else {
        m_codes.AddHead(code);
    }
}

int32_t CErrCode::GetErrCode() const
{
    const CListNode<int32_t>* newest = m_codes.GetHead();
    return newest != nullptr ? newest->value : -1;
}

bool CErrCode::GetErrString(CString* out) const
{
    if (out == nullptr) return false;
    bool first = true;
    for (const CListNode<int32_t>* node = m_codes.GetHead(); node != nullptr; node = node->next) {
        // A 32-bit code needs at most eight hex digits, so the text always fits; -1 prints as
        // ffffffff.
        char text[16] = {};
        std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(node->value));
        if (!first) out->Append("-");
        out->Append(text);
        first = false;
    }
    return true;
}

bool CErrCode::PushErrCode(int32_t code)
{
    if (CListNode<int32_t>* newest = m_codes.GetHead()) {
        // Pushing 7 onto {5} gives {5, 7}: the head node takes 7 and a new head brings 5 back to
        // the front.
        const int32_t previous = newest->value;
        newest->value = code;
        m_codes.AddHead(previous);
    } else {
        m_codes.AddHead(code);
        // GetErrCode thus still answers -1, as it did for the empty list.
        m_codes.AddHead(-1);
    }
    return true;
}

bool CErrCode::AddErrCode(const CErrCode* other)
{
    if (other == nullptr) return false;
    // Walk a snapshot of the other's length so adding a list to itself ends.
    const CListNode<int32_t>* node = other->m_codes.GetHead();
    for (int32_t left = other->m_codes.GetCount(); left > 0 && node != nullptr; --left) {
        m_codes.AddTail(node->value);
        node = node->next;
    }
    return true;
}

void CErrCode::ClearErrCode()
{
    m_codes.RemoveAll();
}

}  // namespace org
