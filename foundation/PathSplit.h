// The one path splitter behind every path function: drive, directory, file name, extension.
//
// Paths are CP932 text. '\' and '/' both separate folders; a drive is an ASCII letter and a
// colon. The walk goes character by character, so the trail byte 0x5C of a double-byte character
// (ソ, 表, 能, ...) is never taken for a separator. Parts are dynamic strings: no length limit.
#pragma once

#include <cstddef>
#include <string>

namespace org {

struct PathParts {
    std::string drive;  // "C:" or empty
    std::string dir;    // up to and including the last separator, or empty
    std::string fname;  // the final component up to its last dot
    std::string ext;    // the last dot of the final component and what follows, or empty
};

// Splits path into its four parts; a null path gives four empty parts.
PathParts SplitPath(const char* path);

// True when the last character (not merely the last byte) of the len bytes at text is '\'.
bool EndsWithBackslash(const char* text, size_t len);

// Removes one trailing '\' when the last character is one.
void RemoveTrailingBackslash(std::string& text);

// Offset of the last '\' that is a character of its own; npos when there is none.
size_t FindLastBackslash(const std::string& text);

}  // namespace org
