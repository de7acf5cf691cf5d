/*
 * Keeps a doubly linked list of heap records that the list owns, and a block of records allocated
 * once at construction. A failed record allocation shows as false or as an empty array.
 */
#include "foundation/StrRecList.h"

#include <cstddef>
#include <new>

bool CStrRecList::AddTail(const org::CString& text, int32_t value)
{
    auto* record = new (std::nothrow) STR_REC;
    if (record == nullptr) return false;
    record->text.Copy(text);
    record->value = value;
    record->previous = m_tail;
    if (m_tail != nullptr) m_tail->next = record;
    else m_head = record;
    m_tail = record;
    ++m_count;
    return true;
}

void CStrRecList::RemoveAll()
{
    while (m_head != nullptr) {
        // The link must be read before its record is deleted.
        STR_REC* next = m_head->next;
        delete m_head;
        m_head = next;
    }
    m_tail = nullptr;
    m_count = 0;
}

CHARA_ARRAY::CHARA_ARRAY(int32_t count)
{
    if (count <= 0) return;
    m_records = new (std::nothrow) CHARA_REC[static_cast<size_t>(count)];
    // After a failed allocation the count stays 0, so GetAt refuses every index.
    if (m_records != nullptr) m_count = count;
}

CHARA_ARRAY::~CHARA_ARRAY()
{
    delete[] m_records;
}

CHARA_REC* CHARA_ARRAY::GetAt(int32_t index) const
{
    if (index < 0 || index >= m_count) return nullptr;
    return &m_records[index];
}
