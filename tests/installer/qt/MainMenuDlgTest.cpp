// The main menu over the sample discs: its caption and title, the install button that becomes
// the start button once the game is installed, the uninstall button enabled only then, and the
// question before it closes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "installer/core/InstallerApp.h"
#include "installer/ui/DialogText.h"
#include "installer/ui/MainMenuDlg.h"
#include "platform/HostPath.h"
#include "platform/qt/GameMessageBox.h"
#include "tests/installer/qt/SampleInstallHarness.h"

namespace {

std::string TextOf(QWidget& menu, int id)
{
    QWidget* item = menu.findChild<QWidget*>(QString::number(id));
    EXPECT_NE(nullptr, item) << id;
    if (auto* button = qobject_cast<QPushButton*>(item)) return inst::ToCp932(button->text());
    if (auto* label = qobject_cast<QLabel*>(item)) return inst::ToCp932(label->text());
    return std::string();
}

bool Enabled(QWidget& menu, int id) { return menu.findChild<QWidget*>(QString::number(id))->isEnabled(); }

TEST(MainMenu, ButtonsFollowTheInstallationAndClosingAsksFirst)
{
    insttest::CSampleInstall install;
    std::string disc;
    ASSERT_TRUE(plat::ToLogicalPath(insttest::CSampleInstall::DiscHost(1), disc));
    // Opens the menu as mode 1 does and hands it to the check.
    auto withMenu = [&](const std::function<void(inst::CMainMenuDlg&, const std::string&)>& check) {
        bool shown = false;
        insttest::CMenuShell shell(install.RuntimeHost(), [&](inst::CInstallerApp& app) {
            shown = true;
            inst::CMainMenuDlg menu(app, &install.Mounts());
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
        for (int id : {1005, 1007, 1008, 1009, 1010}) EXPECT_TRUE(Enabled(menu, id)) << id;
    });

    ASSERT_EQ(inst::InstallOutcome::kInstalled, install.Install());

    withMenu([&](inst::CMainMenuDlg& menu, const std::string& caption) {
        EXPECT_EQ("ゲーム実行", TextOf(menu, 1009));
        EXPECT_TRUE(Enabled(menu, 1006));

        // "終了" asks; No keeps the menu, Yes closes it.
        std::vector<std::string> questions;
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
        EXPECT_EQ(QDialog::Rejected, menu.result());
        EXPECT_EQ((std::vector<std::string>{"終了しますか？|" + caption, "終了しますか？|" + caption}), questions);
        plat::SetMessageBoxHookForTesting(nullptr);
    });
}

}  // namespace
