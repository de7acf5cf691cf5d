// The application's side of the uninstall and the rollback: its registry, its shortcut names and
// the shell folders.
#pragma once

#include <string>
#include <vector>

#include "installer/core/Uninstall.h"

namespace inst {

class CFileList;
class CInstallerApp;

class CAppUninstallHost : public IUninstallHost {
public:
    explicit CAppUninstallHost(CInstallerApp& app) : m_app(app) {}
    org::IRegistry& GetRegistry() override;
    void DeleteShortcuts(const char* folder) override;
    bool GetShellFolder(const char* name, std::string& folder) override;

private:
    CInstallerApp& m_app;
};

// The relative paths of a file list, in list order, empty positions left out.
std::vector<std::string> ListRelativePaths(const CFileList& files);

}  // namespace inst
