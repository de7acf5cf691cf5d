// The setup program's own marker files: a header line naming the kind, then one entry a line.
#pragma once

#include <string>
#include <vector>

namespace plat {
class CConfinedFolder;
}

namespace inst {

// Reads the marker name in the open folder: a plain file of the current user (no link) of at
// most limit bytes whose first line is header. entries receives the lines after it. False,
// entries empty, otherwise.
bool ReadMarkerFile(const plat::CConfinedFolder& folder, const char* name, const char* header, size_t limit,
                    std::vector<std::string>& entries);

}  // namespace inst
