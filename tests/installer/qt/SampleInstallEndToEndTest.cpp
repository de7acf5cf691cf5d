// End to end: the setup program installs the sample game from its two discs into a temporary
// home, and the installed engine starts from its shortcut's folder and holds its instance lock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>

#include "foundation/IniFile.h"
#include "installer/core/InstallerApp.h"
#include "platform/HostPath.h"
#include "platform/TextCodec.h"
#include "platform/qt/InstanceLock.h"
#include "tests/installer/qt/SampleInstallHarness.h"

namespace {

namespace fs = std::filesystem;

// The value of a key of a desktop entry ("Exec", "Path"); empty when missing.
std::string DesktopValue(const fs::path& file, const std::string& key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return std::string();
}

std::string Utf8(const std::string& cp932)
{
    std::string out;
    plat::Cp932ToUtf8(cp932, out);
    return out;
}

TEST(SampleInstallEndToEnd, InstalledGameStartsFromItsShortcut)
{
    insttest::CSampleInstall install;
    ASSERT_EQ(inst::InstallOutcome::kInstalled, install.Install());
    const fs::path folder = install.InstallFolderHost();
    ASSERT_FALSE(folder.empty());
    // Files of both discs, and the setup program's own files for the uninstall later.
    for (const char* file : {"Kuv", "Kuv.inf", "fonts.conf", "System/Graphic.so", "BGM/BGM_SKY_A.ogg",
                             "OPENING.mpg", "Installer", "Installer.ini", "Cover.png", "finfo/KuvSample.ini"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
    }
    EXPECT_NE(fs::perms::none, fs::status(folder / "Kuv").permissions() & fs::perms::owner_exec);

    org::CIniFile kuvInf;
    std::string kuvInfPath;
    ASSERT_TRUE(plat::ToLogicalPath(insttest::CSampleInstall::DiscHost(1) + "/Kuv.inf", kuvInfPath));
    ASSERT_TRUE(kuvInf.Load(kuvInfPath.c_str(), org::kOpenRead));
    const std::string title = org::ToStdString(kuvInf.GetString("system", "Title"));
    const std::string brand = org::ToStdString(kuvInf.GetString("system", "brand"));

    // The game's shortcut in the applications menu: its folder and its program.
    const fs::path menu = fs::path(install.HomeHost()) / ".local/share/applications" / Utf8(brand) / Utf8(title);
    fs::path gameEntry;
    for (const auto& entry : fs::directory_iterator(menu)) {
        if (DesktopValue(entry.path(), "Exec").find("Kuv\"") != std::string::npos) gameEntry = entry.path();
    }
    ASSERT_FALSE(gameEntry.empty()) << "no game shortcut in " << menu;
    EXPECT_NE(std::string::npos, gameEntry.filename().string().find(Utf8(title)));
    // Every shortcut made, in the menu and on the desktop, is a valid desktop entry.
    int shortcuts = 0;
    for (const fs::path& place : {menu, fs::path(install.HomeHost()) / "Desktop"}) {
        for (const auto& entry : fs::directory_iterator(place)) {
            ++shortcuts;
            QProcess validate;
            validate.start(QStringLiteral("desktop-file-validate"), {QString::fromStdString(entry.path().string())});
            ASSERT_TRUE(validate.waitForFinished(10000)) << "desktop-file-validate (desktop-file-utils) did not run";
            EXPECT_EQ(0, validate.exitCode()) << entry.path() << ": " << validate.readAllStandardOutput().toStdString();
        }
    }
    EXPECT_EQ(6, shortcuts);
    const std::string workingFolder = DesktopValue(gameEntry, "Path");
    EXPECT_EQ(fs::canonical(folder), fs::canonical(workingFolder));
    std::string program = DesktopValue(gameEntry, "Exec");
    ASSERT_GE(program.size(), 2u);
    ASSERT_EQ('"', program.front());
    program = program.substr(1, program.find('"', 1) - 1);

    QProcess game;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    game.setProcessEnvironment(environment);
    game.setWorkingDirectory(QString::fromStdString(workingFolder));
    game.start(QString::fromStdString(program), {});
    ASSERT_TRUE(game.waitForStarted(10000));

    plat::CInstanceLock lock(title, {}, install.RuntimeHost());
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!lock.IsRunning() && game.state() == QProcess::Running && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(lock.IsRunning()) << "the installed game holds no lock; output: "
                                  << game.readAllStandardError().toStdString();
    EXPECT_EQ(QProcess::Running, game.state());
    game.terminate();
    if (!game.waitForFinished(10000)) {
        game.kill();
        game.waitForFinished(5000);
    }
}

TEST(SampleInstallEndToEnd, CheckAfterInstallFindsEveryFileAsListed)
{
    // The digests the build wrote for the discs against the installed files, through the
    // install flow's own check.
    insttest::CSampleInstall install;
    ASSERT_EQ(inst::InstallOutcome::kInstalled, install.Install(true));
    EXPECT_EQ(std::vector<std::string>{u8"正常にインストールされました。"}, install.Boxes());
}

// A fresh account: no desktop folder, no user-dirs file. The install ends as a success, with the
// menu shortcuts and without a desktop folder of its own making.
TEST(SampleInstallEndToEnd, FreshHomeWithoutADesktopFolderInstallsAsASuccess)
{
    insttest::CSampleInstall install(false);
    ASSERT_EQ(inst::InstallOutcome::kInstalled, install.Install(true));
    EXPECT_EQ(std::vector<std::string>{u8"正常にインストールされました。"}, install.Boxes());
    EXPECT_FALSE(fs::exists(fs::path(install.HomeHost()) / "Desktop"));
    int menuShortcuts = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(install.HomeHost()) / ".local/share/applications")) {
        if (entry.is_regular_file()) ++menuShortcuts;
    }
    EXPECT_EQ(3, menuShortcuts);
}

}  // namespace
