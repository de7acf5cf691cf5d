/*
 * Keeps the list of installable files by position and works out totals over it for the install
 * run. Copies are deep, so a run can rename its list and set copy flags without touching the list
 * it came from. Empty positions survive copying, which keeps each item's number, and both
 * calculations over a list skip them.
 */
#include "installer/core/FileList.h"

#include <cstring>
#include <limits>

namespace inst {

CFileItem::CFileItem(const CFileItem& other) { *this = other; }

CFileItem& CFileItem::operator=(const CFileItem& other)
{
    if (this == &other) return *this;
    path.SetString(org::ToStdString(other.path).c_str());
    size = other.size;
    type = other.type;
    discNo = other.discNo;
    version = other.version;
    copy = other.copy;
    std::memcpy(m_digest, other.m_digest, sizeof(m_digest));
    return *this;
}

CFileItem::~CFileItem() = default;

void CFileItem::SetDigest(const char* digest)
{
    // Clearing all 33 bytes first supplies the terminator: strncpy adds none when the text has 32
    // characters or more.
    std::memset(m_digest, 0, sizeof(m_digest));
    if (digest == nullptr) return;
    std::strncpy(m_digest, digest, kDigestLength);
}

CFileList::CFileList(const CFileList& other) { *this = other; }

CFileList& CFileList::operator=(const CFileList& other)
{
    if (this == &other) return *this;
    RemoveAll();
    SetName(org::ToStdString(other.m_name).c_str());
    m_items.resize(other.m_items.size());
    for (size_t i = 0; i < other.m_items.size(); ++i) {
        if (other.m_items[i]) m_items[i] = std::make_unique<CFileItem>(*other.m_items[i]);
    }
    return *this;
}

CFileList::~CFileList() = default;

CFileItem* CFileList::SetAt(int32_t index, const char* path, uint64_t size, const char* digest,
                            int32_t type, int32_t discNo, int32_t version, bool copy)
{
    if (index < 0) return nullptr;
    auto item = std::make_unique<CFileItem>();
    item->path.SetString(path == nullptr ? "" : path);
    item->size = size;
    item->SetDigest(digest);
    item->type = type;
    item->discNo = discNo;
    item->version = version;
    item->copy = copy;
    // Growth leaves null positions in between: index 3 on an empty list gives four positions, with
    // 0 to 2 empty. Items live on the heap, so pointers returned earlier survive the growth, but
    // not the replacing of their own position.
    if (static_cast<size_t>(index) >= m_items.size()) m_items.resize(static_cast<size_t>(index) + 1);
    m_items[static_cast<size_t>(index)] = std::move(item);
    return m_items[static_cast<size_t>(index)].get();
}

CFileItem* CFileList::GetAt(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void CFileList::RemoveAll() { m_items.clear(); }

uint64_t AddSizes(uint64_t a, uint64_t b)
{
    const uint64_t most = std::numeric_limits<uint64_t>::max();
    // most - b cannot wrap, while a + b could: with b = 10, an a above most - 10 gives most.
    return a > most - b ? most : a + b;
}

uint64_t SumFileSizes(const CFileList& list, int32_t type)
{
    uint64_t sum = 0;
    for (int32_t i = 0; i < list.GetSize(); ++i) {
        const CFileItem* item = list.GetAt(i);
        if (item == nullptr) continue;
        // A type of -1 is a real filter that picks the files without a type; only kAllTypes turns
        // the test off.
        if (type != kAllTypes && item->type != type) continue;
        sum = AddSizes(sum, item->size);
    }
    return sum;
}

int32_t LongestCopiedPath(const CFileList& list)
{
    int32_t longest = 0;
    for (int32_t i = 0; i < list.GetSize(); ++i) {
        const CFileItem* item = list.GetAt(i);
        if (item == nullptr || !item->copy) continue;
        const int32_t length = item->path.GetStrLength();
        if (length > longest) longest = length;
    }
    return longest;
}

}  // namespace inst
