#include "installer/core/AppUninstallHost.h"

#include "installer/core/FileList.h"
#include "installer/core/InstallerApp.h"
#include "installer/core/Shortcut.h"

namespace inst {

org::IRegistry& CAppUninstallHost::GetRegistry() { return m_app.Registry(); }

void CAppUninstallHost::DeleteShortcuts(const char* folder) { m_app.DeleteShortcuts(folder); }

bool CAppUninstallHost::GetShellFolder(const char* name, std::string& folder)
{
    org::CString found;
    if (!inst::GetShellFolder(name, found)) return false;
    folder = org::ToStdString(found);
    return true;
}

std::vector<std::string> ListRelativePaths(const CFileList& files)
{
    std::vector<std::string> paths;
    for (int32_t i = 0; i < files.GetSize(); ++i) {
        if (const CFileItem* item = files.GetAt(i)) paths.push_back(org::ToStdString(item->path));
    }
    return paths;
}

}  // namespace inst
