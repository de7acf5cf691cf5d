// The flow's desktop dialogs as the install flow runs them: the custom install dialog's
// destination goes through the same refusals as the simple dialog's (the dialog opens again on
// the folder given), its checks become the types' choice, and the shortcut dialog's states the
// six flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

#include "installer/core/InstallerApp.h"
#include "installer/core/PlayerPath.h"
#include "installer/core/TypeList.h"
#include "installer/ui/CustomInstallDlg.h"
#include "installer/ui/DialogText.h"
#include "installer/ui/QtInstallFlowUi.h"
#include "installer/ui/ShortcutDlg.h"
#include "platform/HostPath.h"
#include "platform/qt/GameMessageBox.h"
#include "tests/installer/qt/SampleInstallHarness.h"

namespace {

// Answers each dialog from a list of destinations (custom dialog) and unchecks 1031 (shortcuts).
class AnsweringUi : public inst::CQtInstallFlowUi {
public:
    AnsweringUi(inst::CInstallerApp& app, std::vector<std::string> destinations)
        : CQtInstallFlowUi(app, nullptr, nullptr), m_destinations(std::move(destinations))
    {
    }
    std::vector<std::string> opened;   // the destination each custom dialog opened with

protected:
    int ExecDialog(QDialog& dialog) override
    {
        dialog.show();
        if (dynamic_cast<inst::CCustomInstallDlg*>(&dialog) != nullptr) {
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("1003"));
            std::string logical;
            EXPECT_TRUE(inst::FromPlayerPath(edit->text().toStdString(), logical));
            opened.push_back(logical);
            if (m_destinations.empty()) return QDialog::Rejected;
            edit->setText(inst::FromCp932(m_destinations.front()));
            m_destinations.erase(m_destinations.begin());
            // The second type is left out.
            dialog.findChild<QListWidget*>(QStringLiteral("1007"))->item(1)->setCheckState(Qt::Unchecked);
        } else if (dynamic_cast<inst::CShortcutDlg*>(&dialog) != nullptr) {
            dialog.findChild<QCheckBox*>(QStringLiteral("1031"))->setChecked(false);
        }
        dialog.accept();
        return dialog.result();
    }

private:
    std::vector<std::string> m_destinations;
};

TEST(QtInstallFlowUi, CustomDestinationIsCheckedLikeTheSimpleOne)
{
    insttest::CSampleInstall install;
    std::string disc;
    ASSERT_TRUE(plat::ToLogicalPath(insttest::CSampleInstall::DiscHost(1), disc));
    std::string home;
    ASSERT_TRUE(plat::ToLogicalPath(install.HomeHost(), home));
    std::vector<std::string> boxes;
    plat::SetMessageBoxHookForTesting([&](QMessageBox& box) {
        boxes.push_back(inst::ToCp932(box.text()));
        return QMessageBox::Ok;
    });

    insttest::CMenuShell shell(install.RuntimeHost(), [&](inst::CInstallerApp& app) {
        const std::string refused = disc + "\\";          // the disc itself
        const std::string chosen = home + "\\Games\\Sample";
        AnsweringUi ui(app, {refused, home, chosen});
        inst::CTypeList types = app.GetTypeList();
        ASSERT_GE(types.GetSize(), 2);
        org::CString destination((home + "\\Default").c_str());
        ASSERT_TRUE(ui.RunCustomInstallDlg(types, destination));
        EXPECT_EQ(chosen, org::ToStdString(destination));
        EXPECT_EQ((std::vector<std::string>{home + "\\Default", refused, home}), ui.opened);
        EXPECT_EQ((std::vector<std::string>{"インストール元と同じフォルダにはインストールできません。",
                                            "フォルダの指定が間違っています。"}),
                  boxes);
        EXPECT_TRUE(types.GetAt(0)->selected);
        EXPECT_FALSE(types.GetAt(1)->selected);

        uint8_t flags[inst::kShortcutFlagCount] = {};
        ASSERT_TRUE(ui.RunShortcutDlg(flags));
        const uint8_t expected[inst::kShortcutFlagCount] = {1, 0, 1, 1, 0, 0};
        for (int i = 0; i < inst::kShortcutFlagCount; ++i) EXPECT_EQ(expected[i], flags[i]) << i;

        // Cancel leaves the choice alone.
        AnsweringUi cancelling(app, {});
        org::CString kept(chosen.c_str());
        EXPECT_FALSE(cancelling.RunCustomInstallDlg(types, kept));
        EXPECT_EQ(chosen, org::ToStdString(kept));
    });
    inst::CInstallerApp app(shell, install.Registry());
    app.SetProgramPath(disc.c_str(), "Installer");
    EXPECT_EQ(inst::StartResult::kMainMenuRun, app.Start({"1", disc}));
    plat::SetMessageBoxHookForTesting(nullptr);
}

}  // namespace
