// The install run over a shell and dialogs without windows: a small disc of four files in two
// install types, a home folder of its own (default destination, menu and desktop folders) and the
// registry store in a temporary folder. The copy is the real copy worker.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "foundation/IniFile.h"
#include "foundation/RegistryStore.h"
#include "installer/core/AppUninstallHost.h"
#include "installer/core/CopyWorker.h"
#include "installer/core/FileCheckJobs.h"
#include "installer/core/FileList.h"
#include "installer/core/InstallFlow.h"
#include "installer/core/InstallRecord.h"
#include "installer/core/InstallerApp.h"
#include "installer/core/Shortcut.h"
#include "installer/core/TypeList.h"
#include "platform/HostPath.h"
#include "tests/installer/FakeInstallerShell.h"
#include "tests/installer/UninstallFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using inst::CheckOutcome;
using inst::InstallOutcome;
using testsupport::ScopedEnv;
using testsupport::TempDir;

const char kKey[] = "Software\\TestBrand\\TestCode";
const char kTitle[] = "テストゲーム";

// The copy's questions: every one answered with Cancel, and counted.
class CancellingCopyUser : public inst::ICopyUser {
public:
    int MessageBox(const char*, const char*, int) override
    {
        ++questions;
        return plat::ID_CANCEL;
    }
    int AskForDisc(const char*, const char*, int, const std::function<bool()>&) override
    {
        ++questions;
        return plat::ID_CANCEL;
    }
    int questions = 0;
};

// The flow's dialogs, scripted by the test.
class ScriptedFlowUi : public inst::IInstallFlowUi {
public:
    int MessageBox(const char* text, const char* caption, int type) override
    {
        boxes.push_back(std::string(text) + "|" + (caption != nullptr ? caption : ""));
        (void)type;
        return plat::ID_OK;
    }
    bool RunInstallTypeDlg(inst::InstallSettings& settings, const inst::CFileList&) override
    {
        ++typeDialogs;
        if (!acceptTypeDialog) return false;
        settings.destination = destination.c_str();
        settings.fileCheck = fileCheck ? 1 : 0;
        return true;
    }
    bool RunCustomInstallDlg(inst::CTypeList&, org::CString&) override { return false; }
    bool RunShortcutDlg(uint8_t (&)[inst::kShortcutFlagCount]) override { return false; }
    bool RunCopy(const inst::CFileList& files, const inst::CopySettings& settings,
                 inst::CInstallRecord& record) override
    {
        ++copies;
        copiedList = files;
        CancellingCopyUser user;
        inst::CCopyWorker worker(&files, settings, user, record);
        worker.Run();
        if (afterCopy) afterCopy();
        return worker.IsCompleted();
    }
    void RunRollback(const inst::CreatedByRun& created, const inst::UninstallTarget& target) override
    {
        ++rollbacks;
        rolledBack = created;
        if (onRollback) onRollback(created, target);
    }
    CheckOutcome RunInstallCheck(const inst::CFileList& files, const char* listPath) override
    {
        ++checks;
        checkedList = listPath;
        return check ? check(files, listPath) : checkOutcome;
    }

    std::string destination;
    bool acceptTypeDialog = true;
    bool fileCheck = true;
    CheckOutcome checkOutcome = CheckOutcome::kAllCorrect;
    std::function<void(const inst::CreatedByRun&, const inst::UninstallTarget&)> onRollback;
    std::function<void()> afterCopy;
    std::function<CheckOutcome(const inst::CFileList&, const char*)> check;   // unset: checkOutcome

    std::vector<std::string> boxes;
    int typeDialogs = 0;
    int copies = 0;
    int rollbacks = 0;
    int checks = 0;
    std::string checkedList;
    inst::CFileList copiedList;
    inst::CreatedByRun rolledBack;
};

