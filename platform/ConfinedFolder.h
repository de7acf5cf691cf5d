// plat::CConfinedFolder: removing and renaming entries below one folder without ever leaving it.
//
// The folder is opened once; entries below it are named by relative logical names (CP932, '\'
// or '/' between components) and reached component by component from the open folder, each
// name taken exactly or else as the first entry in byte order that matches ignoring ASCII case,
// as plat::ResolvePath does. A symbolic link is never followed: a link on the way refuses the
// name, and a link as the last component is removed as the link itself. Relative names with a
// drive, a leading separator, an empty, "." or ".." component are refused, so nothing outside
// the folder can be named.
#pragma once

#include <string>
#include <vector>

namespace plat {

enum class RemoveStatus {
    kRemoved,
    kMissing,    // no entry of that name (or a folder on the way is missing)
    kRefused,    // a bad name, a link or a file on the way, or an entry of the other kind
    kNotEmpty,   // the folder still holds entries
    kBusy,       // in use (a mount point, a busy text file): another attempt may succeed
    kFailed,     // anything else (permission, read-only file system): retrying cannot help
};

enum class EntryKind { kNone, kFile, kFolder, kLink, kOther };

class CConfinedFolder {
public:
    CConfinedFolder() = default;
    ~CConfinedFolder();
    CConfinedFolder(const CConfinedFolder&) = delete;
    CConfinedFolder& operator=(const CConfinedFolder&) = delete;

    // Opens an existing folder by its logical name. The folder's own last component may not be
    // a symbolic link (folders above it may). False when it is missing, a link or no folder.
    bool Open(const char* logical);
    bool IsOpen() const { return m_fd >= 0; }

    // What the relative name is, links not followed; kNone also for a refused name.
    EntryKind Examine(const char* relative) const;

    // Removes a file, or a link of any kind as the link itself. A folder is refused.
    RemoveStatus RemoveFile(const char* relative) const;
    // Removes a folder that holds nothing. A link is refused.
    RemoveStatus RemoveEmptyFolder(const char* relative) const;
    // Renames a file, or a link as the link itself, to another name below the folder, replacing
    // a file or link of that name (found ignoring case like any other name). A folder on either
    // side is refused; the folder of the new name must exist. kRemoved stands for "moved".
    RemoveStatus MoveFile(const char* from, const char* to) const;

    // Names (CP932) of the plain files and links directly in the folder named by relative ("" for
    // the open folder itself), without names beginning with a dot, sorted by bytes. False when
    // that folder cannot be reached or read.
    bool ListFiles(const char* relative, std::vector<std::string>& names) const;
    // Names of the folders (not links) directly in it, without names beginning with a dot.
    bool ListFolders(const char* relative, std::vector<std::string>& names) const;
    // The plain files and links left out by ListFiles: those whose names begin with a dot.
    bool ListHiddenFiles(const char* relative, std::vector<std::string>& names) const;

    // Reads a plain file of the current user (no link) of at most limit bytes. False otherwise.
    bool ReadOwnFile(const char* relative, std::string& bytes, size_t limit) const;

private:
    enum class Listed { kFiles, kFolders, kHiddenFiles };
    bool List(const char* relative, Listed which, std::vector<std::string>& names) const;
    // A plain file or link (folder false) or an empty folder (folder true); anything else refused.
    RemoveStatus RemoveEntry(const char* relative, bool folder) const;

    int m_fd = -1;
};

// Splits a relative logical name into its components (CP932). False for a null or empty name,
// one with a drive or a leading separator, and one with an empty, "." or ".." component.
bool SplitRelativeName(const char* relative, std::vector<std::string>& components);

// True when the logical folder is the file system's root or the user's home folder ($HOME),
// compared as the same folder on disk (links and letter case do not hide it).
bool IsRootOrHomeFolder(const char* logical);

// True when the folder is the home folder or a folder above it.
bool IsHomeOrAboveHome(const char* logical);

// True when both logical names reach the same folder on disk.
bool IsSameFolder(const char* a, const char* b);

// True when the folder (its last component no link) belongs to the current user and is closed
// to everybody else, as mkdtemp makes it.
bool IsPrivateFolder(const char* logical);

// Removes the folder inner, then the folder above it, and so on up to and including outer, each
// only while it is empty and no symbolic link, stopping at the first that stays. Nothing is
// removed when outer is not inner or a folder above it, or when outer is the root, the home
// folder or a folder above home. Returns the number of folders removed.
int RemoveEmptyFolderChain(const char* inner, const char* outer);

}  // namespace plat
