/*
 * Runs the setup program's real start-up and install flow against a temporary home, supplying just
 * the answers its dialogs need. The CSampleInstall constructor lays out the folders, points the
 * environment at them, writes a mount list naming both discs and hooks the message boxes. Install
 * starts the app with a shell whose main menu runs the flow at once, and the shell's public fields
 * carry the outcome and the folder back.
 */
#include "tests/installer/qt/SampleInstallHarness.h"

#include <filesystem>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include "foundation/IniFile.h"
#include "installer/core/InstallerApp.h"
#include "installer/ui/InstallTypeDlg.h"
#include "installer/ui/QtInstallFlowUi.h"
#include "installer/ui/QtInstallerShell.h"
#include "platform/HostPath.h"
#include "platform/qt/GameMessageBox.h"

namespace insttest {

namespace {

namespace fs = std::filesystem;

// A path without a logical form comes back as an empty string.
std::string Logical(const std::string& host)
{
    std::string logical;
    return plat::ToLogicalPath(host, logical) ? logical : std::string();
}

// The flow's dialogs answered by the harness: the choice dialogs with OK, the rest as they run.
class HarnessFlowUi : public inst::CQtInstallFlowUi {
public:
    HarnessFlowUi(inst::CInstallerApp& app, const plat::CMountTable* mounts, bool withFileCheck)
        : CQtInstallFlowUi(app, nullptr, mounts), m_withFileCheck(withFileCheck)
    {
    }

protected:
    int ExecDialog(QDialog& dialog) override
    {
        // The cast picks out the install type dialog; another dialog runs its own exec() loop
        // until it closes.
        if (dynamic_cast<inst::CInstallTypeDlg*>(&dialog) == nullptr) return dialog.exec();
        // The box is found by its object name and set both ways, so its initial state does not
        // matter.
        if (auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("1007"))) check->setChecked(m_withFileCheck);
        // No event loop is entered: accept() runs the dialog's checks directly and result() is
        // read straight after, so nothing waits for a user.
        dialog.show();
        dialog.accept();   // keeps the dialog open (and rejected) when the destination is refused
        return dialog.result();
    }

private:
    bool m_withFileCheck;
};

// The desktop shell with the main menu replaced by a press of its install button.
class HarnessShell : public inst::CQtInstallerShell {
public:
    HarnessShell(std::string lockFolder, const plat::CMountTable& mounts, bool withFileCheck)
        : CQtInstallerShell(std::move(lockFolder)), m_mounts(mounts), m_withFileCheck(withFileCheck)
    {
    }
    void RunMainMenu(inst::CInstallerApp& app) override
    {
        std::unique_ptr<inst::IInstallFlowUi> ui = MakeHarnessFlowUi(app, &m_mounts, m_withFileCheck);
        // The flow finishes inside this call, so both fields are filled before the app's Start
        // returns.
        outcome = inst::CInstallFlow(app, *ui).Run();
        org::CString folder;
        if (app.GetInstallPath(folder, 0)) installFolder = org::ToStdString(folder);
    }

    inst::InstallOutcome outcome = inst::InstallOutcome::kCancelled;
    std::string installFolder;

private:
    // Held by reference, so the table must outlive the shell.
    const plat::CMountTable& m_mounts;
    bool m_withFileCheck;
};

}  // namespace

std::unique_ptr<inst::IInstallFlowUi> MakeHarnessFlowUi(inst::CInstallerApp& app, const plat::CMountTable* mounts,
                                                        bool withFileCheck)
{
    return std::make_unique<HarnessFlowUi>(app, mounts, withFileCheck);
}

// The registry and the mount table take their paths from m_temp, which therefore has to stay
// declared before them.
CSampleInstall::CSampleInstall(bool withDesktop)
    : m_registry(m_temp.LogicalOf("home\\.config\\kuv").c_str()), m_mounts(m_temp.HostOf("mounts"))
{
    for (const char* folder : {"home/.config", "home/.local/share", "runtime"}) {
        fs::create_directories(m_temp.HostOf(folder));
    }
    // The XDG base directory specification wants the runtime folder open to its owner alone.
    fs::permissions(m_temp.HostOf("runtime"), fs::perms::owner_all);
    if (withDesktop) {
        fs::create_directories(m_temp.HostOf("home/Desktop"));
        m_temp.WriteHostFile("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
    }
    const std::pair<const char*, std::string> kEnv[] = {
        {"HOME", m_temp.HostOf("home")},
        {"XDG_CONFIG_HOME", m_temp.HostOf("home/.config")},
        {"XDG_DATA_HOME", m_temp.HostOf("home/.local/share")},
        {"XDG_RUNTIME_DIR", m_temp.HostOf("runtime")},
    };
    // m_env is declared after m_temp and so destroyed first: the variables are let go while the
    // folders still exist.
    for (const auto& [name, value] : kEnv) m_env.push_back(std::make_unique<testsupport::ScopedEnv>(name, value.c_str()));
    // The two discs as mounted optical discs, as a drive would show them.
    m_temp.WriteHostFile("mounts", "/dev/sr0 " + DiscHost(1) + " iso9660 ro 0 0\n/dev/sr1 " + DiscHost(2) +
                                       " iso9660 ro 0 0\n");
    // A box without a default button is answered with OK.
    plat::SetMessageBoxHookForTesting([this](QMessageBox& box) {
        m_boxes.push_back(box.text().toStdString());
        QAbstractButton* button = box.defaultButton();
        return button != nullptr ? box.standardButton(button) : QMessageBox::Ok;
    });
}

// The hook captured this, so it must not outlive the object.
CSampleInstall::~CSampleInstall() { plat::SetMessageBoxHookForTesting(nullptr); }

std::string CSampleInstall::DiscHost(int disc) { return std::string(KUV_SAMPLE_DISCS_DIR) + "/DISC" + std::to_string(disc); }

inst::InstallOutcome CSampleInstall::Install(bool withFileCheck)
{
    HarnessShell shell(RuntimeHost(), m_mounts, withFileCheck);
    inst::CInstallerApp app(shell, m_registry);
    app.SetProgramPath(Logical(DiscHost(1)).c_str(), "Installer");
    // A start that ends anywhere but in the main menu counts as cancelled and leaves
    // m_installFolder as it was.
    if (app.Start({"1", Logical(DiscHost(1))}) != inst::StartResult::kMainMenuRun) return inst::InstallOutcome::kCancelled;
    m_installFolder = shell.installFolder;
    return shell.outcome;
}

std::string CSampleInstall::InstallFolderHost() const
{
    std::string host;
    return plat::ResolvePath(m_installFolder.c_str(), host) ? host : std::string();
}

}  // namespace insttest
