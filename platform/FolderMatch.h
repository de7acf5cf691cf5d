// Finding a name in a folder the way game data names files: the exact name first, else the same
// name ignoring the case of ASCII letters.
#pragma once

#include <dirent.h>

#include <string>

namespace plat {

// Equal ignoring ASCII case. UTF-8 bytes of non-ASCII characters are all >= 0x80, so folding
// single bytes is exact.
bool EqualIgnoringAsciiCase(const std::string& a, const char* b);

// Reads the open folder to its end and gives the first name in byte order that equals name
// ignoring ASCII case, so the choice never depends on directory order. False when none does.
bool FirstNameIgnoringAsciiCase(DIR* dir, const std::string& name, std::string& found);

}  // namespace plat