// A registry store whose writes (and removals) of one value name fail.
class FailingRegistry : public org::CRegistryStore {
public:
    FailingRegistry(const char* folder, std::string failing) : CRegistryStore(folder), m_failing(std::move(failing)) {}
    bool SetValue(org::RegHive hive, const char* keyPath, const char* valueName, const char* value) override
    {
        if (m_failing == valueName) return false;
        return CRegistryStore::SetValue(hive, keyPath, valueName, value);
    }
    bool DeleteValue(org::RegHive hive, const char* keyPath, const char* valueName) override
    {
        if (m_failing == std::string("-") + valueName) return false;
        return CRegistryStore::DeleteValue(hive, keyPath, valueName);
    }

private:
    std::string m_failing;
};

std::string ValueOf(const org::IRegistry& registry, org::RegHive hive, const char* key, const char* name)
{
    org::CString value;
    if (!registry.QueryValue(hive, key, name, value)) return "<missing>";
    return org::ToStdString(value);
}

class InstallFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_temp.WriteHostFile("home/Desktop/.keep", "");
        m_temp.WriteHostFile("disc/Installer.ini",
                             "[SYSTEM]\r\nTITLE=テストゲーム\r\nNAME=TestCode\r\nCOMPANY=Test\r\nBRAND=TestBrand\r\n"
                             "HELP=manual.html\r\nEXEC=Kuv\r\nFILE_INFO=finfo\\T.ini\r\nDISC=1\r\n\r\n"
                             "[LINK_EXE]\r\nKuv=テストゲーム\r\n\r\n[LINK_HELP]\r\nmanual.html=テストゲーム マニュアル\r\n");
        m_temp.WriteHostFile("disc/Kuv", "#!/bin/sh\ntouch started\n");
        m_temp.WriteHostFile("disc/manual.html", "<p>manual</p>");
        m_temp.WriteHostFile("disc/GRP/b.txt", "picture");
        m_temp.WriteHostFile("disc/finfo/T.ini",
                             "[system]\r\ntitle=テストゲーム\r\nbrand=TestBrand\r\ncode_name=TestCode\r\n\r\n"
                             "[file_0]\r\npath=Kuv\r\nsize=24\r\ntype=0\r\ndiscno=1\r\n\r\n"
                             "[file_1]\r\npath=manual.html\r\nsize=13\r\ntype=0\r\ndiscno=1\r\n\r\n"
                             "[file_2]\r\npath=Installer.ini\r\nsize=0\r\ntype=0\r\ndiscno=1\r\n\r\n"
                             "[file_3]\r\npath=GRP\\b.txt\r\nsize=7\r\ntype=1\r\ndiscno=1\r\n\r\n"
                             "[type_0]\r\nname=base\r\ncomment=c0\r\ninsttype=0\r\n\r\n"
                             "[type_1]\r\nname=grp\r\ncomment=c1\r\ninsttype=1\r\n\r\n");
        m_ui.destination = m_temp.LogicalOf("home\\Games\\Test\\Game");
    }

    // Starts the setup program on the disc in mode 1 and runs the install flow from its menu.
    InstallOutcome RunInstall(org::IRegistry& registry)
    {
        InstallOutcome outcome = InstallOutcome::kCancelled;
        m_shell.onMainMenu = [&](inst::CInstallerApp& app) { outcome = inst::CInstallFlow(app, m_ui).Run(); };
        inst::CInstallerApp app(m_shell, registry);
        app.SetProgramPath(m_temp.LogicalOf("disc").c_str(), "Installer");
        EXPECT_EQ(inst::StartResult::kMainMenuRun, app.Start({"1", m_temp.LogicalOf("disc")}));
        return outcome;
    }

    // A copy that does not finish is rolled back through the application's host, as the real
    // program gives it to the rollback.
    void RollBackAsTheProgramDoes()
    {
        m_ui.onRollback = [this](const inst::CreatedByRun& created, const inst::UninstallTarget& target) {
            struct Progress : inst::IUninstallProgress {
                void SetRange(int) override {}
                void SetPos(int) override {}
                void ShowMessage(const char*) override {}
            } progress;
            flowtest::FakeInstallerShell shell;
            inst::CInstallerApp app(shell, m_registry);
            inst::CAppUninstallHost host(app);
            inst::UninstallOptions options;
            options.deleteSaves = true;
            options.finalMessage = false;
            options.sleep = [](int) {};
            inst::RollBackInstall(created, target, host, progress, options);
        };
    }

    std::string InstallFolder() const { return m_temp.LogicalOf("home\\Games\\Test\\Game"); }
    bool Exists(const std::string& hostRelative) const { return plat::FileExists(m_temp.LogicalOf(hostRelative).c_str()); }

    TempDir m_temp;
    ScopedEnv m_home{"HOME", m_temp.HostOf("home").c_str()};
    ScopedEnv m_data{"XDG_DATA_HOME", m_temp.HostOf("home/.local/share").c_str()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_temp.HostOf("home/.config").c_str()};
    org::CRegistryStore m_registry{m_temp.LogicalOf("registry").c_str()};
    flowtest::FakeInstallerShell m_shell;
    ScriptedFlowUi m_ui;
};

