#include "platform/HostPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/FolderListing.h"
#include "platform/RegularFile.h"
#include "platform/Sjis.h"
#include "platform/TextCodec.h"

namespace plat {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool HasDrivePrefix(const char* logical)
{
    const char c = logical[0];
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && logical[1] == ':';
}

// Splits at '\' (and '/', which Windows accepted as well). Walks by character, because 0x5C is
// also the trail byte of characters such as "ソ" and must not split them.
std::vector<std::string> SplitLogical(const char* logical)
{
    std::vector<std::string> parts;
    std::string current;
    for (const char* p = logical; *p != '\0';) {
        const char* next = NextChar(p);
        if (next == p + 1 && IsSeparator(*p)) {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current.append(p, next);
        }
        p = next;
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

std::string JoinHost(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

void DropLastHostComponent(std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) {
        path = "/";
    } else {
        path.erase(slash);
    }
}

bool EntryExists(const std::string& hostPath)
{
    struct stat st;
    return lstat(hostPath.c_str(), &st) == 0;
}

bool IsHostFolder(const std::string& hostPath)
{
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of folder called name: the exact name when present, otherwise the first name in
// byte order that matches ignoring ASCII case, so the choice never depends on directory order.
// The folder's names are kept between lookups, so a miss in a large folder lists it only once.
bool FindEntry(const std::string& folder, const std::string& name, std::string& found)
{
    if (EntryExists(JoinHost(folder, name))) {
        found = name;
        return true;
    }
    const std::shared_ptr<const FolderListing> listing = GetFolderListing(folder);
    return listing != nullptr && listing->FindHostIgnoringAsciiCase(name, found);
}

bool Walk(const std::string& hostFolder, const std::string& prefix, std::vector<std::string>& out)
{
    const std::shared_ptr<const FolderListing> listing = GetFolderListing(hostFolder);
    if (listing == nullptr) return false;
    for (const FolderListing::Name& name : listing->Logical()) {
        const std::string host = JoinHost(hostFolder, name.host);
        struct stat st;
        if (lstat(host.c_str(), &st) != 0) continue;   // removed meanwhile
        if (S_ISDIR(st.st_mode)) {
            if (!Walk(host, prefix + name.logical + "\\", out)) return false;
            continue;
        }
        // A link counts as what it points at, but a link to a folder is never entered.
        if (S_ISLNK(st.st_mode) && stat(host.c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode)) out.push_back(prefix + name.logical);
    }
    return true;
}

// The entry as ListFolder describes it; false when it cannot be examined (a dangling link, an
// entry removed meanwhile), as such an entry could not be opened either.
bool DescribeEntry(const std::string& hostFolder, const FolderListing::Name& name, FolderEntry& entry)
{
    const std::string entryPath = JoinHost(hostFolder, name.host);
    struct stat st;
    if (stat(entryPath.c_str(), &st) != 0) return false;
    struct stat own;
    entry.name = name.logical;
    entry.isFolder = S_ISDIR(st.st_mode);
    entry.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    entry.isLink = lstat(entryPath.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    return true;
}

bool CurrentHostFolder(std::string& path)
{
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) return false;
    path = cwd;
    std::free(cwd);
    return true;
}

// Flushes a folder's entries (names made, renamed or removed in it) to disk.
bool SyncHostFolder(const std::string& hostFolder)
{
    const int fd = open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

bool WriteAll(int fd, const unsigned char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) return false;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

bool ResolvePath(const char* logical, std::string& hostPath, bool forCreate)
{
    if (logical == nullptr || logical[0] == '\0' || HasDrivePrefix(logical)) return false;

    const std::vector<std::string> parts = SplitLogical(logical);
    std::string path;
    if (IsSeparator(logical[0])) {
        path = "/";
    } else if (!CurrentHostFolder(path)) {
        return false;
    }

    // "." and ".." are applied to the name as text, as Windows does, and never climb above the
    // root. What remains is converted once, so a name that exists as written costs one
    // lstat instead of one per component.
    std::vector<std::string> names;
    for (const std::string& part : parts) {
        if (part == ".") continue;
        if (part == "..") {
            if (!names.empty()) {
                names.pop_back();
            } else {
                DropLastHostComponent(path);
            }
            continue;
        }
        std::string utf8;
        if (!Cp932ToUtf8(part, utf8)) return false;
        names.push_back(std::move(utf8));
    }

    std::string exact = path;
    for (const std::string& name : names) exact = JoinHost(exact, name);
    if (EntryExists(exact)) {
        hostPath = std::move(exact);
        return true;
    }

    for (size_t i = 0; i < names.size(); ++i) {
        std::string found;
        if (FindEntry(path, names[i], found)) {
            path = JoinHost(path, found);
        } else if (forCreate && i + 1 == names.size() && IsHostFolder(path)) {
            path = JoinHost(path, names[i]);
        } else {
            return false;
        }
    }
    hostPath = std::move(path);
    return true;
}

bool ToLogicalPath(const std::string& hostPath, std::string& logical)
{
    std::string cp932;
    if (hostPath.empty() || hostPath.find('\0') != std::string::npos ||
        !HostNameToCp932(hostPath, cp932)) {
        return false;
    }
    // 0x2F never occurs as a trail byte, so a plain byte replacement is safe here.
    std::replace(cp932.begin(), cp932.end(), '/', '\\');
    logical = std::move(cp932);
    return true;
}

namespace {

// open(2) flags for an fopen mode, without O_TRUNC (a file is emptied only once it is known to be
// a regular file). False for a mode fopen would not take either.
bool OpenFlagsOf(const char* mode, int& flags, bool& truncate)
{
    const bool update = std::strchr(mode, '+') != nullptr;
    truncate = false;
    switch (mode[0]) {
    case 'r': flags = update ? O_RDWR : O_RDONLY; break;
    case 'w':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT;
        truncate = true;
        break;
    case 'a': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return false;
    }
    if (std::strchr(mode, 'x') != nullptr) flags |= O_EXCL;
    return true;
}

}  // namespace

FILE* OpenFile(const char* logical, const char* mode)
{
    int flags = 0;
    bool truncate = false;
    if (mode == nullptr || !OpenFlagsOf(mode, flags, truncate)) {
        errno = EINVAL;
        return nullptr;
    }
    const bool mayCreate = (flags & O_CREAT) != 0;
    std::string host;
    if (!ResolvePath(logical, host, mayCreate)) {
        errno = ENOENT;
        return nullptr;
    }
    // A logical name only ever means a file: a FIFO must not hold the open until a writer came.
    struct stat st;
    const int fd = OpenRegularFile(host.c_str(), flags, st);
    if (fd < 0) return nullptr;
    const int refused = truncate && ftruncate(fd, 0) != 0 ? errno : 0;
    FILE* file = refused == 0 ? fdopen(fd, mode) : nullptr;
    if (file == nullptr) {
        const int error = refused != 0 ? refused : errno;
        close(fd);
        errno = error;
    }
    return file;
}

namespace {

// The process's umask, read without changing it (setting it to read it back would race with
// other threads creating files). Falls back to the common 022.
mode_t CurrentUmask()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 022;
    char line[256];
    unsigned mask = 022;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    }
    std::fclose(status);
    return static_cast<mode_t>(mask & 0777);
}

}  // namespace

// The name WriteFileAtomic's temporary files begin with (hidden, and never a game file's).
constexpr char kAtomicTempPrefix[] = ".kuvtmp-";

bool WriteFileAtomic(const char* logical, const void* data, size_t length)
{
    if (data == nullptr && length != 0) return false;
    std::string target;
    if (!ResolvePath(logical, target, true)) return false;
    if (IsHostFolder(target)) return false;

    std::string folder = target;
    DropLastHostComponent(folder);
    std::string temp = JoinHost(folder, std::string(kAtomicTempPrefix) + "XXXXXX");
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;

    // mkstemp makes an owner-only file; the replacement keeps the permissions of the regular file
    // it replaces, and anything else (nothing, a link, a device, a FIFO) gets the usual ones (0666
    // less the umask): a link to /dev/zero must not hand its 0666 to a save.
    struct stat old;
    mode_t mode = 0;
    if (lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        mode = 0666 & ~CurrentUmask();
    }
    bool ok = fchmod(fd, mode) == 0;
    ok = ok && WriteAll(fd, static_cast<const unsigned char*>(data), length);
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; the data is already safe, so a failure here is not fatal.
    SyncHostFolder(folder);
    return true;
}

int RemoveStaleAtomicTemps(const char* logicalFolder)
{
    return RemoveStaleAtomicTemps(logicalFolder, nullptr);
}

int RemoveStaleAtomicTemps(const char* logicalFolder, const std::function<bool(const std::string&)>& isOwn)
{
    std::string host;
    if (!ResolvePath(logicalFolder, host) || !IsHostFolder(host)) return 0;
    DIR* dir = opendir(host.c_str());
    if (dir == nullptr) return 0;
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, kAtomicTempPrefix, sizeof kAtomicTempPrefix - 1) == 0) {
            stale.push_back(entry->d_name);
        }
    }
    closedir(dir);
    int removed = 0;
    for (const std::string& name : stale) {
        const std::string path = JoinHost(host, name);
        struct stat st;
        // A folder of that name is nothing a write left.
        if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        if (isOwn) {
            std::string bytes;
            if (!ReadOwnFileAt(AT_FDCWD, path.c_str(), bytes, 64 * 1024) || !isOwn(bytes)) continue;
        }
        if (unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

bool SyncFolder(const char* logical)
{
    std::string host;
    return ResolvePath(logical, host) && SyncHostFolder(host);
}

bool FileExists(const char* logical)
{
    std::string host;
    struct stat st;
    // stat never opens, so a FIFO cannot block here; it is no file to read either.
    return ResolvePath(logical, host) && stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const char* logical)
{
    std::string host;
    return ResolvePath(logical, host) && IsHostFolder(host);
}

bool RemoveFile(const char* logical)
{
    std::string host;
    struct stat st;
    if (!ResolvePath(logical, host) || lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return false;
    }
    return unlink(host.c_str()) == 0;
}

bool RenameFile(const char* fromLogical, const char* toLogical, bool noReplace)
{
    std::string from;
    std::string to;
    struct stat st;
    if (!ResolvePath(fromLogical, from) || lstat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode) ||
        !ResolvePath(toLogical, to, true)) {
        return false;
    }
    if (!noReplace) return std::rename(from.c_str(), to.c_str()) == 0;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails on an existing name just as well.
    if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0;
    if (errno == EEXIST) return false;
    // Nor hard links: the existence check and the rename are two steps here.
    if (lstat(to.c_str(), &st) == 0) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool MakeFolder(const char* logical)
{
    std::string host;
    if (!ResolvePath(logical, host, true)) return false;
    if (mkdir(host.c_str(), 0777) == 0) return true;
    return errno == EEXIST && IsHostFolder(host);
}

bool ListFolder(const char* logicalFolder, std::vector<FolderEntry>& entries)
{
    entries.clear();
    std::string host;
    if (!ResolvePath(logicalFolder, host)) return false;
    const std::shared_ptr<const FolderListing> listing = GetFolderListing(host);
    if (listing == nullptr) return false;
    for (const FolderListing::Name& name : listing->Logical()) {
        FolderEntry entry;
        if (DescribeEntry(host, name, entry)) entries.push_back(std::move(entry));
    }
    return true;
}

namespace {

// The entries at the positions of the folder's kept listing, described as ListFolder does.
template <typename Positions>
bool ListFolderPositions(const char* logicalFolder, Positions positions, std::vector<FolderEntry>& entries)
{
    entries.clear();
    std::string host;
    if (!ResolvePath(logicalFolder, host)) return false;
    const std::shared_ptr<const FolderListing> listing = GetFolderListing(host);
    if (listing == nullptr) return false;
    for (const size_t position : positions(*listing)) {
        FolderEntry entry;
        if (DescribeEntry(host, listing->Logical()[position], entry)) entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

bool ListFolderByPrefix(const char* logicalFolder, const std::string& prefix, std::vector<FolderEntry>& entries)
{
    return ListFolderPositions(
        logicalFolder, [&prefix](const FolderListing& listing) { return listing.FindLogicalByPrefix(prefix); }, entries);
}

bool ListFolderByExtension(const char* logicalFolder, const std::string& extension, std::vector<FolderEntry>& entries)
{
    return ListFolderPositions(
        logicalFolder, [&extension](const FolderListing& listing) { return listing.FindLogicalByExtension(extension); },
        entries);
}

bool ListSubFolders(const char* logicalFolder, std::vector<std::string>& names)
{
    names.clear();
    std::string host;
    if (!ResolvePath(logicalFolder, host)) return false;
    const std::shared_ptr<const FolderListing> listing = GetFolderListing(host);
    if (listing == nullptr) return false;
    for (const size_t position : listing->Folders()) names.push_back(listing->Logical()[position].logical);
    return true;
}

bool WalkFiles(const char* logicalFolder, std::vector<std::string>& relativeNames)
{
    relativeNames.clear();
    std::string host;
    if (!ResolvePath(logicalFolder, host) || !IsHostFolder(host)) return false;
    if (!Walk(host, std::string(), relativeNames)) {
        relativeNames.clear();
        return false;
    }
    return true;
}

bool GetCurrentFolder(std::string& logical)
{
    std::string host;
    return CurrentHostFolder(host) && ToLogicalPath(host, logical);
}

namespace {

// The running program's file as a host path, from /proc/self/exe.
bool ProgramHostFile(std::string& host)
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return false;
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    if (buffer.empty() || buffer[0] != '/') return false;
    host = std::move(buffer);
    return true;
}

}  // namespace

bool GetProgramFile(std::string& logical)
{
    std::string host;
    return ProgramHostFile(host) && ToLogicalPath(host, logical);
}

bool GetProgramFolder(std::string& logical)
{
    std::string host;
    if (!ProgramHostFile(host)) return false;
    DropLastHostComponent(host);
    return ToLogicalPath(host, logical);
}

bool GetDiskSpace(const char* logical, uint64_t& freeBytes, uint64_t& totalBytes)
{
    std::string host;
    struct statvfs info;
    if (!ResolvePath(logical, host) || statvfs(host.c_str(), &info) != 0) return false;
    freeBytes = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    totalBytes = static_cast<uint64_t>(info.f_blocks) * info.f_frsize;
    return true;
}

}  // namespace plat
