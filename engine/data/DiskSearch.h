// FindDiskFile: the plain-file half of the game-data lookup. Names are logical (CP932, '\');
// entries of a folder are matched ignoring ASCII case (double-byte characters exactly) and
// visited in name order, the order plat::ListFolder gives. Folders' names are kept between
// lookups (plat::ListFolderByPrefix), so a large folder costs a lookup, not a listing.
#pragma once

#include <string>

namespace kuv {

// Looks for the disk file name:
// 1. an entry of the name's folder called the name's file name; when there is none, the entries
//    called file name + "." + any extension ("bg01" finds "bg01.png");
// 2. the first of those entries that is not a folder and, with filter 1 (CFileCtrl::kFilterImage),
//    has the extension ".png", ".jpg" or ".bmp" wins: found is the name with that entry's
//    extension ("...\BG01" and the disk file "bg01.png" give "...\BG01.png");
// 3. otherwise, with deep, the same search in every sub-folder of the name's folder, depth first
//    in name order. Symbolic links to folders are not entered, so a link loop cannot trap it.
// False when nothing is found; found is then unchanged.
bool FindDiskFile(const char* name, bool deep, int filter, std::string& found);

}  // namespace kuv