TEST_F(InstallFlowTest, InstallsFilesRegistryValuesShortcutsAndUninstallEntry)
{
    ASSERT_EQ(InstallOutcome::kInstalled, RunInstall(m_registry));

    for (const char* file : {"Kuv", "manual.html", "Installer.ini", "GRP\\b.txt", "finfo\\T.ini"}) {
        EXPECT_TRUE(Exists("home\\Games\\Test\\Game\\" + std::string(file))) << file;
    }
    const auto hkcu = org::RegHive::kCurrentUser;
    EXPECT_EQ(InstallFolder(), ValueOf(m_registry, hkcu, kKey, "INST_DIR"));
    EXPECT_EQ(m_temp.LogicalOf("disc"), ValueOf(m_registry, hkcu, kKey, "SRC_DIR"));
    // home existed; "Games" is the first folder the run made.
    EXPECT_EQ(m_temp.LogicalOf("home\\Games"), ValueOf(m_registry, hkcu, kKey, "MAKE_DIR"));
    EXPECT_EQ("11", ValueOf(m_registry, hkcu, kKey, "INST_TYPE"));

    const std::string entry = std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kTitle;
    EXPECT_EQ(kTitle, ValueOf(m_registry, org::RegHive::kLocalMachine, entry.c_str(), "DisplayName"));
    const std::string uninstall = ValueOf(m_registry, org::RegHive::kLocalMachine, entry.c_str(), "UninstallString");
    EXPECT_EQ(0u, uninstall.find("\"" + InstallFolder() + "\\")) << uninstall;
    EXPECT_NE(std::string::npos, uninstall.find("\" 0 \"" + InstallFolder() + "\"")) << uninstall;

    // Menu: the game, the manual and the uninstall; desktop: the game and the manual.
    std::vector<plat::FolderEntry> menu;
    ASSERT_TRUE(plat::ListFolder(m_temp.LogicalOf("home\\.local\\share\\applications\\TestBrand\\テストゲーム").c_str(), menu));
    EXPECT_EQ(3u, menu.size());
    std::vector<plat::FolderEntry> desktop;
    ASSERT_TRUE(plat::ListFolder(m_temp.LogicalOf("home\\Desktop").c_str(), desktop));
    EXPECT_EQ(3u, desktop.size());   // two shortcuts and the placeholder

    EXPECT_EQ(1, m_ui.checks);
    EXPECT_EQ(InstallFolder() + "\\finfo\\T.ini", m_ui.checkedList);
    ASSERT_EQ(1u, m_ui.boxes.size());
    EXPECT_EQ("正常にインストールされました。|ファイルチェック", m_ui.boxes[0]);
    EXPECT_EQ(InstallFolder(), org::ToStdString(m_ui.copiedList.GetName()));
}

