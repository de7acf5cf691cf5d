// The expected digests of a file check and the check of one file against them. Entries are found
// by the file-name part of their path alone (ASCII case ignored), so two listed files of one name
// in different folders both stand for a file of that name: a match with either counts.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "installer/core/Md5Digest.h"

namespace inst {

// Result codes of CFileDigestList::CheckFile and of a check job.
enum CheckResult : int32_t {
    kCheckCorrect = 0,         // size and digest of an entry, and no later entry of a higher version
    kCheckCannotOpen = 1,      // missing, unreadable, or not a regular file
    kCheckSizeDiffers = 2,     // no match; the last entry compared has another size
    kCheckDigestDiffers = 3,   // no match; the last entry compared has this size, another digest
    kCheckOldVersion = 4,      // a match, but a later entry of that name has a higher version
    kCheckNotListed = 5,       // no entry of this file name
    kCheckNotChecked = 6,      // a job that never ran, or whose digest was cancelled
};

// Whether a result counts as a correctly installed file: its size and digest are listed. A file of
// an older listed version is such a file; every check judges it so.
inline bool IsCorrectFile(int32_t result) { return result == kCheckCorrect || result == kCheckOldVersion; }

// The progress dialog's text for a result code (CP932); codes 5, 6 and unknown ones share one.
const char* GetCheckResultText(int32_t result);

struct DigestEntry {
    std::string fileName;   // file-name part of the path added (name and extension)
    uint64_t size = 0;
    std::string digest;     // 32 characters
    int32_t version = 0;
};

class CFileDigestList {
public:
    CFileDigestList() = default;
    virtual ~CFileDigestList();

    // False for a null or empty path, a path without a file-name part, or a digest text that is
    // not exactly 32 characters; otherwise the entry is appended.
    virtual bool AddEntry(const char* path, uint64_t size, const char* digest, int32_t version);
    // The n-th entry (from 0) whose file name equals the path's file-name part, ASCII case
    // ignored; null when there is none or the path has no file-name part.
    const DigestEntry* FindEntry(const char* path, int n) const;
    // Checks the file at a logical path against the entries of its file name; one of the codes
    // above. Reads the file only as a regular file (see plat::CInputFile). A file whose digest
    // was cancelled was not checked: kCheckNotChecked.
    int32_t CheckFile(const char* path, DigestProgress& progress,
                      const std::atomic<bool>& cancel) const;

    size_t GetCount() const { return m_entries.size(); }

private:
    // Positions of the entries of one file name, in the order added (null when none).
    const std::vector<size_t>* EntriesNamed(const char* path) const;

    std::vector<DigestEntry> m_entries;   // in the order added
    // Entry positions by file name with ASCII letters folded, so a long list is not searched
    // from its start for every file checked.
    std::unordered_map<std::string, std::vector<size_t>> m_byName;
};

}  // namespace inst
