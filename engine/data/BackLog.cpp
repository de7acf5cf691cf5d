/*
 * Keeps messages in a bounded queue with a cursor that is -1 when the queue is empty and a valid
 * index otherwise, which is why GetCurrent tests just for a negative value.
 */
#include "engine/data/BackLog.h"

namespace kuv {

CBackLog::~CBackLog() = default;

bool CBackLog::Add(const tag_LOG_INFO* info)
{
    if (info == nullptr) return false;
    m_entries.push_back(*info);
    while (GetCount() > kLimit) m_entries.pop_front();
    // Set after the trim, since dropping the front shifts the indexes: a 129th message leaves 128
    // entries and current at 127.
    m_current = GetCount() - 1;
    return true;
}

bool CBackLog::Clear()
{
    m_entries.clear();
    m_current = -1;
    return true;
}

bool CBackLog::GetCurrent(tag_LOG_INFO* out) const
{
    if (out == nullptr || m_current < 0) return false;
    *out = m_entries[static_cast<size_t>(m_current)];
    return true;
}

bool CBackLog::GetAt(int32_t index, tag_LOG_INFO* out)
{
    if (out == nullptr || index < 0 || index >= GetCount()) return false;
    m_current = index;
    *out = m_entries[static_cast<size_t>(index)];
    return true;
}

bool CBackLog::GetPrev(tag_LOG_INFO* out)
{
    // 0 is the oldest entry and -1 means none, so one test stops both.
    if (out == nullptr || m_current <= 0) return false;
    --m_current;
    *out = m_entries[static_cast<size_t>(m_current)];
    return true;
}

bool CBackLog::GetNext(tag_LOG_INFO* out)
{
    if (out == nullptr || m_current < 0 || m_current + 1 >= GetCount()) return false;
    ++m_current;
    *out = m_entries[static_cast<size_t>(m_current)];
    return true;
}

}  // namespace kuv
