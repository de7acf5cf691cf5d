/*
 * Relative names are split into components, converted to UTF-8 and walked with descriptor-relative
 * calls, so a removal, rename, listing or read acts on the folder that was reached, not on a path
 * looked up again. A successful Open must come first: it stores the descriptor each walk starts
 * from. Reach and OpenBelow do the walk and return kRemoved to mean that it succeeded. The free
 * functions near the end take whole logical names instead, resolve them to host paths and compare
 * folders by device and inode or by resolved path.
 */
#include "platform/ConfinedFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FolderMatch.h"
#include "platform/HostPath.h"
#include "platform/RegularFile.h"
#include "platform/Sjis.h"
#include "platform/TextCodec.h"

namespace plat {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Closes a descriptor at the end of a scope.
class FdGuard {
public:
    // A value of -1 means that nothing is owned; the destructor and Reset then close nothing.
    explicit FdGuard(int fd = -1) : m_fd(fd) {}
    ~FdGuard()
    {
        if (m_fd >= 0) close(m_fd);
    }
    // Two guards holding the same number would close it twice, and the second close could hit an
    // unrelated file that had been given that number in between.
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int Get() const { return m_fd; }
    // Hands the descriptor over to a new owner.
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Reset(int fd)
    {
        if (m_fd >= 0) close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// The entry of the open folder called name (UTF-8), links not followed: the exact name when
// present, else the first name in byte order that matches ignoring ASCII case.
bool FindIn(int folderFd, const std::string& name, std::string& found)
{
    struct stat st;
    if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        found = name;
        return true;
    }
    // Opening "." gives a new file description with its own read position. A dup of folderFd would
    // share the position, and a second search could start where the first one ended.
    const int listFd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return false;
    DIR* dir = fdopendir(listFd);
    if (dir == nullptr) {
        // fdopendir takes over the descriptor only when it succeeds, so this path has to close it;
        // after success closedir does.
        close(listFd);
        return false;
    }
    const bool any = FirstNameIgnoringAsciiCase(dir, name, found);
    closedir(dir);
    return any;
}

// Sorts system errors by what the caller can do about them. ELOOP and ENOTDIR come from a link or
// a file where a folder was needed, so they count as refusals, not as failures.
RemoveStatus StatusOfErrno(int error)
{
    switch (error) {
    case ENOENT: return RemoveStatus::kMissing;
    case ELOOP:
    case ENOTDIR:
    case EISDIR: return RemoveStatus::kRefused;
    case ENOTEMPTY:
    case EEXIST: return RemoveStatus::kNotEmpty;
    case EBUSY:
    case ETXTBSY: return RemoveStatus::kBusy;
    default: return RemoveStatus::kFailed;
    }
}

// Opens the folder below folderFd named by the UTF-8 components, each reached without following
// a link. On success folder holds the descriptor.
RemoveStatus OpenBelow(int folderFd, const std::vector<std::string>& components, size_t count,
                       FdGuard& folder)
{
    // Works on a duplicate, so the guard can close each level in turn while the caller's folderFd
    // stays open. With a count of 0 the duplicate itself is the result.
    folder.Reset(fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    if (folder.Get() < 0) return RemoveStatus::kFailed;
    for (size_t i = 0; i < count; ++i) {
        std::string found;
        if (!FindIn(folder.Get(), components[i], found)) return RemoveStatus::kMissing;
        // FindIn only supplies the spelling. O_NOFOLLOW and O_DIRECTORY make the open itself fail
        // if the entry is a link or a file, even when it was swapped after the lookup.
        const int next = openat(folder.Get(), found.c_str(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return StatusOfErrno(errno);
        folder.Reset(next);
    }
    return RemoveStatus::kRemoved;
}

// Splits before converting, because SplitRelativeName steps through CP932 characters. On success
// there is at least one component, which the "size() - 1" of the callers relies on.
bool ToUtf8Components(const char* relative, std::vector<std::string>& utf8)
{
    std::vector<std::string> parts;
    if (!SplitRelativeName(relative, parts)) return false;
    utf8.clear();
    for (const std::string& part : parts) {
        std::string name;
        if (!Cp932ToUtf8(part, name)) return false;
        utf8.push_back(std::move(name));
    }
    return true;
}

// The last entry's folder and its name as found there. kRemoved stands for "reached".
RemoveStatus Reach(int rootFd, const char* relative, FdGuard& parent, std::string& name)
{
    std::vector<std::string> components;
    if (!ToUtf8Components(relative, components)) return RemoveStatus::kRefused;
    const RemoveStatus status = OpenBelow(rootFd, components, components.size() - 1, parent);
    if (status != RemoveStatus::kRemoved) return status;
    // The parent stays open in the caller's guard, so the caller can act on the pair of descriptor
    // and name.
    if (!FindIn(parent.Get(), components.back(), name)) return RemoveStatus::kMissing;
    return RemoveStatus::kRemoved;
}

// HOME counts only when it is an absolute path; if it is unset, empty or relative, the user
// database is asked, under the same condition.
bool HomeHostPath(std::string& host)
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        host = home;
        return true;
    }
    const passwd* user = getpwuid(getuid());
    if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/') return false;
    host = user->pw_dir;
    return true;
}

// The path with all links resolved. It fails when the entry does not exist, since realpath needs
// each component to be there.
bool RealHostPath(const std::string& host, std::string& real)
{
    char* resolved = realpath(host.c_str(), nullptr);
    if (resolved == nullptr) return false;
    real = resolved;
    std::free(resolved);
    return true;
}

// True when outer is inner or a folder above it (host paths of the same spelling).
bool IsSameOrAbove(const std::string& outer, const std::string& inner)
{
    // The root needs its own case: it already ends in the separator that the test below expects
    // after outer.
    if (outer == "/") return true;
    // The character after the prefix must be a separator. "/opt/ga" is a prefix of "/opt/game",
    // but inner[7] is 'm', so it is not a folder above it.
    return inner == outer || (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
                              inner[outer.size()] == '/');
}

void DropTrailingSlashes(std::string& host)
{
    while (host.size() > 1 && host.back() == '/') host.pop_back();
}

}  // namespace

// Examples: "a\b" gives "a" and "b"; "a\\b" and "a\" are refused because a component is empty. On
// failure components is left empty.
bool SplitRelativeName(const char* relative, std::vector<std::string>& components)
{
    components.clear();
    if (relative == nullptr || relative[0] == '\0' || IsSeparator(relative[0])) return false;
    const char c = relative[0];
    if (((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && relative[1] == ':') return false;
    std::string current;
    for (const char* p = relative;; ) {
        const char* next = NextChar(p);
        const bool end = *p == '\0';
        // A two-byte CP932 character may have the byte of '\' as its second byte. NextChar steps
        // over both bytes at once, so such a byte never ends a component.
        if (end || (next == p + 1 && IsSeparator(*p))) {
            if (current.empty() || current == "." || current == "..") {
                components.clear();
                return false;
            }
            components.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next
            // component is collected.
            current.clear();
            if (end) return true;
        } else {
            current.append(p, next);
        }
        p = next;
    }
}

CConfinedFolder::~CConfinedFolder()
{
    if (m_fd >= 0) close(m_fd);
}

// An earlier folder is closed first, so after a failed call the object is not open, whatever it
// held before.
bool CConfinedFolder::Open(const char* logical)
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    std::string host;
    if (!ResolvePath(logical, host)) return false;
    m_fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return m_fd >= 0;
}

EntryKind CConfinedFolder::Examine(const char* relative) const
{
    if (m_fd < 0) return EntryKind::kNone;
    FdGuard parent;
    std::string name;
    if (Reach(m_fd, relative, parent, name) != RemoveStatus::kRemoved) return EntryKind::kNone;
    struct stat st;
    if (fstatat(parent.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::kNone;
    if (S_ISLNK(st.st_mode)) return EntryKind::kLink;
    if (S_ISDIR(st.st_mode)) return EntryKind::kFolder;
    if (S_ISREG(st.st_mode)) return EntryKind::kFile;
    return EntryKind::kOther;
}

RemoveStatus CConfinedFolder::RemoveFile(const char* relative) const
{
    return RemoveEntry(relative, false);
}

RemoveStatus CConfinedFolder::RemoveEmptyFolder(const char* relative) const
{
    return RemoveEntry(relative, true);
}

RemoveStatus CConfinedFolder::RemoveEntry(const char* relative, bool folder) const
{
    if (m_fd < 0) return RemoveStatus::kFailed;
    FdGuard parent;
    std::string name;
    const RemoveStatus reached = Reach(m_fd, relative, parent, name);
    if (reached != RemoveStatus::kRemoved) return reached;
    struct stat st;
    if (fstatat(parent.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return StatusOfErrno(errno);
    // The kind is checked before anything is removed. A link does not count as a folder here, so
    // RemoveFile takes it and RemoveEmptyFolder refuses it.
    if ((S_ISDIR(st.st_mode) != 0) != folder) return RemoveStatus::kRefused;
    if (unlinkat(parent.Get(), name.c_str(), folder ? AT_REMOVEDIR : 0) != 0) return StatusOfErrno(errno);
    return RemoveStatus::kRemoved;
}

RemoveStatus CConfinedFolder::MoveFile(const char* from, const char* to) const
{
    if (m_fd < 0) return RemoveStatus::kFailed;
    FdGuard fromParent;
    std::string fromName;
    const RemoveStatus reached = Reach(m_fd, from, fromParent, fromName);
    if (reached != RemoveStatus::kRemoved) return reached;
    struct stat st;
    if (fstatat(fromParent.Get(), fromName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return StatusOfErrno(errno);
    if (S_ISDIR(st.st_mode)) return RemoveStatus::kRefused;

    // The new name's folder must be reached like any other; its last component need not exist.
    std::vector<std::string> components;
    // The target is converted and its folder opened before the rename, so a bad target name leaves
    // the source where it was.
    if (!ToUtf8Components(to, components)) return RemoveStatus::kRefused;
    FdGuard toParent;
    const RemoveStatus opened = OpenBelow(m_fd, components, components.size() - 1, toParent);
    if (opened != RemoveStatus::kRemoved) return opened;
    std::string toName;
    if (!FindIn(toParent.Get(), components.back(), toName)) {
        // Only a new name keeps the spelling asked for. If "SAVE.DAT" exists and to is "save.dat",
        // toName becomes "SAVE.DAT", so that file is replaced and no second one differing in case
        // appears beside it.
        toName = components.back();
    } else if (fstatat(toParent.Get(), toName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
        return RemoveStatus::kRefused;
    }
    if (renameat(fromParent.Get(), fromName.c_str(), toParent.Get(), toName.c_str()) != 0) return StatusOfErrno(errno);
    return RemoveStatus::kRemoved;
}

bool CConfinedFolder::ListFiles(const char* relative, std::vector<std::string>& names) const
{
    return List(relative, Listed::kFiles, names);
}

bool CConfinedFolder::ListFolders(const char* relative, std::vector<std::string>& names) const
{
    return List(relative, Listed::kFolders, names);
}

bool CConfinedFolder::ListHiddenFiles(const char* relative, std::vector<std::string>& names) const
{
    return List(relative, Listed::kHiddenFiles, names);
}

bool CConfinedFolder::List(const char* relative, Listed which, std::vector<std::string>& names) const
{
    names.clear();
    if (m_fd < 0 || relative == nullptr) return false;
    std::vector<std::string> components;
    // An empty name skips the conversion, which would refuse it; with no components OpenBelow then
    // returns the open folder itself.
    if (relative[0] != '\0' && !ToUtf8Components(relative, components)) return false;
    FdGuard folder;
    if (OpenBelow(m_fd, components, components.size(), folder) != RemoveStatus::kRemoved) return false;
    DIR* dir = fdopendir(folder.Get());
    if (dir == nullptr) return false;
    // Without the release both the guard and closedir would close the descriptor. It stays usable
    // through dirFd until closedir.
    const int dirFd = folder.Release();   // closedir closes it
    while (const dirent* entry = readdir(dir)) {
        // Dot names pass only for kHiddenFiles, other names only for the two other kinds.
        if ((entry->d_name[0] == '.') != (which == Listed::kHiddenFiles)) continue;
        struct stat st;
        // An entry that has gone since readdir returned it is left out; the listing still
        // succeeds.
        if (fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // This also drops "." and ".." from the hidden listing, since both are folders.
        if (S_ISDIR(st.st_mode) != (which == Listed::kFolders)) continue;
        // Only names that come back unchanged can be named again to remove them.
        std::string cp932;
        std::string back;
        if (!Utf8ToCp932(entry->d_name, cp932) || !Cp932ToUtf8(cp932, back) || back != entry->d_name) {
            continue;
        }
        names.push_back(std::move(cp932));
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

// bytes is emptied first, so content from an earlier call does not survive when the name cannot be
// reached.
bool CConfinedFolder::ReadOwnFile(const char* relative, std::string& bytes, size_t limit) const
{
    bytes.clear();
    if (m_fd < 0) return false;
    FdGuard parent;
    std::string name;
    if (Reach(m_fd, relative, parent, name) != RemoveStatus::kRemoved) return false;
    return ReadOwnFileAt(parent.Get(), name.c_str(), bytes, limit);
}

bool IsRootOrHomeFolder(const char* logical)
{
    std::string host;
    struct stat folder;
    if (!ResolvePath(logical, host) || stat(host.c_str(), &folder) != 0) return false;
    struct stat other;
    // Device and inode together identify a folder, so another spelling or a link to it still
    // matches.
    if (stat("/", &other) == 0 && other.st_dev == folder.st_dev && other.st_ino == folder.st_ino) {
        return true;
    }
    std::string home;
    return HomeHostPath(home) && stat(home.c_str(), &other) == 0 && other.st_dev == folder.st_dev &&
           other.st_ino == folder.st_ino;
}

bool IsHomeOrAboveHome(const char* logical)
{
    std::string host;
    std::string real;
    std::string home;
    std::string realHome;
    if (!ResolvePath(logical, host) || !RealHostPath(host, real)) return false;
    // With no usable home folder, only the root can still be recognised as lying above it.
    if (!HomeHostPath(home) || !RealHostPath(home, realHome)) return real == "/";
    return IsSameOrAbove(real, realHome);
}

// One S_ISDIR test is enough: equal device and inode mean that both names reach the same entry.
bool IsSameFolder(const char* a, const char* b)
{
    std::string hostA;
    std::string hostB;
    struct stat stA;
    struct stat stB;
    return ResolvePath(a, hostA) && ResolvePath(b, hostB) && stat(hostA.c_str(), &stA) == 0 &&
           stat(hostB.c_str(), &stB) == 0 && S_ISDIR(stA.st_mode) && stA.st_dev == stB.st_dev &&
           stA.st_ino == stB.st_ino;
}

bool IsPrivateFolder(const char* logical)
{
    std::string host;
    struct stat st;
    // The mask 077 covers all rights of group and others: mode 0700 gives 0 and passes, 0750
    // leaves 050 and fails. lstat keeps a link from passing for its target.
    return ResolvePath(logical, host) && lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

int RemoveEmptyFolderChain(const char* inner, const char* outer)
{
    std::string innerHost;
    std::string outerHost;
    if (!ResolvePath(inner, innerHost) || !ResolvePath(outer, outerHost)) return 0;
    DropTrailingSlashes(innerHost);
    DropTrailingSlashes(outerHost);
    // The test compares text, which is why trailing slashes were dropped above: "/opt/a/" would
    // otherwise not match "/opt/a".
    if (outerHost == "/" || !IsSameOrAbove(outerHost, innerHost)) return 0;
    if (IsRootOrHomeFolder(outer) || IsHomeOrAboveHome(outer)) return 0;
    int removed = 0;
    std::string folder = innerHost;
    for (;;) {
        // rmdir never follows a link in the last component, so a linked folder stays.
        if (rmdir(folder.c_str()) != 0) break;
        ++removed;
        if (folder == outerHost) break;
        // Cuts the last component off. With inner "/opt/a/b" and outer "/opt/a", "/opt/a/b" goes
        // first, then "/opt/a", and the result is 2. The loop ends at outer, so the path cannot
        // shrink past it.
        folder.erase(folder.find_last_of('/'));
    }
    return removed;
}

}  // namespace plat