// One drive for two discs: by the time the check runs, the first disc's folder is gone (the
// second disc was mounted at another folder). The check reads the list the install just copied.
TEST_F(InstallFlowTest, TheCheckAfterAnInstallNeedsNoDiscFolder)
{
    m_ui.afterCopy = [this] { std::filesystem::rename(m_temp.HostOf("disc"), m_temp.HostOf("disc2")); };
    // The check as far as it reads the list and finds the installed files to check.
    m_ui.check = [this](const inst::CFileList& files, const char* listPath) {
        inst::CFileCheckJobs check;
        const bool built = inst::BuildInstallCheckJobs(check, files, listPath, m_registry);
        return built && !check.GetJobs().empty() ? CheckOutcome::kAllCorrect : CheckOutcome::kFailed;
    };
    EXPECT_EQ(InstallOutcome::kInstalled, RunInstall(m_registry));
    EXPECT_EQ(std::vector<std::string>{"正常にインストールされました。|ファイルチェック"}, m_ui.boxes);
}

TEST_F(InstallFlowTest, CancelledDialogChangesNothing)
{
    m_ui.acceptTypeDialog = false;
    EXPECT_EQ(InstallOutcome::kCancelled, RunInstall(m_registry));
    EXPECT_EQ(1, m_ui.typeDialogs);
    EXPECT_EQ(0, m_ui.copies);
    EXPECT_FALSE(m_registry.KeyExists(org::RegHive::kCurrentUser, kKey));
    EXPECT_FALSE(plat::FolderExists(m_temp.LogicalOf("home\\Games").c_str()));
    EXPECT_TRUE(m_ui.boxes.empty());
}

TEST_F(InstallFlowTest, RegistryFailureStopsBeforeCopyingAndLeavesNoKey)
{
    for (const char* failing : {"INST_UNFINISHED", "INST_DIR", "SRC_DIR", "MAKE_DIR", "INST_TYPE"}) {
        SCOPED_TRACE(failing);
        FailingRegistry registry(m_temp.LogicalOf("registry").c_str(), failing);
        m_ui = ScriptedFlowUi();
        m_ui.destination = InstallFolder();
        EXPECT_EQ(InstallOutcome::kRegistryFailed, RunInstall(registry));
        EXPECT_EQ(0, m_ui.copies);
        EXPECT_FALSE(registry.KeyExists(org::RegHive::kCurrentUser, kKey));
        EXPECT_FALSE(plat::FolderExists(m_temp.LogicalOf("home\\Games").c_str()));
        ASSERT_EQ(1u, m_ui.boxes.size());
        EXPECT_EQ(std::string(inst::kRegistryFailedText) + "|警告", m_ui.boxes[0]);
    }
}

// A copy that ran to its end but cannot be recorded as finished would be taken for an unfinished
// one at the next start: it is rolled back at once, and the player told.
TEST_F(InstallFlowTest, ACopyThatCannotBeRecordedFinishedIsRolledBack)
{
    FailingRegistry registry(m_temp.LogicalOf("registry").c_str(), "-INST_UNFINISHED");
    m_ui.onRollback = [this, &registry](const inst::CreatedByRun& created, const inst::UninstallTarget& target) {
        insttest::RecordingProgress progress;
        flowtest::FakeInstallerShell shell;
        inst::CInstallerApp app(shell, registry);
        inst::CAppUninstallHost host(app);
        inst::UninstallOptions options;
        options.sleep = [](int) {};
        inst::RollBackInstall(created, target, host, progress, options);
    };
    EXPECT_EQ(InstallOutcome::kRolledBack, RunInstall(registry));
    EXPECT_FALSE(plat::FolderExists(m_temp.LogicalOf("home\\Games").c_str()));
    EXPECT_FALSE(registry.KeyExists(org::RegHive::kCurrentUser, kKey));
    EXPECT_EQ(std::vector<std::string>{std::string(inst::kRegistryFailedText) + "|警告"}, m_ui.boxes);
    EXPECT_EQ(0, m_ui.checks);
}

