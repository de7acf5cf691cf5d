#include "installer/core/FileDigestList.h"

#include <cstring>

#include "foundation/PathSplit.h"
#include "platform/InputFile.h"
#include "platform/Sjis.h"

namespace inst {

namespace {

// Name and extension of a path (double-byte aware); empty when the path ends in a separator.
std::string FileNameOf(const char* path)
{
    const org::PathParts parts = org::SplitPath(path);
    return parts.fname + parts.ext;
}

// The key of a file name in the index: single-byte ASCII letters in lower case, both bytes of a
// double-byte character as they are (its trail byte may look like a letter), as
// plat::CompareNoCase compares.
std::string FoldName(const std::string& name)
{
    std::string folded = name;
    for (size_t i = 0; i < folded.size();) {
        const size_t size = plat::CharSize(folded.data(), i, folded.size());
        if (size == 1 && folded[i] >= 'A' && folded[i] <= 'Z') folded[i] = static_cast<char>(folded[i] - 'A' + 'a');
        i += size;
    }
    return folded;
}

// The digest reads the opened file as it is now.
class CInputFileDigestInput : public IDigestInput {
public:
    explicit CInputFileDigestInput(plat::CInputFile& file) : m_file(file) {}
    uint64_t GetLength() const override { return m_file.GetSize(); }
    int64_t Read(void* destination, size_t count) override { return m_file.Read(destination, count); }

private:
    plat::CInputFile& m_file;
};

}  // namespace

const char* GetCheckResultText(int32_t result)
{
    switch (result) {
    case kCheckCorrect: return "正常";
    case kCheckCannotOpen: return "ファイルが開けませんでした。";
    case kCheckSizeDiffers:
    case kCheckDigestDiffers: return "ファイルが異なります";
    case kCheckOldVersion: return "バージョンが古い";
    default: return "内部エラーが起きました";
    }
}

CFileDigestList::~CFileDigestList() = default;

bool CFileDigestList::AddEntry(const char* path, uint64_t size, const char* digest, int32_t version)
{
    if (path == nullptr || *path == '\0' || digest == nullptr || std::strlen(digest) != 32) {
        return false;
    }
    DigestEntry entry;
    entry.fileName = FileNameOf(path);
    if (entry.fileName.empty()) return false;
    entry.size = size;
    entry.digest = digest;
    entry.version = version;
    m_byName[FoldName(entry.fileName)].push_back(m_entries.size());
    m_entries.push_back(std::move(entry));
    return true;
}

const std::vector<size_t>* CFileDigestList::EntriesNamed(const char* path) const
{
    if (path == nullptr) return nullptr;
    const std::string name = FileNameOf(path);
    if (name.empty()) return nullptr;
    const auto found = m_byName.find(FoldName(name));
    return found == m_byName.end() ? nullptr : &found->second;
}

const DigestEntry* CFileDigestList::FindEntry(const char* path, int n) const
{
    const std::vector<size_t>* named = EntriesNamed(path);
    if (named == nullptr || n < 0 || static_cast<size_t>(n) >= named->size()) return nullptr;
    return &m_entries[(*named)[static_cast<size_t>(n)]];
}

int32_t CFileDigestList::CheckFile(const char* path, DigestProgress& progress,
                                   const std::atomic<bool>& cancel) const
{
    const std::vector<size_t>* named = EntriesNamed(path);
    if (named == nullptr) return kCheckNotListed;

    plat::CInputFile file;
    if (!file.Open(path)) return kCheckCannotOpen;
    CInputFileDigestInput input(file);
    std::string digest;
    uint64_t size = 0;
    if (!MD5_ArchiveHex(input, digest, progress, cancel, &size)) {
        // Cancelled: the file was not checked, which says nothing about it. A read error means
        // the file cannot be had.
        return cancel ? kCheckNotChecked : kCheckCannotOpen;
    }
    file.Close();

    int32_t result = kCheckNotListed;
    int32_t matchedVersion = 0;
    bool matched = false;
    for (size_t index : *named) {
        const DigestEntry& entry = m_entries[index];
        if (!matched) {
            if (entry.size == size && entry.digest == digest) {
                matched = true;
                matchedVersion = entry.version;
                result = kCheckCorrect;
            } else {
                result = entry.size == size ? kCheckDigestDiffers : kCheckSizeDiffers;
            }
        } else if (entry.version > matchedVersion) {
            result = kCheckOldVersion;
        }
    }
    return result;
}

}  // namespace inst
