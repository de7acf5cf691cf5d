// An installed game in a temporary home folder, with its registry store, for the uninstall and
// rollback tests; and recording stand-ins for the application and the progress dialog.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/RegistryStore.h"
#include "installer/core/Uninstall.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace insttest {

class FakeUninstallHost : public inst::IUninstallHost {
public:
    FakeUninstallHost(org::IRegistry& registry, std::string programs, std::string desktop)
        : m_registry(registry), m_programs(std::move(programs)), m_desktop(std::move(desktop)) {}
    org::IRegistry& GetRegistry() override { return m_registry; }
    void DeleteShortcuts(const char* folder) override { shortcutFolders.push_back(folder); }
    bool GetShellFolder(const char* name, std::string& folder) override;

    std::vector<std::string> shortcutFolders;

private:
    org::IRegistry& m_registry;
    std::string m_programs;
    std::string m_desktop;
};

class RecordingProgress : public inst::IUninstallProgress {
public:
    void SetRange(int maximum) override { range = maximum; }
    void SetPos(int position) override;
    void ShowMessage(const char* text) override { messages.push_back(text); }

    int range = -1;
    int position = -1;
    bool stayedInRange = true;
    std::vector<std::string> messages;
};

// Every entry below a host folder, links not followed: relative UTF-8 path -> "dir", "link to
// <target>" or "file:<contents>".
std::map<std::string, std::string> Snapshot(const std::string& hostFolder);

class UninstallFixture : public ::testing::Test {
protected:
    UninstallFixture();

    // Installs a game the way the install flow leaves it: its listed files in home\Games\<title>,
    // the engine's config.inf and Save\data000.sav beside them, the registry values (MAKE_DIR =
    // home\Games), the uninstall entry and the empty menu folder applications\<brand>\<title>.
    void Install(const inst::UninstallTarget& target);
    void Uninstall(const inst::UninstallTarget& target, bool deleteSaves);
    std::string GameKey(const inst::UninstallTarget& target) const;
    std::string EntryKey(const inst::UninstallTarget& target) const;
    bool HasKey(org::RegHive hive, const std::string& key) const;
    void SetValue(const inst::UninstallTarget& target, const char* name, const std::string& value);

    testsupport::TempDir home;
    testsupport::ScopedEnv homeEnv;
    testsupport::TempDir registryDir;
    org::CRegistryStore registry;
    FakeUninstallHost host;
    RecordingProgress progress;
    inst::UninstallTarget target{"Title", "code", "Brand", "FileInfo.ini"};
    std::vector<std::string> list{"Installer.ini", "Kuv", "data\\a.dat", "data\\sub\\b.dat", "FileInfo.ini"};
    std::map<std::string, std::string> beforeInstall;
};

}  // namespace insttest
