// The bridge between the engine's logical file names and the host file system.
//
// Logical names are CP932 text with '\' as separator, absolute ("\home\me\game\x.png") or
// relative to the process's current folder ("data\bg01.png"). '/' separates as well, empty
// components are ignored, and "." and ".." are applied to the name as text (".." never climbs
// above the root). A drive prefix ("C:") has no meaning on this system and is refused. Every component is converted to UTF-8 and looked up
// exactly; when that fails, the first entry of the folder whose name matches ignoring ASCII case
// (in sorted order) is taken; the names of a folder are read once for that and kept until the
// folder changes. This is the only code that knows about '/' and UTF-8 file names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// Resolves a logical name to an absolute host path (UTF-8, '/'). With forCreate, the last
// component may be missing and is then used as given (its folder must exist). False when a
// folder on the way is missing, a name has no UTF-8 form, the name is empty, or it carries a
// drive prefix.
bool ResolvePath(const char* logical, std::string& hostPath, bool forCreate = false);

// Host path (UTF-8, '/') back to a logical CP932 name with '\'. False when not representable:
// no CP932 form, a '\' inside a name, or a character that CP932 holds only approximately ("¥"
// would come back as a separator), so every logical name given out resolves to its own entry.
bool ToLogicalPath(const std::string& hostPath, std::string& logical);

// fopen on a logical name. Modes beginning with 'w' or 'a' may create the last component.
// Only regular files are opened, and the open never blocks: a folder gives null with errno
// EISDIR; a FIFO, socket or device (also behind a symbolic link) null with errno ENXIO, and a 'w'
// mode has not emptied anything then. An unresolvable name gives errno ENOENT.
FILE* OpenFile(const char* logical, const char* mode);

// Writes data to a temporary file in the target's folder, checks every write, flushes it to disk
// and renames it over the target. On any failure the old file is left as it was and the result
// is false. The new file keeps the old one's permissions (a new file gets 0666 less the umask);
// a symbolic link at the target is replaced by the file itself.
bool WriteFileAtomic(const char* logical, const void* data, size_t length);
// Removes the temporary files that WriteFileAtomic calls killed half-way left in a folder (plain
// files only, links as themselves). Only while no write to that folder can be under way. How many
// were removed.
int RemoveStaleAtomicTemps(const char* logicalFolder);
// The same in a folder others write to as well: only plain files of the current user whose whole
// contents (at most 64 KiB) the caller recognises as its own.
int RemoveStaleAtomicTemps(const char* logicalFolder, const std::function<bool(const std::string&)>& isOwn);
// Flushes the names made, renamed or removed in a folder to disk, so that a later change
// elsewhere cannot outlive them after a crash. False when the folder cannot be opened or synced.
bool SyncFolder(const char* logical);

bool FileExists(const char* logical);     // an existing regular file (links followed)
bool FolderExists(const char* logical);
bool RemoveFile(const char* logical);
// Renames a file (not a folder) within one file system. With noReplace an existing destination
// makes it fail and stays as it was; otherwise it is replaced atomically.
bool RenameFile(const char* fromLogical, const char* toLogical, bool noReplace);
bool MakeFolder(const char* logical);     // one level; true when it already exists

struct FolderEntry {
    std::string name;   // CP932
    bool isFolder;
    uint64_t size;      // bytes, 0 for folders
    // The entry itself is a symbolic link (isFolder and size describe its target). Searches that
    // descend into sub-folders skip linked folders, so a link loop cannot trap them.
    bool isLink = false;
};

// The entries of one folder (without "." and ".."), sorted by name bytes. Entries whose names
// have no logical form (see ToLogicalPath) and entries that cannot be examined (dangling links)
// are skipped. Links count as what they point at (isLink tells them apart). False when the
// folder cannot be read.
bool ListFolder(const char* logicalFolder, std::vector<FolderEntry>& entries);

// The entries of ListFolder whose names begin with prefix, ignoring ASCII case as CompareNoCase
// does. Only those entries are examined: the folder's names are kept between calls (see
// FolderListing.h), so a lookup in a folder of thousands of files costs about as much as in a
// small one.
bool ListFolderByPrefix(const char* logicalFolder, const std::string& prefix, std::vector<FolderEntry>& entries);
// The same for the entries whose extension (the name's last '.' and what follows; "" for none)
// equals extension ignoring ASCII case.
bool ListFolderByExtension(const char* logicalFolder, const std::string& extension, std::vector<FolderEntry>& entries);

// The names of a folder's entries that are folders themselves (links to folders are not), sorted
// as ListFolder sorts them, from the kept names.
bool ListSubFolders(const char* logicalFolder, std::vector<std::string>& names);

// Every file below a folder, depth first in sorted order, as logical names relative to it
// ("sub\x.png"). Symbolic links to folders are not followed, so a loop cannot trap the walk;
// links to files are listed. False (and nothing listed) when any folder on the way cannot be read.
bool WalkFiles(const char* logicalFolder, std::vector<std::string>& relativeNames);

// The process's current folder and the running program's folder, as logical names without a
// trailing separator (the root itself is "\"), and the running program's file.
bool GetCurrentFolder(std::string& logical);
bool GetProgramFolder(std::string& logical);
bool GetProgramFile(std::string& logical);

// Free space for the caller and total size of the file system holding the path; false on failure.
bool GetDiskSpace(const char* logical, uint64_t& freeBytes, uint64_t& totalBytes);

}  // namespace plat
