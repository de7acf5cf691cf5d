#include "engine/data/ArchiveIndex.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/ErrLog.h"
#include "platform/Sjis.h"
#include "platform/StampedCache.h"

namespace kuv {

bool CArchiveIndex::Build(IArchiveSource& source)
{
    if (!ReadArchiveTable(source, m_table)) return false;
    m_entries.clear();
    m_names.clear();
    m_entries.reserve(m_table.count);
    // The names are gathered first and pointed at afterwards, when m_names no longer moves.
    std::vector<size_t> nameStarts;
    nameStarts.reserve(m_table.count);
    const bool read = VisitArchiveEntries(source, m_table, [this, &nameStarts](const ArchiveTableEntry& entry) {
        m_entries.push_back(entry);
        if (entry.name == nullptr) {
            if (m_firstUnterminated == kNone) m_firstUnterminated = entry.index;
            nameStarts.push_back(std::string::npos);
            return true;
        }
        nameStarts.push_back(m_names.size());
        m_names += plat::FoldNoCase(entry.name);
        m_names += '\0';
        return true;
    });
    if (!read) return false;

    m_byName.reserve(m_entries.size());
    m_byStem.reserve(m_entries.size());
    for (ArchiveTableEntry& entry : m_entries) {
        const size_t start = nameStarts[entry.index];
        if (start == std::string::npos) continue;
        entry.name = m_names.c_str() + start;
        const std::string_view name(entry.name);
        // emplace keeps what is there: the first entry of a name stays the one found.
        m_byName.emplace(name, entry.index);
        m_byStem.emplace(name.substr(0, ArchiveNameStemLength(entry.name)), entry.index);
    }
    return true;
}

EArchiveLookup CArchiveIndex::LookUp(const char* request, ArchiveEntryWindow& window) const
{
    if (request == nullptr) {
        WriteErrLog("OpenArchiveEntry(){ pRequest == NULL }\n");
        return EArchiveLookup::kNotFound;
    }
    // A request with an extension is compared with whole names, one without with names less
    // their own extension; folding keeps every '.' and '\' where it was.
    const size_t requestLength = std::strlen(request);
    const bool requestHasExt = ArchiveNameStemLength(request) != requestLength;
    const auto& byKey = requestHasExt ? m_byName : m_byStem;
    const std::string folded = plat::FoldNoCase(request);
    const auto found = byKey.find(std::string_view(folded));
    const uint32_t match = found != byKey.end() ? found->second : kNone;
    // The walk reports the first unterminated name it passes on the way to the match.
    if (m_firstUnterminated < match) LogUnterminatedArchiveName(m_firstUnterminated);
    if (match == kNone) return EArchiveLookup::kNotFound;
    return TakeArchiveEntry(m_table, m_entries[match], window);
}

namespace {

// The kept indexes, by the archive file's device and inode. Archives are few (a handful of
// ".dat" files per game), so the least recently used one goes when the set is full.
plat::CStampedCache<std::pair<uint64_t, uint64_t>, CArchiveIndex>& Kept()
{
    static plat::CStampedCache<std::pair<uint64_t, uint64_t>, CArchiveIndex> kept(32);
    return kept;
}

}  // namespace

EArchiveLookup LookUpKeptArchiveEntry(IArchiveSource& source, const plat::FileStamp& stamp, const timespec& clock,
                                      const char* request, ArchiveEntryWindow& window)
{
    if (!plat::IsSettled(stamp, clock)) return LookUpArchiveEntry(source, request, window);
    const std::pair<uint64_t, uint64_t> file{stamp.device, stamp.inode};
    std::shared_ptr<const CArchiveIndex> index = Kept().Find(file, stamp);
    if (index == nullptr) {
        auto built = std::make_shared<CArchiveIndex>();
        if (!built->Build(source)) return EArchiveLookup::kMalformed;
        index = built;
        Kept().Keep(file, stamp, std::move(built));
    }
    return index->LookUp(request, window);
}

}  // namespace kuv
