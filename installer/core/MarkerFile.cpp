/*
 * Reads a marker through the open folder, splits it at line feeds and hands over the lines after a
 * matching header.
 */
#include "installer/core/MarkerFile.h"

#include "platform/ConfinedFolder.h"

namespace inst {

bool ReadMarkerFile(const plat::CConfinedFolder& folder, const char* name, const char* header, size_t limit,
                    std::vector<std::string>& entries)
{
    entries.clear();
    std::string text;
    if (!folder.ReadOwnFile(name, text, limit)) return false;
    std::vector<std::string> lines;
    // A final line feed adds no empty entry: "H\na\n" gives "H" and "a". A blank line in between
    // stays as an empty entry.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty() || lines[0] != header) return false;
    entries.assign(lines.begin() + 1, lines.end());
    return true;
}

}  // namespace inst
