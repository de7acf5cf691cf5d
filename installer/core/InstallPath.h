// The destination-folder check and the path splitter it uses.
#pragma once

#include <string>

#include "foundation/String.h"

namespace plat {
class CMountTable;
}

namespace inst {

// Results of ValidateInstallPath; the install dialogs pick their messages by them.
enum InstallPathResult : int {
    kPathValid = 0,
    kPathBadForm = 1,         // not an absolute folder, the root, the home folder, bad names
    kPathTooLong = 2,         // more than kMaxInstallPath bytes
    kPathBadCharacter = 3,    // /,;*?"<>|: a doubled separator, control or unconvertible bytes
    kPathDriveUnknown = 4,    // kept for the dialogs' table; no folder here gives it
    kPathNoRoot = 5,          // kept for the dialogs' table; no folder here gives it
    kPathOpticalDisc = 6,     // the folder lies on a mounted CD or DVD
};

constexpr int kMaxInstallPath = 260;

// Checks a destination folder (logical CP932 name, '\' separated, absolute). Steps, in order:
// longer than kMaxInstallPath: 2; not absolute (relative, or with a drive): 1; a forbidden
// character, a colon, two separators in a row, a control byte or text with no CP932 meaning: 3;
// a name that begins or ends with a blank or a dot (so "." and ".." too): 1; the root or the
// user's home folder itself, or an existing folder that is a symbolic link: 1; on an optical disc (the nearest existing folder of the path,
// looked up in the mount table): 6; otherwise 0. Character searches step over double-byte
// characters. The mount table overload is for tests.
int ValidateInstallPath(const char* path);
int ValidateInstallPath(const char* path, const plat::CMountTable& mounts);

// The drive and folder parts of a path (org::SplitPath): GetDrive gives "C:" or "", GetDir the
// folder part with its trailing separator ("\Games\Title\").
class CPathSplit {
public:
    static org::CString GetDrive(const char* path);
    static org::CString GetDir(const char* path);
};

}  // namespace inst
