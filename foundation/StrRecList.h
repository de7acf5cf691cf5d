// CStrRecList: a list of {text, value} records, used to hand lists of named values between the
// application and its screens (for example the character names of the backlog screen).
#pragma once

#include <cstdint>

#include "foundation/String.h"

struct STR_REC {
    org::CString text;
    int32_t value = 0;
    STR_REC* next = nullptr;
    STR_REC* previous = nullptr;
};

class CStrRecList {
public:
    CStrRecList() = default;
    CStrRecList(const CStrRecList&) = delete;
    CStrRecList& operator=(const CStrRecList&) = delete;
    ~CStrRecList() { RemoveAll(); }

    // Appends a copy of text and value; false when the record cannot be allocated.
    bool AddTail(const org::CString& text, int32_t value);
    void RemoveAll();

    STR_REC* GetHead() const { return m_head; }
    STR_REC* GetTail() const { return m_tail; }
    int32_t GetCount() const { return m_count; }

private:
    STR_REC* m_head = nullptr;
    STR_REC* m_tail = nullptr;
    int32_t m_count = 0;
};

// CHARA_ARRAY: a fixed number of {text, flag} records, created with default records.
struct CHARA_REC {
    org::CString text;
    uint8_t flag = 0;
};

class CHARA_ARRAY {
public:
    // A count of 0 or less gives an empty array without a block.
    explicit CHARA_ARRAY(int32_t count);
    CHARA_ARRAY(const CHARA_ARRAY&) = delete;
    CHARA_ARRAY& operator=(const CHARA_ARRAY&) = delete;
    ~CHARA_ARRAY();

    int32_t GetCount() const { return m_count; }
    CHARA_REC* GetRecords() const { return m_records; }
    // Null for an index outside the array.
    CHARA_REC* GetAt(int32_t index) const;

    int32_t value = 0;

private:
    CHARA_REC* m_records = nullptr;
    int32_t m_count = 0;
};
