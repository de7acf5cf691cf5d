// The main menu over the sample discs: its caption and title, the install button that becomes
// the start button once the game is installed, the uninstall button enabled only then, and the
// question before it closes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/types.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QMessageBox>
#include <QPushButton>

#include "installer/core/DibPicture.h"
#include "installer/core/InstallerApp.h"
#include "installer/ui/DialogText.h"
#include "installer/ui/MainMenuDlg.h"
#include "platform/HostPath.h"
#include "platform/qt/GameMessageBox.h"
#include "platform/qt/InstanceLock.h"
#include "tests/installer/qt/SampleInstallHarness.h"

namespace {

namespace fs = std::filesystem;

// Finds a control by its object name, which is the decimal form of its id, and returns its text in
// CP932, the form the plain literals below are compared in. A missing control records a failure,
// then both casts give null and the result is empty, so the test goes on.
std::string TextOf(QWidget& menu, int id)
{
    QWidget* item = menu.findChild<QWidget*>(QString::number(id));
    EXPECT_NE(nullptr, item) << id;
    if (auto* button = qobject_cast<QPushButton*>(item)) return inst::ToCp932(button->text());
    if (auto* label = qobject_cast<QLabel*>(item)) return inst::ToCp932(label->text());
    return std::string();
}

// The control must exist: unlike TextOf, the lookup is used unchecked.
bool Enabled(QWidget& menu, int id) { return menu.findChild<QWidget*>(QString::number(id))->isEnabled(); }

TEST(MainMenu, ButtonsFollowTheInstallationAndClosingAsksFirst)
{
    insttest::CSampleInstall install;
    std::string disc;
    ASSERT_TRUE(plat::ToLogicalPath(insttest::CSampleInstall::DiscHost(1), disc));
    // Opens the menu as mode 1 does and hands it to the check.
    auto withMenu = [&](const std::function<void(inst::CMainMenuDlg&, const std::string&)>& check) {
        // The checks run inside a callback that Start has to reach. Without this flag, a Start
        // that never opened the menu would skip them all unnoticed.
        bool shown = false;
        insttest::CMenuShell shell(install.RuntimeHost(), [&](inst::CInstallerApp& app) {
            shown = true;
            inst::CMainMenuDlg menu(app, &install.Mounts());
            // The expected caption is built from the title setting, so the test holds for whatever
            // title the disc carries.
            check(menu, "『" + org::ToStdString(app.Setting(inst::SET_TITLE)) + "』インストーラ");
        });
        inst::CInstallerApp app(shell, install.Registry());
        app.SetProgramPath(disc.c_str(), "Installer");
        EXPECT_EQ(inst::StartResult::kMainMenuRun, app.Start({"1", disc}));
        EXPECT_TRUE(shown);
    };

    withMenu([&](inst::CMainMenuDlg& menu, const std::string& caption) {
        EXPECT_EQ(caption, inst::ToCp932(menu.windowTitle()));
        EXPECT_EQ(caption, TextOf(menu, 1011));
        EXPECT_EQ("インストール", TextOf(menu, 1009));
        EXPECT_FALSE(Enabled(menu, 1006));

        // The disc's cover through the disc's decoder library, scaled into the picture control.
        auto* cover = menu.findChild<QLabel*>(QStringLiteral("1012"));
        EXPECT_FALSE(menu.SetCover((disc + "\\missing.png").c_str()));
        // The decoder library must be loaded before a real picture can be set. It is held in a
        // global, so it stays loaded beyond this menu.
        ASSERT_TRUE(inst::g_DecoderDll.LoadGrpDec((disc + "\\System\\Graphic.so").c_str()));
        ASSERT_TRUE(menu.SetCover((disc + "\\Cover.png").c_str()));
        const QImage shown = cover->pixmap().toImage();
        EXPECT_EQ(QSize(201, 240), shown.size());
        QImage expected(QString::fromStdString(insttest::CSampleInstall::DiscHost(1) + "/Cover.png"));
        ASSERT_FALSE(expected.isNull());
        expected = expected.convertToFormat(QImage::Format_RGB32);
        // The middle of the cover shows the middle of the picture (the colours of a smooth area
        // survive the scaling within a few steps).
        const QRgb got = shown.pixel(100, 120);
        const QRgb want = expected.pixel(expected.width() / 2, expected.height() / 2);
        // A channel may be off by 24 of 255: a wanted 120 accepts 96 to 144.
        EXPECT_NEAR(qRed(want), qRed(got), 24);
        EXPECT_NEAR(qGreen(want), qGreen(got), 24);
        EXPECT_NEAR(qBlue(want), qBlue(got), 24);
        bool varied = false;
        // Samples the left edge every 8 rows (0 to 232, 30 points) and stops at the first that
        // differs from the middle. A cover filled with one matching colour would pass the
        // comparison above, but not this one.
        for (int y = 0; y < shown.height() && !varied; y += 8) varied = shown.pixel(0, y) != shown.pixel(100, 120);
        EXPECT_TRUE(varied) << "the cover is one colour";
        for (int id : {1005, 1007, 1008, 1009, 1010}) EXPECT_TRUE(Enabled(menu, id)) << id;
    });

    // The second menu gets a fresh shell and app; what carries the installation over to it is the
    // shared install object with its registry.
    ASSERT_EQ(inst::InstallOutcome::kInstalled, install.Install());

    withMenu([&](inst::CMainMenuDlg& menu, const std::string& caption) {
        EXPECT_EQ("ゲーム実行", TextOf(menu, 1009));
        EXPECT_TRUE(Enabled(menu, 1006));

        // "終了" asks; No keeps the menu, Yes closes it.
        std::vector<std::string> questions;
        // The hook captures this by reference, so changing it between clicks changes the next
        // answer without setting a new hook.
        QMessageBox::StandardButton answer = QMessageBox::No;
        plat::SetMessageBoxHookForTesting([&](QMessageBox& box) {
            questions.push_back(inst::ToCp932(box.text()) + "|" + inst::ToCp932(box.windowTitle()));
            return answer;
        });
        menu.show();
        menu.findChild<QPushButton*>(QStringLiteral("1008"))->click();
        EXPECT_TRUE(menu.isVisible());
        answer = QMessageBox::Yes;
        menu.findChild<QPushButton*>(QStringLiteral("1008"))->click();
        EXPECT_FALSE(menu.isVisible());
        // Rejected is also the result of a dialog that was never closed, so the visibility check
        // before it is what proves the closing.
        EXPECT_EQ(QDialog::Rejected, menu.result());
        EXPECT_EQ((std::vector<std::string>{"終了しますか？|" + caption, "終了しますか？|" + caption}), questions);
        // The hook refers to locals of this callback and must be removed before they go out of
        // scope.
        plat::SetMessageBoxHookForTesting(nullptr);
    });
}

// The menu's install button over the harness's answers.
class AnsweredMenu : public inst::CMainMenuDlg {
public:
    // Keeps its own reference and pointer for MakeFlowUi. Neither is owned, and both must outlive
    // the menu.
    AnsweredMenu(inst::CInstallerApp& app, const plat::CMountTable* mounts)
        : CMainMenuDlg(app, mounts), m_app(app), m_mounts(mounts)
    {
    }

protected:
    std::unique_ptr<inst::IInstallFlowUi> MakeFlowUi() override
    {
        return insttest::MakeHarnessFlowUi(m_app, m_mounts, false);
    }

private:
    inst::CInstallerApp& m_app;
    const plat::CMountTable* m_mounts;
};

// Processes whose working folder is the folder (the started game).
std::vector<pid_t> ProcessesIn(const fs::path& folder)
{
    std::vector<pid_t> found;
    std::error_code error;
    // With the error code passed, an unreadable /proc gives an empty range instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Process folders have all-digit names: "1234" is kept, "self" is skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code ignored;
        // The link of a process that has ended or belongs to another user may not be readable. The
        // path is then empty and compares as not equivalent, so the process is passed over.
        if (fs::equivalent(fs::read_symlink(entry.path() / "cwd", ignored), folder, ignored)) {
            found.push_back(static_cast<pid_t>(std::stoi(name)));
        }
    }
    return found;
}

