#include "platform/FolderListing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

#include "platform/FileStamp.h"
#include "platform/Sjis.h"
#include "platform/StampedCache.h"
#include "platform/TextCodec.h"

namespace plat {

namespace {

// Host names are UTF-8, whose non-ASCII bytes are all >= 0x80: folding single bytes is exact.
std::string FoldAsciiBytes(const std::string& text)
{
    std::string folded = text;
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// Where the extension of a name begins: its last '.' character (walking by character, so a
// trail byte is never taken for one), or its end.
size_t ExtensionStart(const std::string& name)
{
    size_t dot = name.size();
    for (const char* p = name.c_str(); *p != '\0'; p = NextChar(p)) {
        if (*p == '.') dot = static_cast<size_t>(p - name.c_str());
    }
    return dot;
}

bool IsRealFolder(const std::string& hostFolder, const dirent& entry)
{
    if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
    const std::string path = hostFolder + (hostFolder.back() == '/' ? "" : "/") + entry.d_name;
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The kept listings, by host folder. Folders are few (the game's data folders and what the
// searches below them pass), so the least recently used one goes when the set is full.
CStampedCache<std::string, FolderListing>& Kept()
{
    static CStampedCache<std::string, FolderListing> kept(64);
    return kept;
}

}  // namespace

// glibc maps a few characters one way only ("¥" becomes 0x5C, a separator), and such a name
// could never be found again by its logical form; a '\' inside a host name cannot be expressed.
bool HostNameToCp932(const std::string& utf8, std::string& cp932)
{
    if (utf8.find('\\') != std::string::npos) return false;
    std::string back;
    if (!Utf8ToCp932(utf8, cp932) || !Cp932ToUtf8(cp932, back) || back != utf8) {
        cp932.clear();
        return false;
    }
    return true;
}

bool FolderListing::Read(const std::string& hostFolder)
{
    m_logical.clear();
    m_hostByFolded.clear();
    m_logicalByFolded.clear();
    m_logicalByExtension.clear();
    m_folders.clear();
    DIR* dir = opendir(hostFolder.c_str());
    if (dir == nullptr) return false;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        Name name{entry->d_name, std::string(), false};
        m_hostByFolded.emplace_back(FoldAsciiBytes(name.host), name.host);
        if (!HostNameToCp932(name.host, name.logical)) continue;
        name.isFolder = IsRealFolder(hostFolder, *entry);
        m_logical.push_back(std::move(name));
    }
    closedir(dir);

    std::sort(m_hostByFolded.begin(), m_hostByFolded.end());
    std::sort(m_logical.begin(), m_logical.end(),
              [](const Name& a, const Name& b) { return a.logical < b.logical; });
    m_logicalByFolded.reserve(m_logical.size());
    m_logicalByExtension.reserve(m_logical.size());
    for (size_t i = 0; i < m_logical.size(); ++i) {
        std::string folded = FoldNoCase(m_logical[i].logical);
        m_logicalByExtension.emplace_back(folded.substr(ExtensionStart(folded)), i);
        m_logicalByFolded.emplace_back(std::move(folded), i);
        if (m_logical[i].isFolder) m_folders.push_back(i);
    }
    std::sort(m_logicalByFolded.begin(), m_logicalByFolded.end());
    std::sort(m_logicalByExtension.begin(), m_logicalByExtension.end());
    return true;
}

bool FolderListing::FindHostIgnoringAsciiCase(const std::string& name, std::string& found) const
{
    const std::string folded = FoldAsciiBytes(name);
    // Pairs of the same folded name are sorted by host name: the first is the one wanted.
    const auto first = std::lower_bound(m_hostByFolded.begin(), m_hostByFolded.end(),
                                        std::make_pair(folded, std::string()));
    if (first == m_hostByFolded.end() || first->first != folded) return false;
    found = first->second;
    return true;
}

std::vector<size_t> FolderListing::FindLogicalByPrefix(const std::string& prefix) const
{
    const std::string folded = FoldNoCase(prefix);
    std::vector<size_t> positions;
    auto it = std::lower_bound(m_logicalByFolded.begin(), m_logicalByFolded.end(), Key(folded, 0));
    for (; it != m_logicalByFolded.end() && it->first.compare(0, folded.size(), folded) == 0; ++it)
        positions.push_back(it->second);
    std::sort(positions.begin(), positions.end());
    return positions;
}

std::vector<size_t> FolderListing::FindLogicalByExtension(const std::string& extension) const
{
    const std::string folded = FoldNoCase(extension);
    std::vector<size_t> positions;
    auto it = std::lower_bound(m_logicalByExtension.begin(), m_logicalByExtension.end(), Key(folded, 0));
    for (; it != m_logicalByExtension.end() && it->first == folded; ++it) positions.push_back(it->second);
    std::sort(positions.begin(), positions.end());
    return positions;
}

std::shared_ptr<const FolderListing> GetFolderListing(const std::string& hostFolder)
{
    // The clock is read before the stamp and the stamp before the names: a change while they
    // are read gives the folder another stamp, so the listing is read again next time.
    const timespec clock = StampClock();
    struct stat st;
    if (stat(hostFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    const FileStamp stamp = StampOf(st);
    if (std::shared_ptr<const FolderListing> kept = Kept().Find(hostFolder, stamp)) return kept;

    auto listing = std::make_shared<FolderListing>();
    if (!listing->Read(hostFolder)) return nullptr;
    if (IsSettled(stamp, clock)) Kept().Keep(hostFolder, stamp, listing);
    return listing;
}

}  // namespace plat
