// Install types: the groups of files an installation chooses from ("type_N" sections).
//
// insttype 0 marks a type of the minimal installation (mandatory in the custom dialog), 2 a type
// that is not preselected, any other value a preselected type.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/String.h"

namespace inst {

constexpr int32_t kInstTypeMinimal = 0;
constexpr int32_t kInstTypeNotPreselected = 2;

class CTypeItem {
public:
    bool selected = false;
    org::CString name;
    org::CString comment;
    uint64_t size = 0;        // sum of the sizes of the files of this type
    int32_t insttype = -1;

    // A type starts selected unless its insttype is kInstTypeNotPreselected.
    static bool IsPreselected(int32_t insttype) { return insttype != kInstTypeNotPreselected; }
};

class CTypeList {
public:
    CTypeList() = default;
    CTypeList(const CTypeList& other);
    CTypeList& operator=(const CTypeList& other);
    ~CTypeList();

    // Puts a new item at index (the list grows as needed), replacing one already there; the
    // selected flag follows insttype. Null for a negative index.
    CTypeItem* SetAt(int32_t index, const char* name, const char* comment, uint64_t size,
                     int32_t insttype);
    // Null for an empty position or an index outside the list.
    CTypeItem* GetAt(int32_t index) const;
    int32_t GetSize() const { return static_cast<int32_t>(m_items.size()); }
    void RemoveAll();

private:
    std::vector<std::unique_ptr<CTypeItem>> m_items;
};

}  // namespace inst
