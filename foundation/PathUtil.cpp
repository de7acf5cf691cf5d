/*
 * Cuts paths into drive, directory, name and extension, joins the wanted pieces again, and tests
 * wildcard names against a folder's listing. The functions that fill a buffer from a path check
 * their arguments, let SplitPath copy the parts into strings, trim the joined result and call
 * CopyResult last. Since the result is complete before the first byte is written, dst and path may
 * be the same buffer. ExistFile goes another way: it lists the folder and passes each candidate
 * through MatchFileName to MatchWildcard. No state is kept between calls.
 */
#include "foundation/PathUtil.h"

#include <cstring>
#include <vector>

#include "foundation/PathSplit.h"
#include "foundation/String.h"
#include "platform/HostPath.h"
#include "platform/Sjis.h"

using org::PathParts;
using org::SplitPath;

namespace {

// The caller-buffer convention: all or nothing, and the terminator must fit too.
bool CopyResult(char* dst, int size, const std::string& result)
{
    if (dst == nullptr || size <= 0) return false;
    if (result.size() >= static_cast<size_t>(size)) return false;
    std::memcpy(dst, result.c_str(), result.size() + 1);
    return true;
}

bool ArgumentsValid(const char* dst, int size, const char* path)
{
    return dst != nullptr && size > 0 && path != nullptr;
}

// The backslash is trimmed before CopyResult measures the text, so a folder that fits only without
// it is still accepted.
bool CopyHostFolder(bool (*query)(std::string&), char* dst, int size)
{
    if (dst == nullptr || size <= 0) return false;
    std::string folder;
    if (!query(folder)) return false;
    org::RemoveTrailingBackslash(folder);
    return CopyResult(dst, size, folder);
}

bool IsAsciiUpper(unsigned char c)
{
    return c >= 'A' && c <= 'Z';
}

// Only A to Z change; bytes from 0x80 up, such as single-byte katakana, pass through whatever the
// locale is.
unsigned char FoldAscii(unsigned char c)
{
    return IsAsciiUpper(c) ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// One character of a pattern against one character of a name: single-byte characters ignoring
// ASCII case, double-byte characters exactly.
bool SameChar(const char* pattern, const char* name)
{
    const size_t patternLength = static_cast<size_t>(plat::NextChar(pattern) - pattern);
    const size_t nameLength = static_cast<size_t>(plat::NextChar(name) - name);
    if (patternLength != nameLength) return false;
    if (patternLength == 1) {
        return FoldAscii(static_cast<unsigned char>(*pattern)) ==
               FoldAscii(static_cast<unsigned char>(*name));
    }
    return std::memcmp(pattern, name, patternLength) == 0;
}

// Greedy match with one backtracking point per '*', so the cost stays linear times the number
// of stars instead of growing exponentially with them.
bool MatchWildcard(const char* pattern, const char* name)
{
    // Both belong to the latest '*': starPattern is the pattern just after it, starName the place
    // in name where its run currently ends. For "a*bc" against "abbc" the star first takes
    // nothing, 'c' then fails on the second 'b', the run grows to "b", and "bc" matches the rest.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern != '\0' && (*pattern == '?' || SameChar(pattern, name))) {
            // NextChar steps over whole characters, so '?' uses up both bytes of a double-byte
            // character.
            pattern = plat::NextChar(pattern);
            name = plat::NextChar(name);
        } else if (starPattern != nullptr) {
            // The latest star takes one more character and the pattern restarts behind it. Earlier
            // stars need no retry, because lengthening the latest one covers the same remaining
            // names.
            starName = plat::NextChar(starName);
            name = starName;
            pattern = starPattern;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // Stars left over match an empty run; any other remaining pattern character means the name was
    // too short.
    return *pattern == '\0';
}

// As the system's listing does, a trailing ".*" also matches a name without extension.
bool MatchFileName(const std::string& pattern, const char* name)
{
    if (MatchWildcard(pattern.c_str(), name)) return true;
    const size_t n = pattern.size();
    // "*.*" needs a dot and so fails on "README" above; cut to "*" it matches. In the same way
    // "save.*" finds "save".
    if (n >= 2 && pattern.compare(n - 2, 2, ".*") == 0) {
        return MatchWildcard(pattern.substr(0, n - 2).c_str(), name);
    }
    return false;
}

}  // namespace

bool AddBackslash(char* text, int size)
{
    if (text == nullptr || size <= 0) return false;
    const size_t length = std::strlen(text);
    if (length == 0) return false;
    if (org::EndsWithBackslash(text, length)) return true;
    // Two more bytes are needed, the backslash and the terminator: a text of 4 characters needs a
    // size of at least 6.
    if (length + 2 > static_cast<size_t>(size)) return false;
    text[length] = '\\';
    text[length + 1] = '\0';
    return true;
}

bool AddBackslash(org::CString& text)
{
    const uint32_t length = text.GetLength();
    if (text.IsNull() || length == 0) return false;
    if (org::EndsWithBackslash(text.GetBuffer(), length)) return true;
    text.Append("\\");
    // Success is read from the length, which has grown by exactly one byte only if the append took
    // place.
    return text.GetLength() == length + 1;
}

bool AddBackslash(std::string& text)
{
    if (text.empty()) return false;
    if (!org::EndsWithBackslash(text.data(), text.size())) text += '\\';
    return true;
}

bool RemoveBackslash(char* text, int size)
{
    if (text == nullptr || size < 1) return false;
    const size_t length = std::strlen(text);
    if (org::EndsWithBackslash(text, length)) text[length - 1] = '\0';
    return true;
}

// dst is input as well as output, so it must hold a terminated path on entry. With dst
// "C:\a\b.txt" and source "x.png" the result is "C:\a\b.png".
bool ChangeExtension(char* dst, int size, const char* source)
{
    if (!ArgumentsValid(dst, size, source)) return false;
    const PathParts target = SplitPath(dst);
    return CopyResult(dst, size,
                      target.drive + target.dir + target.fname + SplitPath(source).ext);
}

bool GetDirectory(char* dst, int size, const char* path)
{
    if (!ArgumentsValid(dst, size, path) || *path == '\0') return false;
    const PathParts parts = SplitPath(path);
    std::string result = parts.drive + parts.dir;
    // For "C:\x.txt" the joined text "C:\" becomes "C:".
    org::RemoveTrailingBackslash(result);
    return CopyResult(dst, size, result);
}

bool GetParentDirectory(char* dst, int size, const char* path)
{
    if (!ArgumentsValid(dst, size, path)) return false;
    const PathParts parts = SplitPath(path);
    std::string dir = parts.dir;
    if (dir.empty()) return false;
    org::RemoveTrailingBackslash(dir);
    // For C:\a\b\c.txt, dir is now "\a\b" and cut is 2; keeping 3 characters gives "\a\", and the
    // final trim makes the result "C:\a". For C:\x.txt, dir is already empty here, so no backslash
    // is found.
    const size_t cut = org::FindLastBackslash(dir);
    if (cut == std::string::npos) return false;
    dir.resize(cut + 1);
    std::string result = parts.drive + dir;
    org::RemoveTrailingBackslash(result);
    return CopyResult(dst, size, result);
}

bool GetLastDirName(char* dst, int size, const char* path)
{
    if (!ArgumentsValid(dst, size, path)) return false;
    std::string dir = SplitPath(path).dir;
    org::RemoveTrailingBackslash(dir);
    // With its trailing backslash gone, the last folder stands where a file name would, so a
    // second split isolates it. A folder "GRP.old" therefore gives "GRP".
    const std::string name = SplitPath(dir.c_str()).fname;
    if (name.empty()) return false;
    return CopyResult(dst, size, name);
}

int GetExtLength(const char* path)
{
    if (path == nullptr) return 0;
    return static_cast<int>(SplitPath(path).ext.size());
}

bool GetPathTitle(char* dst, int size, const char* path)
{
    if (!ArgumentsValid(dst, size, path)) return false;
    const std::string title = SplitPath(path).fname;
    if (title.empty()) return false;
    return CopyResult(dst, size, title);
}

bool GetFileName(char* dst, int size, const char* path)
{
    if (!ArgumentsValid(dst, size, path)) return false;
    const PathParts parts = SplitPath(path);
    const std::string name = parts.fname + parts.ext;
    if (name.empty()) return false;
    return CopyResult(dst, size, name);
}

bool HasDrive(const char* path)
{
    return !SplitPath(path).drive.empty();
}

bool StaysInsideFolder(const char* name)
{
    if (name == nullptr || name[0] == '\0' || name[0] == '\\' || name[0] == '/' || HasDrive(name)) return false;
    // Byte by byte: a double-byte character whose second byte is '\\' only splits a name further,
    // which can refuse a name but never lets a ".." through.
    const char* component = name;
    // The loop also handles the terminating zero, so the last component is checked like the
    // others. "a\..\b" and "a\.." are refused, while "a..b" and "..." pass because their
    // components are not exactly two dots.
    for (const char* p = name;; ++p) {
        if (*p != '\0' && *p != '\\' && *p != '/') continue;
        if (p - component == 2 && component[0] == '.' && component[1] == '.') return false;
        if (*p == '\0') return true;
        component = p + 1;
    }
}

bool GetExecPath(char* dst, int size)
{
    return CopyHostFolder(plat::GetProgramFolder, dst, size);
}

bool GetCurrentDir(char* dst, int size)
{
    return CopyHostFolder(plat::GetCurrentFolder, dst, size);
}

bool ExistFile(const char* pattern)
{
    if (pattern == nullptr) return false;
    const PathParts parts = SplitPath(pattern);
    // The extension is joined back on because the matcher treats the dot as an ordinary character.
    const std::string name = parts.fname + parts.ext;
    if (name.empty()) return false;

    std::string folder = parts.drive + parts.dir;
    // An empty folder here means the current one. A lone "\" keeps its backslash, since trimming
    // it would leave an empty name and lose the root.
    if (folder.empty()) {
        if (!plat::GetCurrentFolder(folder)) return false;
    } else if (folder != "\\") {
        org::RemoveTrailingBackslash(folder);
    }

    std::vector<plat::FolderEntry> entries;
    if (!plat::ListFolder(folder.c_str(), entries)) return false;
    for (const plat::FolderEntry& entry : entries) {
        if (entry.isFolder || entry.name.empty() || entry.name[0] == '.') continue;
        if (MatchFileName(name, entry.name.c_str())) return true;
    }
    return false;
}

bool SetFileTitleOf(std::string& text, const char* path)
{
    if (path == nullptr) return false;
    // The split yields its own string before text is assigned, so path may point into text.
    text = SplitPath(path).fname;
    return !text.empty();
}

bool SetExtensionOf(std::string& text, const char* path)
{
    if (path == nullptr) return false;
    text = SplitPath(path).ext;
    return !text.empty();
}
