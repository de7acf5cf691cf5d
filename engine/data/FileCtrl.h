// CFileCtrl: opens game-data files by name. A plain file wins; otherwise the entry of a resource
// archive (".dat") is looked for, and the handle deciphers it while reading. Handles are released
// with CFileCtrl::Close.
#pragma once

#include <cstdint>

#include "engine/data/GameFile.h"
#include "foundation/String.h"

namespace kuv {

class CFileCtrl {
public:
    // Open flags, as the original class library numbered them.
    static constexpr uint32_t kOpenRead = 0x0000;
    static constexpr uint32_t kOpenReadWrite = 0x0002;
    static constexpr uint32_t kShareDenyNone = 0x0040;

    // Image filter values of Open: 1 accepts only ".png", ".jpg" and ".bmp" plain files.
    static constexpr int kFilterNone = 0;
    static constexpr int kFilterImage = 1;

    CFileCtrl() = delete;

    // A relative name (no drive, not starting with a backslash) is looked up under the base
    // folder, then - only when that fails and a data-source prefix is set - under the prefix (a
    // relative prefix counts from the base folder). An absolute name is searched:
    //  1. as a plain file (DiskSearch.h: ASCII case ignored, "bg01" finds "bg01.png"; filter
    //     kFilterImage accepts only .png, .jpg and .bmp; deep adds the sub-folders);
    //  2. with deep, as an entry of every ".dat" archive of its folder, asked for the file name;
    //  3. in the archives of the folders on its way up to the base folder: for base\GRP\sub\x,
    //     base\GRP\sub.dat and then base\GRP.dat are asked for "x", and each also for the path
    //     relative to the folder it stands for ("sub\x" in base\GRP.dat). Archives outside
    //     the base folder are never asked for a name inside it (base\x asks no archive); a name
    //     outside the base folder walks up to the root.
    // Archive entries are never filtered and always read-only; kOpenReadWrite opens a plain file
    // for update; kShareDenyNone has no effect here. Names of any length are accepted. Null when
    // nothing is found; bad input (null or empty name, malformed archives) also writes a line to
    // the error log. The handle's name is the name found; for an archive entry, the path it would
    // have if its archive were unpacked beside it, ending in the name as requested.
    static IFile* Open(const char* name, uint32_t flags, bool deep, int filter);
    // Open with kOpenRead | kShareDenyNone.
    static IFile* OpenRead(const char* name, bool deep, int filter);
    // Deletes the handle; null is allowed. Always true.
    static bool Close(IFile* file);

    // The folder relative names start from (the current folder in this build), fixed on first
    // use, without a trailing backslash ("" for the root).
    static const org::CString& GetBaseFolder();
    // Where game data is found after a minimal installation (the disc's root); empty otherwise.
    // Set at start-up, before handles are opened from other threads.
    static void SetDataSourcePrefix(const char* prefix);
    static const org::CString& GetDataSourcePrefix();

    // Forgets the base folder, so the next use takes the current folder again, and clears the
    // data-source prefix. For tests, which give each case a folder of its own.
    static void ResetForTesting();
};

}  // namespace kuv
