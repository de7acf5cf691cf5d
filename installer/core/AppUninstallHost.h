// The uninstall's view of the application: its registry store, the shortcut names it deletes and
// the shell folders; and the relative paths of its file list.
#pragma once

#include <string>
#include <vector>

#include "installer/core/Uninstall.h"

namespace inst {

class CFileList;
class CInstallerApp;

class CAppUninstallHost : public IUninstallHost {
public:
    explicit CAppUninstallHost(const CInstallerApp& app) : m_app(app) {}
    org::IRegistry& GetRegistry() override;
    void DeleteShortcuts(const char* folder) override;
    bool GetShellFolder(const char* name, std::string& folder) override;

private:
    const CInstallerApp& m_app;
};

// The relative paths of the list's items in list order, empty positions left out.
std::vector<std::string> ListedPaths(const CFileList& files);

}  // namespace inst
