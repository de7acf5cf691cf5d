// CArchiveIndex: an archive's entry table read once into two lookup tables (whole names, and
// names without their extension), so finding an entry costs no walk over the table. A lookup
// gives exactly what the walk (LookUpArchiveEntry) gives: the first entry in table order whose
// name matches ignoring ASCII case decides, an absent entry hides later ones, and a name that is
// in no entry is answered without reading the table. The kept indexes are reused as long as the
// archive file stays as it was (plat::FileStamp): a table changed on disk is read again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/ResourceArchive.h"
#include "platform/FileStamp.h"

namespace kuv {

class CArchiveIndex {
public:
    // Reads the header and the whole table. False, with the log line of the walk, when the
    // archive cannot be used.
    bool Build(IArchiveSource& source);
    // As LookUpArchiveEntry on the archive the index was built from, log lines included.
    EArchiveLookup LookUp(const char* request, ArchiveEntryWindow& window) const;

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    ArchiveTable m_table;
    std::vector<ArchiveTableEntry> m_entries;   // names point into m_names
    std::string m_names;                         // the terminated names, folded, one after another
    // First entry by folded name and by folded name without extension.
    std::unordered_map<std::string_view, uint32_t> m_byName;
    std::unordered_map<std::string_view, uint32_t> m_byStem;
    uint32_t m_firstUnterminated = kNone;
};

// Looks request up in the archive open as source, whose file has this stamp (taken after clock
// was read): through the kept index while the file is unchanged, through a new index (kept) when
// it has changed and settled, and by the walk while it has not settled, since a change within
// the same clock tick could keep its stamp (plat::IsSettled).
EArchiveLookup LookUpKeptArchiveEntry(IArchiveSource& source, const plat::FileStamp& stamp, const timespec& clock,
                                      const char* request, ArchiveEntryWindow& window);

}  // namespace kuv
