// The icon of the setup program's windows: the game's picture beside the setup ini when the disc
// has one, else the program's own; never none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>

#include "foundation/RegistryStore.h"
#include "installer/core/InstallerApp.h"
#include "installer/ui/MainMenuDlg.h"
#include "installer/ui/WindowIcon.h"
#include "platform/Mounts.h"
#include "tests/installer/qt/SampleInstallHarness.h"
#include "tests/support/TempDir.h"

namespace {

QRgb CentreOf(const QIcon& icon)
{
    const QImage image = icon.pixmap(32, 32).toImage();
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
}

TEST(WindowIcon, TheGamesPictureOnTheDiscElseTheProgramsOwn)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("disc/Installer.ini",
                      "[SYSTEM]\r\nTITLE=T\r\nNAME=code\r\nBRAND=brand\r\nEXEC=Kuv\r\nFILE_INFO=info.ini\r\n");
    std::filesystem::create_directories(dir.HostOf("runtime"));
    std::filesystem::permissions(dir.HostOf("runtime"), std::filesystem::perms::owner_all);
    org::CRegistryStore registry(dir.LogicalOf("registry").c_str());
    const plat::CMountTable mounts(dir.HostOf("no-mounts"));
    // Windows shown before the setup ini is read have the program's own.
    QApplication::setWindowIcon(QIcon());
    insttest::CMenuShell early(dir.HostOf("runtime"), [](inst::CInstallerApp&) {});
    EXPECT_FALSE(QApplication::windowIcon().isNull());

    bool shown = false;
    insttest::CMenuShell shell(dir.HostOf("runtime"), [&](inst::CInstallerApp& app) {
        shown = true;
        const QRgb own = CentreOf(inst::MakeProgramIcon());
        EXPECT_NE(0u, qAlpha(own));
        {
            // No picture on the disc.
            inst::CMainMenuDlg menu(app, &mounts);
            EXPECT_EQ(own, CentreOf(menu.windowIcon()));
        }
        // Not a picture: still the program's own.
        dir.WriteHostFile("disc/Kuv.png", "not a picture");
        EXPECT_EQ(own, CentreOf(inst::MakeWindowIcon(app)));
        // The game's picture, for the menu and the windows opened from it.
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(QColor(200, 10, 20));
        ASSERT_TRUE(picture.save(QString::fromStdString(dir.HostOf("disc/Kuv.png")), "PNG"));
        inst::CMainMenuDlg menu(app, &mounts);
        EXPECT_EQ(qRgb(200, 10, 20), CentreOf(menu.windowIcon()));
        EXPECT_EQ(qRgb(200, 10, 20), CentreOf(QApplication::windowIcon()));
    });
    inst::CInstallerApp app(shell, registry);
    app.SetProgramPath(dir.LogicalOf("disc").c_str(), "Installer");
    EXPECT_EQ(inst::StartResult::kMainMenuRun, app.Start({"1", dir.LogicalOf("disc")}));
    EXPECT_TRUE(shown);
}

}  // namespace
