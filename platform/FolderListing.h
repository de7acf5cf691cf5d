// The names of one folder, read once and kept while the folder stays as it was.
//
// Finding a name ignoring case, or every name with a given beginning, needs all names of the
// folder; reading, converting and sorting them again for every lookup makes each lookup in a
// folder of thousands of files cost milliseconds. A kept listing is used again as long as the
// folder's device, inode, size, modification time and status-change time (nanoseconds) are
// unchanged: adding, removing or renaming an entry changes them. A listing read while the
// folder's modification time is less than two seconds old is not kept, because a change within
// the same clock tick (or the same two seconds, on file systems with coarse times) could leave
// that time as it was. Listings are shared and never changed once read, so any thread may use
// them; the kept set is guarded by a lock.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// A host name's CP932 form, only when it converts back to the very same UTF-8 and holds no '\'
// (see ToLogicalPath); cp932 is empty on false.
bool HostNameToCp932(const std::string& utf8, std::string& cp932);

class FolderListing {
public:
    struct Name {
        std::string host;      // UTF-8
        std::string logical;   // CP932
        bool isFolder;         // the entry itself is a folder (a link to one is not)
    };

    // Reads the folder now, without "." and "..". False when it cannot be read.
    bool Read(const std::string& hostFolder);

    // The entries that have a logical name, sorted by its bytes.
    const std::vector<Name>& Logical() const { return m_logical; }
    // The first host name in byte order that equals name ignoring ASCII case (any host name,
    // also one without a logical form); false when there is none.
    bool FindHostIgnoringAsciiCase(const std::string& name, std::string& found) const;
    // Positions in Logical() of the names that begin with prefix ignoring ASCII case as
    // CompareNoCase compares, ascending (so in the order of Logical()).
    std::vector<size_t> FindLogicalByPrefix(const std::string& prefix) const;
    // Positions in Logical() of the names whose extension (from the last '.' character on, ""
    // for a name without one) equals extension ignoring ASCII case, ascending.
    std::vector<size_t> FindLogicalByExtension(const std::string& extension) const;
    // Positions in Logical() of the entries that are folders, ascending.
    const std::vector<size_t>& Folders() const { return m_folders; }

private:
    using Key = std::pair<std::string, size_t>;   // (folded text, position in m_logical)

    std::vector<Name> m_logical;
    std::vector<std::pair<std::string, std::string>> m_hostByFolded;   // (folded, host), sorted
    std::vector<Key> m_logicalByFolded;                                 // sorted
    std::vector<Key> m_logicalByExtension;                              // sorted
    std::vector<size_t> m_folders;
};

// The listing of hostFolder: the kept one while the folder is unchanged, otherwise read now
// (and kept when the folder has settled). Null when the folder cannot be read.
std::shared_ptr<const FolderListing> GetFolderListing(const std::string& hostFolder);

}  // namespace plat
