// The file-information ini: the installable files ("file_N") and install types ("type_N") of a
// game, and its section "system" (title, brand and code name). The same format serves the
// setup program's own list and the per-title lists of the file check.
//
// Sections are read from number 0 upwards until the first missing number; there is no cap on
// their number. Keys of "file_N": path, size, id, type, discno, ver. Keys of "type_N": name,
// comment, insttype. The whole list is checked before anyone can act on it: a file whose path is
// empty, absolute, carries a drive or holds an empty, "." or ".." part, or whose size is not an
// unsigned decimal that fits in 64 bits, makes the whole list an error.
#pragma once

#include <cstdint>
#include <string>

namespace org {
class CIniFile;
}

namespace inst {

class CFileList;
class CTypeList;

// True when a relative path from a list is safe to join below a folder: not empty, no drive or
// ':' at all, no leading separator, and every part between '\' or '/' is non-empty and neither
// "." nor "..". Double-byte characters are stepped over.
bool IsSafeRelativePath(const char* path);

// Reads an unsigned decimal byte count: leading blanks, then digits only, up to the end of the
// text. False for anything else (a sign, other characters, no digits, a value over 64 bits).
bool ParseFileSize(const char* text, uint64_t& size);

// Builds the file and type lists (both cleared first) from the ini. Each type's size is the sum
// of the sizes of its files. False, with the lists cleared and the offending section named in
// error (CP932, e.g. "file_3"), when a file entry is refused as described above.
bool ReadFileInfo(const org::CIniFile& ini, CFileList& files, CTypeList& types, std::string& error);

}  // namespace inst
