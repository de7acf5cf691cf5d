/*
 * Names are compared byte by byte with only A to Z folded, and a folder scan uses that comparison
 * to pick one match.
 */
#include "platform/FolderMatch.h"

#include <cstring>

namespace plat {

bool EqualIgnoringAsciiCase(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    if (length != a.size()) return false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Capitals sort first: with both "bg.png" and "BG.PNG" present, asking for "bg.png" gives
// "BG.PNG", so a caller that prefers the exact name must look for it beforehand. found is
// untouched when nothing matches.
bool FirstNameIgnoringAsciiCase(DIR* dir, const std::string& name, std::string& found)
{
    std::string best;
    bool any = false;
    while (const dirent* entry = readdir(dir)) {
        if (!EqualIgnoringAsciiCase(name, entry->d_name)) continue;
        if (!any || best.compare(entry->d_name) > 0) {
            best = entry->d_name;
            any = true;
        }
    }
    if (any) found = std::move(best);
    return any;
}

}  // namespace plat
