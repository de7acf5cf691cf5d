// The installable files of a game, as read from its file-information ini.
//
// CFileList owns its items by position: the section "file_N" becomes the item at position N.
// Positions may be empty and every loop skips them. The list's name is the install folder the
// install flow chose; the application's own list never changes after start-up, every run works
// on a copy (operator=).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/String.h"

namespace inst {

// Length of a digest text: 32 lower-case hexadecimal characters.
constexpr int kDigestLength = 32;

class CFileItem {
public:
    CFileItem() = default;
    CFileItem(const CFileItem& other);
    CFileItem& operator=(const CFileItem& other);
    virtual ~CFileItem();

    // Copies the digest text, keeping at most kDigestLength characters (null gives empty).
    void SetDigest(const char* digest);
    const char* GetDigest() const { return m_digest; }

    org::CString path;      // relative; the same below the source folder and the install folder
    uint64_t size = 0;      // bytes
    int32_t type = -1;      // install type number, -1 for none
    int32_t discNo = -1;    // disc that holds the file, -1 for none
    int32_t version = 0;
    bool copy = false;      // to be copied by the current installation

private:
    char m_digest[kDigestLength + 1] = {};
};

class CFileList {
public:
    CFileList() = default;
    CFileList(const CFileList& other);
    // Replaces every item with a copy of the other list's item at the same position, and the name.
    CFileList& operator=(const CFileList& other);
    virtual ~CFileList();

    // Puts a new item at index (the list grows as needed), replacing an item already there.
    // The item returned is owned by the list; null for a negative index.
    CFileItem* SetAt(int32_t index, const char* path, uint64_t size, const char* digest,
                     int32_t type, int32_t discNo, int32_t version, bool copy);
    // The item at index; null for an empty position or an index outside the list.
    CFileItem* GetAt(int32_t index) const;
    // Number of positions, empty ones included.
    int32_t GetSize() const { return static_cast<int32_t>(m_items.size()); }
    void RemoveAll();

    const org::CString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name.SetString(name == nullptr ? "" : name); }

private:
    org::CString m_name;
    std::vector<std::unique_ptr<CFileItem>> m_items;
};

// a + b, held at the largest value instead of wrapping: sizes come from outside data.
uint64_t AddSizes(uint64_t a, uint64_t b);

// Sum of the sizes of every file (type < -1 is never a file's type, so kAllTypes counts all).
constexpr int32_t kAllTypes = -2;
uint64_t SumFileSizes(const CFileList& list, int32_t type = kAllTypes);

// Length of the longest relative path among the files whose copy flag is set; 0 when none.
int32_t LongestCopiedPath(const CFileList& list);

}  // namespace inst
