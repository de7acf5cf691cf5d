/*
 * Opens a game file by trying the folders in the order AddFolder appended them, so an earlier
 * folder hides the same name in a later one, and last the bare name itself.
 */
#include "engine/data/CurrentDir.h"

#include <string>

#include "engine/ErrLog.h"
#include "engine/data/FileCtrl.h"
#include "foundation/PathSplit.h"

namespace kuv {

CCurrentDir::~CCurrentDir()
{
    m_folders.RemoveAll();
}

IFile* CCurrentDir::FileOpen(const char* name, int filter)
{
    if (name == nullptr) {
        WriteErrLog("CCurrentDir::FileOpen(){ pFNname == NULL }\n");
        return nullptr;
    }
    for (org::CListPos<org::CString> pos = m_folders.GetHeadPosition(); pos.IsValid();) {
        const org::CString& folder = m_folders.GetNext(pos).node->value;
        const char* text = folder.GetBuf();
        // GetNext has already advanced pos, so skipping an empty entry, such as the one AddFolder
        // stores for null, cannot stall the loop.
        if (text == nullptr || text[0] == '\0') continue;
        std::string path = text;
        // A folder given with its trailing backslash does not get a second one.
        if (!org::EndsWithBackslash(path.data(), path.size())) path += '\\';
        path += name;
        if (IFile* file = CFileCtrl::OpenRead(path.c_str(), true, filter)) return file;
    }
    return CFileCtrl::OpenRead(name, false, filter);
}

void CCurrentDir::FileClose(IFile* file)
{
    CFileCtrl::Close(file);
}

bool CCurrentDir::AddFolder(const char* folder)
{
    return m_folders.AddTail(org::CString(folder == nullptr ? "" : folder));
}

}  // namespace kuv