TEST_F(InstallFlowTest, UnfinishedCopyIsRolledBackWithWhatTheRunMade)
{
    // The picture is missing from the disc: the copy stops there (its question is cancelled).
    std::filesystem::remove(m_temp.HostOf("disc/GRP/b.txt"));
    RollBackAsTheProgramDoes();
    m_shell.windows.insert(kTitle);   // the manual's window
    EXPECT_EQ(InstallOutcome::kRolledBack, RunInstall(m_registry));
    // Before the files go the player is asked to close the manual.
    ASSERT_EQ(1u, m_shell.boxes.size());
    EXPECT_EQ("マニュアルが起動している場合終了させて下さい。", m_shell.boxes[0].text);
    ASSERT_EQ(1, m_ui.rollbacks);
    EXPECT_EQ(InstallFolder(), m_ui.rolledBack.installFolder);
    EXPECT_FALSE(m_ui.rolledBack.files.empty());
    EXPECT_FALSE(m_ui.rolledBack.folders.empty());
    // Nothing of the run is left: files, folders, the key; no shortcut, no entry, no check.
    EXPECT_FALSE(plat::FolderExists(m_temp.LogicalOf("home\\Games").c_str()));
    EXPECT_FALSE(m_registry.KeyExists(org::RegHive::kCurrentUser, kKey));
    EXPECT_FALSE(plat::FolderExists(m_temp.LogicalOf("home\\.local\\share\\applications\\TestBrand").c_str()));
    EXPECT_FALSE(m_registry.KeyExists(org::RegHive::kLocalMachine,
                                      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\テストゲーム"));
    EXPECT_EQ(0, m_ui.checks);
}

// A reinstall over an earlier installation (its key lost) that does not finish leaves the earlier
// installation whole: the files it replaced are back, the saves stay, only the run's new files go.
TEST_F(InstallFlowTest, AnUnfinishedReinstallKeepsTheEarlierFilesAndSaves)
{
    m_temp.WriteHostFile("home/Games/Test/Game/Kuv", "old program");
    m_temp.WriteHostFile("home/Games/Test/Game/manual.html", "old manual");
    m_temp.WriteHostFile("home/Games/Test/Game/save/data001.sav", "DATAFILE saved");
    // The picture is missing from the disc: the copy stops there, after Kuv and the manual.
    std::filesystem::remove(m_temp.HostOf("disc/GRP/b.txt"));
    RollBackAsTheProgramDoes();
    EXPECT_EQ(InstallOutcome::kRolledBack, RunInstall(m_registry));
    EXPECT_EQ("old program", m_temp.ReadHostFile("home/Games/Test/Game/Kuv"));
    EXPECT_EQ("old manual", m_temp.ReadHostFile("home/Games/Test/Game/manual.html"));
    EXPECT_EQ("DATAFILE saved", m_temp.ReadHostFile("home/Games/Test/Game/save/data001.sav"));
    EXPECT_FALSE(Exists("home\\Games\\Test\\Game\\Installer.ini"));
    std::vector<plat::FolderEntry> left;
    ASSERT_TRUE(plat::ListFolder(InstallFolder().c_str(), left));
    EXPECT_EQ(3u, left.size());   // Kuv, manual.html, save: nothing kept aside is left over
}

std::atomic<int> g_fsyncsLeft{0};

// The child's fsync hook: the process dies at the chosen write to disk, as a kill there would end it.
int KillAtFsync(const char* name)
{
    if (name == nullptr && --g_fsyncsLeft == 0) raise(SIGKILL);
    return 0;
}

// The uninstall's progress dialog, without the dialog.
void UninstallWithoutDialog(inst::CInstallerApp& app, const inst::CFileList& files, bool deleteSaves,
                            bool finalMessage)
{
    insttest::RecordingProgress progress;
    inst::CAppUninstallHost host(app);
    inst::UninstallOptions options;
    options.deleteSaves = deleteSaves;
    options.finalMessage = finalMessage;
    options.sleep = [](int) {};
    inst::UninstallWorker(inst::ListedPaths(files), inst::MakeUninstallTarget(app), host, progress, options);
}

// A first install killed at each of its writes to disk in turn (a child process runs it and dies
// there), then the next start of the setup program and, when that start offers the game, its
// uninstall with the saves: each time the home is as it was before the install, and the start
// offers the game only with the whole installation in place.
TEST_F(InstallFlowTest, AFirstInstallKilledAnywhereLeavesTheHomeAsBeforeOnceStartedAndUninstalled)
{
    m_ui.fileCheck = false;
    m_temp.WriteHostFile("home/.local/share/applications/.keep", "");
    const auto beforeInstall = insttest::Snapshot(m_temp.HostOf("home"));
    int killed = 0;
    int offeredAfterAKill = 0;
    for (int kill = 1; kill < 1000; ++kill) {
        SCOPED_TRACE("killed at write " + std::to_string(kill));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            testsupport::ScopedFileFaults faults;
            g_fsyncsLeft.store(kill);
            faults.SetHook(KillAtFsync);
            org::CRegistryStore registry(m_temp.LogicalOf("registry").c_str());
            RunInstall(registry);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (!WIFSIGNALED(status)) break;   // the install had ended before this write
        ++killed;

        org::CRegistryStore registry(m_temp.LogicalOf("registry").c_str());
        flowtest::FakeInstallerShell shell;
        shell.onUninstallProgress = UninstallWithoutDialog;
        bool offered = false;
        shell.onMainMenu = [&](inst::CInstallerApp& app) { offered = app.IsInstalled() && !app.IsInstallUnfinished(); };
        inst::CInstallerApp app(shell, registry);
        app.SetProgramPath(m_temp.LogicalOf("disc").c_str(), "Installer");
        ASSERT_EQ(inst::StartResult::kMainMenuRun, app.Start({"1", m_temp.LogicalOf("disc")}));
        if (offered) {
            ++offeredAfterAKill;
            for (const char* file : {"Kuv", "manual.html", "Installer.ini", "GRP\\b.txt", "finfo\\T.ini"}) {
                EXPECT_TRUE(Exists("home\\Games\\Test\\Game\\" + std::string(file))) << file;
            }
            app.RunUninstallProgress(app.GetFileList(), true, false);
        } else {
            EXPECT_FALSE(app.IsInstalled());
        }
        EXPECT_EQ(insttest::Snapshot(m_temp.HostOf("home")), beforeInstall);
        EXPECT_FALSE(registry.KeyExists(org::RegHive::kCurrentUser, kKey));
        if (::testing::Test::HasFailure()) break;
    }
    // Kills during the copy and after it, and an install that ran to its end.
    EXPECT_GT(killed, 5);
    EXPECT_GT(offeredAfterAKill, 0);
    EXPECT_LT(offeredAfterAKill, killed);
}

// Many accounts have no desktop folder: it is not made, no desktop shortcut is, and the install
// still ends as a success with its menu shortcuts.
TEST_F(InstallFlowTest, NoDesktopFolderIsNoFailure)
{
    std::filesystem::remove_all(m_temp.HostOf("home/Desktop"));
    EXPECT_EQ(InstallOutcome::kInstalled, RunInstall(m_registry));
    EXPECT_EQ(std::vector<std::string>{"正常にインストールされました。|ファイルチェック"}, m_ui.boxes);
    std::vector<plat::FolderEntry> menu;
    ASSERT_TRUE(plat::ListFolder(m_temp.LogicalOf("home\\.local\\share\\applications\\TestBrand\\テストゲーム").c_str(), menu));
    EXPECT_EQ(3u, menu.size());
    EXPECT_FALSE(std::filesystem::exists(m_temp.HostOf("home/Desktop")));
}

TEST_F(InstallFlowTest, FailedShortcutIsToldAndNeverReportedAsSuccess)
{
    // The desktop folder is there, but a folder stands where the game's shortcut goes.
    const std::string gameLink = org::ToStdString(inst::ShortcutFileName(kTitle, kTitle));
    ASSERT_TRUE(plat::MakeFolder((m_temp.LogicalOf("home\\Desktop") + "\\" + gameLink).c_str()));
    for (CheckOutcome check : {CheckOutcome::kAllCorrect, CheckOutcome::kFailed}) {
        m_registry.DeleteKey(org::RegHive::kCurrentUser, kKey);
        m_ui.boxes.clear();
        m_ui.checkOutcome = check;
        EXPECT_EQ(InstallOutcome::kInstalledWithErrors, RunInstall(m_registry));
        ASSERT_EQ(2u, m_ui.boxes.size());
        EXPECT_EQ("インストールに失敗している可能性があります。|ファイルチェック", m_ui.boxes[0]);
        EXPECT_NE(std::string::npos, m_ui.boxes[1].find("ショートカット")) << m_ui.boxes[1];
    }
    // Without the check the failure is still told.
    m_registry.DeleteKey(org::RegHive::kCurrentUser, kKey);
    m_ui.boxes.clear();
    m_ui.fileCheck = false;
    EXPECT_EQ(InstallOutcome::kInstalledWithErrors, RunInstall(m_registry));
    ASSERT_EQ(1u, m_ui.boxes.size());
    EXPECT_NE(std::string::npos, m_ui.boxes[0].find("ショートカット"));
}

TEST_F(InstallFlowTest, CheckResultsAreToldAsTheyCame)
{
    const struct {
        CheckOutcome outcome;
        const char* box;
    } kCases[] = {
        {CheckOutcome::kCancelled, "ファイルチェックはキャンセルされました。|ファイルチェック"},
        {CheckOutcome::kFailed, "インストールに失敗している可能性があります。|ファイルチェック"},
    };
    for (const auto& c : kCases) {
        m_registry.DeleteKey(org::RegHive::kCurrentUser, kKey);
        m_ui.boxes.clear();
        m_ui.checkOutcome = c.outcome;
        EXPECT_EQ(InstallOutcome::kInstalled, RunInstall(m_registry));
        ASSERT_EQ(1u, m_ui.boxes.size());
        EXPECT_EQ(c.box, m_ui.boxes[0]);
    }
}

TEST_F(InstallFlowTest, ExistingFolderWritesNoMakeDirButTheTypes)
{
    m_temp.WriteHostFile("home/Games/Test/Game/old.txt", "kept");
    ASSERT_EQ(InstallOutcome::kInstalled, RunInstall(m_registry));
    EXPECT_EQ("<missing>", ValueOf(m_registry, org::RegHive::kCurrentUser, kKey, "MAKE_DIR"));
    EXPECT_EQ("11", ValueOf(m_registry, org::RegHive::kCurrentUser, kKey, "INST_TYPE"));
}

TEST_F(InstallFlowTest, RunningGameStopsTheRun)
{
    // The game starts while the menu is open.
    InstallOutcome outcome = InstallOutcome::kCancelled;
    m_shell.onMainMenu = [&](inst::CInstallerApp& app) {
        m_shell.held.insert(kTitle);
        outcome = inst::CInstallFlow(app, m_ui).Run();
    };
    inst::CInstallerApp app(m_shell, m_registry);
    app.SetProgramPath(m_temp.LogicalOf("disc").c_str(), "Installer");
    app.Start({"1", m_temp.LogicalOf("disc")});
    EXPECT_EQ(InstallOutcome::kGameRunning, outcome);
    EXPECT_EQ(0, m_ui.typeDialogs);
    EXPECT_FALSE(m_registry.KeyExists(org::RegHive::kCurrentUser, kKey));
    ASSERT_EQ(1u, m_ui.boxes.size());
    EXPECT_EQ(std::string(inst::kGameRunningText) + "|", m_ui.boxes[0]);
}

TEST_F(InstallFlowTest, InstalledGameStartsInItsFolder)
{
    ASSERT_EQ(InstallOutcome::kInstalled, RunInstall(m_registry));
    const std::string marker = m_temp.HostOf("home/Games/Test/Game/started");
    inst::CInstallerApp app(m_shell, m_registry);
    app.SetProgramPath(m_temp.LogicalOf("disc").c_str(), "Installer");
    m_shell.onMainMenu = [&](inst::CInstallerApp& started) {
        EXPECT_EQ(inst::StartGameResult::kStarted, inst::StartInstalledGame(started, m_ui));
        // The script runs in the game's folder.
        for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i) usleep(10000);
        EXPECT_TRUE(std::filesystem::exists(marker));

        // While the game runs the button does nothing.
        m_shell.held.insert(kTitle);
        m_ui.boxes.clear();
        EXPECT_EQ(inst::StartGameResult::kGameRunning, inst::StartInstalledGame(started, m_ui));
        EXPECT_TRUE(m_ui.boxes.empty());
        m_shell.held.erase(kTitle);

        // A game program that is gone is told.
        std::filesystem::remove(m_temp.HostOf("home/Games/Test/Game/Kuv"));
        EXPECT_EQ(inst::StartGameResult::kFailed, inst::StartInstalledGame(started, m_ui));
        ASSERT_EQ(1u, m_ui.boxes.size());
        EXPECT_EQ(std::string(inst::kGameStartFailedText) + "|", m_ui.boxes[0]);
    };
    EXPECT_EQ(inst::StartResult::kMainMenuRun, app.Start({"1", m_temp.LogicalOf("disc")}));
}

TEST(InstallFlowPaths, FirstMissingFolder)
{
    TempDir temp;
    temp.WriteHostFile("a/b/.keep", "");
    const std::string base = temp.Logical();
    EXPECT_EQ(base + "\\a\\b\\c", inst::FindFirstMissingFolder((base + "\\a\\b\\c\\d").c_str()));
    EXPECT_EQ(base + "\\a\\b\\c", inst::FindFirstMissingFolder((base + "\\a\\b\\c\\").c_str()));
    EXPECT_EQ(base + "\\x", inst::FindFirstMissingFolder((base + "\\x\\y").c_str()));
    EXPECT_EQ("", inst::FindFirstMissingFolder((base + "\\a\\b").c_str()));
    // "表" ends in the byte of a backslash: it is one name, not a folder "\x95".
    EXPECT_EQ(base + "\\a\\表x", inst::FindFirstMissingFolder((base + "\\a\\表x\\y").c_str()));
}

TEST(InstallFlowPaths, DestinationRefusals)
{
    TempDir temp;
    ScopedEnv home("HOME", temp.HostOf("home").c_str());
    temp.WriteHostFile("home/.keep", "");
    temp.WriteHostFile("disc/.keep", "");
    inst::CFileList files;
    files.SetAt(0, "a.bin", 100, "", 0, 1, 0, false);
    inst::CFileList huge;
    huge.SetAt(0, "a.bin", UINT64_MAX / 2, "", 0, 1, 0, false);

    inst::DestinationRefusal refusal;
    EXPECT_TRUE(inst::CheckInstallDestination(temp.LogicalOf("home\\Game").c_str(), temp.LogicalOf("disc").c_str(),
                                              files, refusal));
    const struct {
        std::string destination;
        const inst::CFileList* list;
        const char* text;
    } kCases[] = {
        {temp.LogicalOf("disc\\"), &files, "インストール元と同じフォルダにはインストールできません。"},
        {temp.LogicalOf("home\\Ga*me"), &files, "フォルダ名の指定で使用できない文字（/,;*?\"<>|:）が含まれています。"},
        {"relative\\folder", &files, "フォルダの指定が間違っています。"},
        {temp.LogicalOf("home"), &files, "フォルダの指定が間違っています。"},
        {temp.LogicalOf("home\\") + std::string(250, 'a'), &files, "インストール先の名前が長すぎます。"},
        {temp.LogicalOf("home\\Game"), &huge, "ドライブの空き容量が足りません。"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.destination);
        EXPECT_FALSE(inst::CheckInstallDestination(c.destination.c_str(), temp.LogicalOf("disc").c_str(), *c.list,
                                                   refusal));
        EXPECT_EQ(c.text, refusal.text);
    }
}

}  // namespace
