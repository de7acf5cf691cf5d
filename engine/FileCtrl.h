// CFileCtrl: opens game-data files by name. A plain file wins; otherwise the entry of a resource
// archive (".dat") is looked for, and the handle deciphers it while reading. Handles are released
// with CFileCtrl::Close.
#pragma once

#include <cstdint>

#include "engine/GameFile.h"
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

    // A relative name is looked up under the base folder, then under the data-source prefix.
    // deep enables the sub-folder and all-archives searches. Null when nothing is found.
    static IFile* Open(const char* name, uint32_t flags, bool deep, int filter);
    static IFile* OpenRead(const char* name, bool deep, int filter);
    // Deletes the handle; null is allowed. Always true.
    static bool Close(IFile* file);

    // The folder relative names start from (the current folder in this build), fixed on first use.
    static const org::CString& GetBaseFolder();
    // Where game data is found after a minimal installation (the disc's root); empty otherwise.
    static void SetDataSourcePrefix(const char* prefix);
    static const org::CString& GetDataSourcePrefix();
};

}  // namespace kuv
