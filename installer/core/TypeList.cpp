/*
 * Keeps install types at the index they were given, with null for positions never filled. The list
 * owns its items; SetAt and GetAt hand out plain pointers that stay good until the item is
 * replaced or the list is cleared or destroyed. Copies are deep, so two lists never share an item.
 */
#include "installer/core/TypeList.h"

namespace inst {

CTypeList::CTypeList(const CTypeList& other) { *this = other; }

CTypeList& CTypeList::operator=(const CTypeList& other)
{
    // Without this test, RemoveAll would empty the source as well.
    if (this == &other) return *this;
    RemoveAll();
    m_items.resize(other.m_items.size());
    for (size_t i = 0; i < other.m_items.size(); ++i) {
        const CTypeItem* from = other.m_items[i].get();
        if (from == nullptr) continue;
        auto item = std::make_unique<CTypeItem>();
        // Taken from the source, not derived from insttype again, so a changed selection survives
        // the copy.
        item->selected = from->selected;
        item->name.SetString(org::ToStdString(from->name).c_str());
        item->comment.SetString(org::ToStdString(from->comment).c_str());
        item->size = from->size;
        item->insttype = from->insttype;
        m_items[i] = std::move(item);
    }
    return *this;
}

CTypeList::~CTypeList() = default;

CTypeItem* CTypeList::SetAt(int32_t index, const char* name, const char* comment, uint64_t size,
                            int32_t insttype)
{
    if (index < 0) return nullptr;
    auto item = std::make_unique<CTypeItem>();
    item->selected = CTypeItem::IsPreselected(insttype);
    item->name.SetString(name == nullptr ? "" : name);
    item->comment.SetString(comment == nullptr ? "" : comment);
    item->size = size;
    item->insttype = insttype;
    // Index 3 on an empty list gives size 4 with positions 0 to 2 null. Growing moves only the
    // owning pointers, so item addresses handed out earlier stay valid.
    if (static_cast<size_t>(index) >= m_items.size()) m_items.resize(static_cast<size_t>(index) + 1);
    m_items[static_cast<size_t>(index)] = std::move(item);
    return m_items[static_cast<size_t>(index)].get();
}

CTypeItem* CTypeList::GetAt(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void CTypeList::RemoveAll() { m_items.clear(); }

}  // namespace inst
