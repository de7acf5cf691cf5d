/*
 * Answers the uninstall's requests through the application object and flattens a file list into
 * plain path strings. The registry store and shortcut deletion are passed straight on.
 */
#include "installer/core/AppUninstallHost.h"

#include "installer/core/FileList.h"
#include "installer/core/InstallerApp.h"
#include "installer/core/Shortcut.h"
#include "installer/core/UninstallSteps.h"

namespace inst {

org::IRegistry& CAppUninstallHost::GetRegistry()
{
    return m_app.Registry();
}

void CAppUninstallHost::DeleteShortcuts(const char* folder)
{
    m_app.DeleteShortcuts(folder);
}

bool CAppUninstallHost::GetShellFolder(const char* name, std::string& folder)
{
    org::CString found;
    // The qualifier is needed: inside this class the plain name finds the member, not the free
    // function.
    if (!inst::GetShellFolder(name, found)) return false;
    folder = WithoutTrailingSeparator(org::ToStdString(found));
    // A name that resolves to an empty folder counts as not found.
    return !folder.empty();
}

std::vector<std::string> ListedPaths(const CFileList& files)
{
    std::vector<std::string> paths;
    for (int32_t i = 0; i < files.GetSize(); ++i) {
        const CFileItem* item = files.GetAt(i);
        if (item != nullptr) paths.push_back(org::ToStdString(item->path));
    }
    return paths;
}

}  // namespace inst
