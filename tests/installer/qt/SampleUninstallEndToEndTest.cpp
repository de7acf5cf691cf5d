// End to end: the sample game installed from its two discs into a temporary home, checked, one
// file changed and checked again, then uninstalled by the installed copy (mode 2) through its
// dialogs. Afterwards the home is as it was before the install, file for file (the registry
// store's files included), apart from the saves when the player kept them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include "installer/core/FileCheckJobs.h"
#include "installer/core/InstallerApp.h"
#include "installer/ui/FileCheckRun.h"
#include "installer/ui/QtInstallerShell.h"
#include "installer/ui/UninstallDialogs.h"
#include "platform/HostPath.h"
#include "platform/TextCodec.h"
#include "tests/installer/qt/SampleInstallHarness.h"

namespace {

namespace fs = std::filesystem;

// Every entry below a host folder, links not followed: relative path -> kind and contents.
std::map<std::string, std::string> Snapshot(const std::string& hostFolder)
{
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(hostFolder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), hostFolder).string();
        if (fs::is_symlink(it->symlink_status())) {
            entries[relative] = "link to " + fs::read_symlink(it->path()).string();
        } else if (fs::is_directory(it->symlink_status())) {
            entries[relative] = "dir";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            entries[relative] = "file:" + bytes.str();
        }
    }
    return entries;
}

std::string Utf8(const char* cp932)
{
    std::string out;
    plat::Cp932ToUtf8(cp932, out);
    return out;
}

class NoReport : public inst::ICheckReport {
public:
    void SetStatus(const char*) override {}
    void AddLine(const char*) override {}
};

// The desktop shell of the installed copy: before the uninstall dialog it lets the test look at
// the installation; the dialog is answered like a player would, with the saves box as asked.
class UninstallingShell : public inst::CQtInstallerShell {
public:
    UninstallingShell(std::string lockFolder, bool deleteSaves, std::function<void(inst::CInstallerApp&)> before)
        : CQtInstallerShell(std::move(lockFolder)), m_deleteSaves(deleteSaves), m_before(std::move(before))
    {
    }

    void RunUninstall(inst::CInstallerApp& app, const inst::CFileList& files) override
    {
        m_before(app);
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [this, &answer] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<inst::CUninstallDlg*>(widget);
                if (dialog == nullptr || !dialog->isVisible()) continue;
                answer.stop();
                dialog->findChild<QCheckBox*>(QStringLiteral("1017"))->setChecked(m_deleteSaves);
                dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
                dialogAnswered = true;
            }
        });
        answer.start(20);
        CQtInstallerShell::RunUninstall(app, files);
    }

    bool dialogAnswered = false;

private:
    bool m_deleteSaves;
    std::function<void(inst::CInstallerApp&)> m_before;
};

// The check of the installation against the source's list, as the menu's install check runs it
// (progress dialog included).
inst::CheckOutcome CheckInstallation(inst::CInstallerApp& app, const std::string& listPath)
{
    return inst::RunInstallCheck(nullptr, app.GetFileList(), listPath.c_str(), app.Registry());
}

TEST(SampleUninstallEndToEnd, InstallCheckChangeUninstallLeavesTheHomeAsItWas)
{
    for (const bool deleteSaves : {false, true}) {
        SCOPED_TRACE(deleteSaves ? "saves deleted" : "saves kept");
        insttest::CSampleInstall install;
        const std::string home = install.HomeHost();
        // What a user's home holds already: a note, the applications folder, another program's
        // keys in both hives of the registry store.
        install.Temp().WriteHostFile("home/notes.txt", "mine");
        fs::create_directories(home + "/.local/share/applications");
        ASSERT_TRUE(install.Registry().SetValue(org::RegHive::kCurrentUser, "Software\\Other\\other", "INST_DIR",
                                                "\\elsewhere\\"));
        ASSERT_TRUE(install.Registry().SetValue(org::RegHive::kLocalMachine,
                                                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other",
                                                "DisplayName", "Other"));
        const auto beforeInstall = Snapshot(home);

        ASSERT_EQ(inst::InstallOutcome::kInstalled, install.Install());
        const std::string folder = install.InstallFolderHost();
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(folder.rfind(home + "/", 0), 0u) << folder;
        // The engine's settings and a save, as a played game has them.
        std::ofstream(folder + "/config.inf") << "[config]\n";
        fs::create_directories(folder + "/Save");
        std::ofstream(folder + "/Save/data000.sav") << "DATAFILE";
        std::string logicalFolder;
        ASSERT_TRUE(plat::ToLogicalPath(folder, logicalFolder));

        std::string changed;
        UninstallingShell shell(install.RuntimeHost(), deleteSaves, [&](inst::CInstallerApp& app) {
            const std::string listPath = org::ToStdString(app.Setting(inst::SET_BASE_DIR)) + "\\" +
                                         org::ToStdString(app.Setting(inst::SET_FILE_INFO));
            EXPECT_EQ(inst::CheckOutcome::kAllCorrect, CheckInstallation(app, listPath));

            // One installed file changed: the check finds that one and no other.
            changed = folder + "/Kuv.inf";
            std::ofstream(changed, std::ios::app) << ";";
            EXPECT_EQ(inst::CheckOutcome::kFailed, CheckInstallation(app, listPath));
            inst::CFileCheckJobs check;
            ASSERT_TRUE(inst::BuildInstallCheckJobs(check, app.GetFileList(), listPath.c_str(), app.Registry()));
            NoReport report;
            inst::CheckWorker(check, report);
            std::vector<std::string> wrong;
            for (const inst::CheckJob& job : check.GetJobs()) {
                std::string host;
                if (job.result != inst::kCheckCorrect && plat::ResolvePath(job.path.c_str(), host)) {
                    wrong.push_back(host);
                }
            }
            EXPECT_EQ(wrong, std::vector<std::string>{changed});
            EXPECT_GT(check.GetJobs().size(), 10u);
        });
        inst::CInstallerApp app(shell, install.Registry());
        app.SetProgramPath(logicalFolder.c_str(), "Installer");
        EXPECT_EQ(inst::StartResult::kUninstallRun, app.Start({"2", logicalFolder}));
        EXPECT_TRUE(shell.dialogAnswered);
        EXPECT_FALSE(changed.empty());
        ASSERT_FALSE(install.Boxes().empty());
        EXPECT_EQ(install.Boxes().back(), Utf8(inst::kUninstallDoneText));
        EXPECT_FALSE(app.IsInstalled());

        auto expected = beforeInstall;
        if (!deleteSaves) {
            // The saves stay, and with them the install folder and the folders above it.
            const std::string relative = fs::relative(folder, home).string();
            for (fs::path part = relative; !part.empty(); part = part.parent_path()) expected[part.string()] = "dir";
            expected[relative + "/config.inf"] = "file:[config]\n";
            expected[relative + "/Save"] = "dir";
            expected[relative + "/Save/data000.sav"] = "file:DATAFILE";
        }
        EXPECT_EQ(Snapshot(home), expected);
    }
}

}  // namespace
