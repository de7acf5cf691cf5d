// Free functions for logical file names: CP932 text with '\' between folders.
//
// Functions that fill a caller's buffer (dst, size) follow one convention: they return false and
// leave dst untouched when an argument is null, size <= 0, or the result together with its
// terminating zero does not fit in size bytes (a result of exactly size characters does not fit);
// otherwise dst holds the result and they return true. Paths of any length are accepted.
//
// Splitting follows org::SplitPath: drive ("C:"), directory, file name, extension, with '\' and
// '/' as separators. "Trailing backslash" always means the last character, so a name ending in a
// double-byte character whose second byte is 0x5C (ソ, 表, 能, 十, 予) does not end with one.
#pragma once

#include <string>

namespace org {
class CString;
}

// Appends "\" unless the text already ends with one. False for a null or empty text.
bool AddBackslash(char* text, int size);
bool AddBackslash(org::CString& text);  // false for a null or empty string, or when out of memory
bool AddBackslash(std::string& text);   // false for an empty string

// Removes one trailing backslash when present. False only for a null text or size < 1.
bool RemoveBackslash(char* text, int size);

// dst keeps its drive, directory and file name and takes the extension of source (none when
// source has none).
bool ChangeExtension(char* dst, int size, const char* source);

// Drive and directory of path without a trailing backslash ("" for a bare file name). False for
// an empty path.
bool GetDirectory(char* dst, int size, const char* path);

// Drive and directory with the last folder removed, without a trailing backslash:
// C:\a\b\c.txt gives C:\a, C:\a\b gives C: (the last component counts as a file name).
// False when the directory holds no folder to remove (C:\x.txt, x.txt).
bool GetParentDirectory(char* dst, int size, const char* path);

// Last folder name of the directory part (C:\game\GRP\bg01 gives GRP), without the folder name's
// own extension. False when there is none.
bool GetLastDirName(char* dst, int size, const char* path);

// Length of the extension including its dot; 0 when there is none or path is null.
int GetExtLength(const char* path);

// File name without extension; false when it is empty.
bool GetPathTitle(char* dst, int size, const char* path);

// File name with extension; false when both are empty.
bool GetFileName(char* dst, int size, const char* path);

// True when path begins with a drive part ("C:").
bool HasDrive(const char* path);

// True when name can only mean something inside the folder it is taken relative to (the game
// folder or an archive): not empty, no drive, not absolute, and no ".." component ('\' and '/'
// both separate). Names that data files carry are checked with it before they are opened.
bool StaysInsideFolder(const char* name);

// Folder of the running program / the process's current folder, as logical names without a
// trailing backslash (the root folder gives "").
bool GetExecPath(char* dst, int size);
bool GetCurrentDir(char* dst, int size);

// True when the folder of pattern holds an entry that is not a folder, whose name does not begin
// with "." and matches the pattern's name part. The name part may hold the wildcards * (any run of
// characters) and ? (one character); ASCII letters match ignoring case, and a trailing ".*" also
// matches a name without extension ("*.*" matches every file). A pattern without a folder part
// looks in the current folder.
bool ExistFile(const char* pattern);

// text becomes the path's file name without extension; false when that is empty (text is then
// empty too). A null path gives false and leaves text alone.
bool SetFileTitleOf(std::string& text, const char* path);

// text becomes the path's extension with its dot; false when there is none (text is then empty
// too). A null path gives false and leaves text alone.
bool SetExtensionOf(std::string& text, const char* path);
