// Path, string and system operations of the setup program. Functions that fill a caller's
// buffer (buffer, size) return false and leave the buffer untouched for a null argument, a size
// below 1 or a result that does not fit with its terminator.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/String.h"

namespace inst {

// Copies text and its terminator into the buffer when it fits (the convention above).
bool CopyToBuffer(char* buffer, int size, const std::string& text);

// The running program's file name without folder and extension ("Installer").
bool GetModuleBaseName(char* buffer, int size);
bool GetModuleBaseNameString(org::CString& name);
// The running program's file name as it is on disc, extension included (the copy the relaunch
// and the uninstall entry name).
bool GetModuleFileNameString(org::CString& name);

// Drive and folder of the path without trailing separator; false for an empty path or result.
bool GetDirectoryPart(org::CString& directory, const char* path);
bool GetDirectoryOf(std::string& directory, const char* path);

// Name and extension of the path; false when empty.
bool GetFileNamePart(org::CString& name, const char* path);
org::CString GetFileNamePartString(const char* path);

// Removes one trailing backslash when present (a double-byte character ending in 0x5C is not
// one). False for a null or empty string.
bool RemoveTrailingBackslash(org::CString& text);

// The user's home folder as a logical name ("\home\me"): the folder default destinations are
// made under, in place of the system drive's root. False when $HOME has no logical form.
bool GetHomeFolder(std::string& logical);
bool GetSystemDriveRoot(char* buffer, int size);

// Bytes available to the user on the file system of the path (its nearest existing folder);
// 0 when nothing can be learnt.
uint64_t GetFreeDiskSpace(const char* path);

// Starts a program (logical name; a relative one is taken below the running program's folder)
// without arguments, in a new session and process group; its working folder is workingFolder,
// or the program's own folder when that is null or empty. The program is not waited for. True
// when it started.
bool RunProgram(const char* path, const char* workingFolder);

}  // namespace inst
