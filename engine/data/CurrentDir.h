// CCurrentDir: a list of search folders in front of CFileCtrl. The image pool, the sound manager
// and the script control derive from it; their owner fills the folders.
#pragma once

#include "engine/data/GameFile.h"
#include "foundation/List.h"
#include "foundation/String.h"

namespace kuv {

class CCurrentDir {
public:
    CCurrentDir() = default;
    CCurrentDir(const CCurrentDir&) = delete;
    CCurrentDir& operator=(const CCurrentDir&) = delete;
    virtual ~CCurrentDir();

    // Tries each non-empty folder in list order (relative folders count from the base folder):
    // CFileCtrl::OpenRead(folder + "\" + name, deep, filter); the first handle wins. When every
    // folder fails, OpenRead(name, not deep, filter). Null (and a log line) for a null name.
    IFile* FileOpen(const char* name, int filter);
    // CFileCtrl::Close.
    void FileClose(IFile* file);

    // Appends a search folder; false when out of memory. A null folder is stored as empty.
    bool AddFolder(const char* folder);
    org::CList<org::CString>& GetFolders() { return m_folders; }

protected:
    org::CList<org::CString> m_folders;
};

}  // namespace kuv