TEST(MainMenu, InstallButtonInstallsAndThenStartsTheGame)
{
    insttest::CSampleInstall install;
    std::string disc;
    ASSERT_TRUE(plat::ToLogicalPath(insttest::CSampleInstall::DiscHost(1), disc));
    std::string title;
    std::string gameFolder;   // host path
    insttest::CMenuShell shell(install.RuntimeHost(), [&](inst::CInstallerApp& app) {
        // Copied out of the callback because the lock check after Start needs it.
        title = org::ToStdString(app.Setting(inst::SET_TITLE));
        AnsweredMenu menu(app, &install.Mounts());
        menu.show();
        menu.findChild<QPushButton*>(QStringLiteral("1009"))->click();
        // An ASSERT failing in here leaves only the callback. The code after Start still runs, and
        // a gameFolder left empty matches no process.
        ASSERT_TRUE(app.IsInstalled());
        org::CString installed;
        ASSERT_TRUE(app.GetInstallPath(installed, 0));
        ASSERT_TRUE(plat::ResolvePath(org::ToStdString(installed).c_str(), gameFolder));
        EXPECT_EQ("ゲーム実行", TextOf(menu, 1009));
        EXPECT_TRUE(Enabled(menu, 1006));
        EXPECT_TRUE(menu.isVisible());

        // Now the button starts the game and the menu closes.
        menu.findChild<QPushButton*>(QStringLiteral("1009"))->click();
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(QDialog::Accepted, menu.result());
    });
    inst::CInstallerApp app(shell, install.Registry());
    app.SetProgramPath(disc.c_str(), "Installer");
    EXPECT_EQ(inst::StartResult::kMainMenuRun, app.Start({"1", disc}));

    // The game runs from its folder and holds its lock.
    plat::CInstanceLock lock(title, {}, install.RuntimeHost());
    // The game starts as a separate process, so its lock appears some time after the click. Polls
    // every 50 ms for up to 20 seconds.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!lock.IsRunning() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(lock.IsRunning());
    // The menu started the game and gave the test no process id, so the working folder identifies
    // it.
    const std::vector<pid_t> games = ProcessesIn(gameFolder);
    EXPECT_FALSE(games.empty());
    for (pid_t pid : games) ::kill(pid, SIGTERM);
    // Waits at most 200 times 50 ms, 10 seconds, for the signalled game to let go of its lock.
    for (int i = 0; i < 200 && lock.IsRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(lock.IsRunning());
}

}  // namespace
