/*
 * Runs CInstallerApp's start from arguments to result against a fake shell, with real files in
 * temporary folders standing in for the disc, the registry and the install folder. The fixture
 * writes a good setup, a test changes one part of it, and Start then reads the settings, takes the
 * locks and ends in the menu, an uninstall, a relaunch or an error box. FakeShell records those
 * calls, and its LockBoard is shared by the locks it creates, so apps made in turn from one shell
 * see each other's locks. A relaunch starts a real process: the disc's program is a script that
 * writes its arguments to a file the test waits for.
 */
#include "installer/core/InstallerApp.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/RegistryStore.h"
#include "installer/core/CopyDoneMark.h"
#include "installer/core/Shortcut.h"
#include "installer/core/TempCopy.h"
#include "installer/core/UnfinishedInstall.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using inst::CInstallerApp;
using inst::StartResult;
using testsupport::ScopedEnv;
using testsupport::TempDir;

// Locks by name: a name in `held` belongs to another process.
struct LockBoard {
    // FakeLock adds its own name here too once acquired, so two locks of one name on the same
    // board exclude each other. A test that inserts a name directly plays the other process.
    std::set<std::string> held;
    // These three lists are logs in call order. Releasing a lock does not shorten them; a test
    // starts afresh by assigning a new LockBoard.
    std::vector<std::string> activated;
    std::vector<std::string> acquired;
    std::vector<std::string> released;
};

// A lock whose state lives on the shared board. It keeps only a reference, so the board must
// outlive it; the apps that own locks are therefore destroyed before their shell.
class FakeLock : public plat::IInstanceLock {
public:
    FakeLock(LockBoard& board, std::string name) : m_board(board), m_name(std::move(name)) {}
    AcquireResult Acquire() override
    {
        // Must come before the look at the board: a lock that already holds its name would
        // otherwise find that name in held and report itself as another running process. A
        // repeated call adds no second log entry.
        if (m_held) return AcquireResult::kAcquired;
        if (m_board.held.count(m_name) != 0) return AcquireResult::kAlreadyRunning;
        m_held = true;
        m_board.held.insert(m_name);
        m_board.acquired.push_back(m_name);
        return AcquireResult::kAcquired;
    }
    void Release() override
    {
        // A lock that was refused must not erase the name of the real holder. The check also keeps
        // an explicit release followed by the destructor down to one entry in released.
        if (!m_held) return;
        m_held = false;
        m_board.held.erase(m_name);
        m_board.released.push_back(m_name);
    }
    bool IsHeld() const override { return m_held; }
    // True for a name held by this very lock as well, since the board does not record who holds
    // it.
    bool IsRunning() const override { return m_board.held.count(m_name) != 0; }
    bool ActivateRunning() override
    {
        // Logged whether or not the name is held, so a test sees exactly which names the app tried
        // to bring forward.
        m_board.activated.push_back(m_name);
        return true;
    }
    // Dropping a held lock frees its name, as the end of a process would. Tests rely on this when
    // they destroy one app before starting the next.
    ~FakeLock() override { Release(); }

private:
    // Assigning a new LockBoard to the shell replaces the contents in place, so this reference
    // stays valid across such a reset.
    LockBoard& m_board;
    std::string m_name;
    bool m_held = false;
};

struct Box {
    std::string text;
    std::string caption;   // "(null)" for the application's name
    int type;
};

// Stands in for the user interface: nothing is shown or uninstalled, each call is recorded and the
// answers are fixed.
class FakeShell : public inst::IInstallerShell {
public:
    int MessageBox(const char* text, const char* caption, int type) override
    {
        // A std::string cannot be built from a null pointer, so a null caption is stored as a text
        // the tests can compare with.
        boxes.push_back({text, caption == nullptr ? "(null)" : caption, type});
        return plat::ID_OK;
    }
    std::unique_ptr<plat::IInstanceLock> CreateInstanceLock(const std::string& name) override
    {
        return std::make_unique<FakeLock>(locks, name);
    }
    void RunMainMenu(CInstallerApp& app) override
    {
        // Reads the title back while the menu runs, which shows that the settings are loaded by
        // then. If the read fails, menuTitle keeps its earlier value.
        ++menus;
        char title[260];
        if (app.GetSetting(inst::SET_TITLE, title, sizeof(title))) menuTitle = title;
    }
    bool HasTopLevelWindow(const char* caption) override { return windows.count(caption) != 0; }
    void RunUninstall(CInstallerApp&, const inst::CFileList& files) override { uninstalledItems = files.GetSize(); }
    bool RunUninstallProgress(CInstallerApp&, const inst::CFileList&, bool, bool) override
    {
        // The number of boxes shown so far gives the order of events: 1 here means that a box came
        // before this progress run.
        boxesBeforeProgress.push_back(boxes.size());
        return true;
    }

    std::vector<Box> boxes;
    std::set<std::string> windows;   // captions of the desktop's windows
    std::vector<size_t> boxesBeforeProgress;   // per uninstall progress run
    LockBoard locks;
    int menus = 0;
    std::string menuTitle;
    // Stays -1 until an uninstall runs, so a run with an empty list, which stores 0, can be told
    // apart from no run.
    int uninstalledItems = -1;
};

// EXEC and HELP pick their lines in the link sections: EXEC=Kuv selects the key Kuv, and Other is
// passed over. Tests edit this text by searching for pieces such as "TITLE=T", so a changed line
// here must be changed in those searches too.
const char kGoodIni[] =
    "[SYSTEM]\r\nTITLE=T\r\nNAME=code\r\nCOMPANY=Co\r\nBRAND=brand\r\nHELP=manual\\index.html\r\n"
    "EXEC=Kuv\r\nFILE_INFO=info.ini\r\nDISC=1\r\n"
    "[LINK_EXE]\r\nKuv=T を遊ぶ\r\nOther=ignored\r\n"
    "[LINK_HELP]\r\nmanual\\index.html=T マニュアル\r\n";

// A disc folder with the setup program's files, the registry in a folder of its own and the
// temporary folder below the test's folder.
class InstallerAppTest : public ::testing::Test {
protected:
    // The initializers use dir, which works because dir is declared first and so constructed
    // first. TMPDIR points below the test's folder, so private copies made by a relaunch land
    // there and not in the system's temporary folder.
    InstallerAppTest() : tmp("TMPDIR", dir.HostOf("tmp").c_str()), registry(dir.LogicalOf("registry").c_str())
    {
        dir.WriteHostFile("tmp/.keep", "");
        dir.WriteHostFile("disc/Installer.ini", kGoodIni);
        // The size is given for the file alone; the type section has only a name. The tests use
        // this to see where a type's size comes from.
        dir.WriteHostFile("disc/info.ini", "[file_0]\r\npath=Kuv\r\nsize=10\r\ntype=0\r\n[type_0]\r\nname=base\r\n");
        dir.WriteHostFile("disc/Cover.png", "cover");
        dir.WriteHostFile("disc/System/Graphic.so", "library");
        // The program records its arguments and working folder; a disc leaves it without execute bits.
        dir.WriteHostFile("disc/Installer", "#!/bin/sh\nprintf '%s|%s|%s' \"$1\" \"$2\" \"$PWD\" > '" +
                                                dir.HostOf("ran.tmp") + "'\nmv '" + dir.HostOf("ran.tmp") + "' '" +
                                                dir.HostOf("ran") + "'\n");
        chmod(dir.HostOf("disc/Installer").c_str(), 0644);
    }

    // Runs before the members are destroyed. The error_code form does not throw, and a folder the
    // app has already removed counts as no error.
    ~InstallerAppTest() override
    {
        for (const std::string& folder : relaunchFolders) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    // The program path is set by hand, so the app behaves as if started from the disc folder. Apps
    // made in turn share the fixture's shell and registry, and with them the locks and keys.
    std::unique_ptr<CInstallerApp> MakeApp(const char* programName = "Installer")
    {
        auto app = std::make_unique<CInstallerApp>(shell, registry);
        app->SetProgramPath(dir.LogicalOf("disc").c_str(), programName);
        return app;
    }

    // Notes the relaunch folder whatever the result was, since a failed relaunch reports one too.
    // Tests that may relaunch go through here, not through app.Start, so the destructor can remove
    // the folder.
    StartResult Start(CInstallerApp& app, const std::vector<std::string>& arguments)
    {
        const StartResult result = app.Start(arguments);
        if (!app.GetRelaunchFolder().empty()) relaunchFolders.push_back(HostOfLogical(app.GetRelaunchFolder()));
        return result;
    }

    // Works byte by byte, so it suits paths whose names contain no backslash byte of their own.
    // For example, "\tmp\x" becomes "/tmp/x".
    static std::string HostOfLogical(std::string logical)
    {
        for (char& c : logical) {
            if (c == '\\') c = '/';
        }
        return logical;
    }

    // What the started copy wrote: "mode|folder|working folder"; empty after 5 s.
    std::string WaitForRun() const
    {
        // Polls 500 times with 10 ms between. The script writes to ran.tmp and then renames it, so
        // once ran has any text, it has all of it.
        for (int i = 0; i < 500; ++i) {
            const std::string text = dir.ReadHostFile("ran");
            if (!text.empty()) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::string();
    }

    // The key is made from BRAND and NAME of kGoodIni, so a test that changes either would need
    // another key. A failed ASSERT leaves only this helper; the calling test goes on, already
    // marked as failed.
    void MarkInstalled(const std::string& installDir)
    {
        ASSERT_TRUE(registry.SetValue(org::RegHive::kCurrentUser, "Software\\brand\\code", "INST_DIR", installDir.c_str()));
    }

    // The order of these members matters: tmp and registry are built from dir and are destroyed
    // before it.
    TempDir dir;
    ScopedEnv tmp;
    org::CRegistryStore registry;
    FakeShell shell;
    std::vector<std::string> relaunchFolders;
};

TEST_F(InstallerAppTest, ReadsEverySettingAndAddsTheFileInformationItem)
{
    auto app = MakeApp();
    // The result is false although the start went well: the menu has already run inside the call,
    // as the count below shows.
    EXPECT_FALSE(app->InitInstance({"1", dir.HostOf("disc") + "/"}));
    EXPECT_EQ(shell.menus, 1);
    EXPECT_EQ(shell.menuTitle, "T");
    EXPECT_TRUE(shell.boxes.empty());

    const std::string disc = dir.LogicalOf("disc");
    const struct {
        int index;
        std::string expected;
    } settings[] = {
        {inst::SET_BASE_DIR, disc},   // from the host form of the argument, trailing separator dropped
        {inst::SET_TITLE, "T"},
        {inst::SET_CODE_NAME, "code"},
        {inst::SET_COMPANY, "Co"},
        {inst::SET_BRAND, "brand"},
        {inst::SET_REG_KEY, "Software\\brand\\code"},
        {inst::SET_EXEC, "Kuv"},
        {inst::SET_SOURCE_DIR, disc + "\\"},   // the argument as it was given
        {inst::SET_HELP, "manual\\index.html"},
        {inst::SET_FILE_INFO, "info.ini"},
        {inst::SET_LINK_EXE, "Kuv"},
        {inst::SET_LINK_EXE_TITLE, "T を遊ぶ"},
        {inst::SET_LINK_HELP, "manual\\index.html"},
        {inst::SET_LINK_HELP_TITLE, "T マニュアル"},
    };
    for (const auto& s : settings) {
        EXPECT_EQ(org::ToStdString(app->Setting(s.index)), s.expected) << "setting " << s.index;
    }

    // Buffers: a text of exactly the buffer's size does not fit.
    char buffer[4] = "old";
    // "code" has four characters and needs five bytes with its terminator. The refused call must
    // leave the buffer as it was, not cut the text short.
    EXPECT_FALSE(app->GetSetting(inst::SET_CODE_NAME, buffer, 4));
    EXPECT_STREQ(buffer, "old");
    char five[5];
    EXPECT_TRUE(app->GetSetting(inst::SET_CODE_NAME, five, 5));
    EXPECT_STREQ(five, "code");
    // The fourteen settings listed above have the indexes 0 to 13, so 14 is the first one past the
    // end. A null buffer is refused as well.
    EXPECT_FALSE(app->GetSetting(14, five, 5));
    EXPECT_FALSE(app->GetSetting(-1, five, 5));
    EXPECT_FALSE(app->GetSetting(inst::SET_TITLE, nullptr, 5));

    const inst::CFileList& files = app->GetFileList();
    // One item comes from file_0, and the information ini itself is added behind it, so that it is
    // installed along with the files it lists.
    ASSERT_EQ(files.GetSize(), 2);
    EXPECT_FALSE(files.GetAt(0)->copy);
    const inst::CFileItem* info = files.GetAt(1);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->path.GetBuf(), "info.ini");
    EXPECT_TRUE(info->copy);
    // The added item belongs to no type, which -1 marks, and it is set to be copied from the
    // start, unlike file_0 of type 0.
    EXPECT_EQ(info->type, -1);
    // The ini gives type_0 no size; the 10 is that of file_0, which names this type.
    EXPECT_EQ(app->GetTypeList().GetAt(0)->size, 10u);
}

TEST_F(InstallerAppTest, TheSetupIniIsNamedAfterTheProgram)
{
    // Installer.ini stays on the disc with the title T, so reading S proves that the program's
    // name chose the file.
    dir.WriteHostFile("disc/Setup.ini", std::string(kGoodIni).replace(std::string(kGoodIni).find("TITLE=T"), 7, "TITLE=S"));
    auto app = MakeApp("Setup");
    EXPECT_EQ(Start(*app, {"1", dir.HostOf("disc")}), StartResult::kMainMenuRun);
    EXPECT_EQ(org::ToStdString(app->Setting(inst::SET_TITLE)), "S");
}

// Each bad setup must end the start with exactly one error box that names the faulty entry, before
// a lock is taken or the menu is shown.
TEST_F(InstallerAppTest, StartStopsOnAMissingOrUnsafeSetup)
{
    const std::string good = kGoodIni;
    // Changes the first match only. A text that is not found makes replace throw
    // std::out_of_range, so an outdated search text fails loudly and does not test the good ini by
    // mistake.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        std::string ini;        // empty: no setup ini at all
        std::string infoIni;    // empty: the good one
        StartResult expected;
        std::string text;
    } cases[] = {
        {"", "", StartResult::kNoSetupIni, "INIファイルが見つかりませんでした。"},
        {replace("TITLE=T\r\n", ""), "", StartResult::kBadSetupIni, "INIファイルの設定が正しくありません。（[SYSTEM] TITLE）"},
        {replace("TITLE=T", "TITLE=a\\b"), "", StartResult::kBadSetupIni, "INIファイルの設定が正しくありません。（[SYSTEM] TITLE）"},
        {replace("TITLE=T", "TITLE=a/b"), "", StartResult::kBadSetupIni, "INIファイルの設定が正しくありません。（[SYSTEM] TITLE）"},
        {replace("NAME=code", "NAME=.."), "", StartResult::kBadSetupIni, "INIファイルの設定が正しくありません。（[SYSTEM] NAME）"},
        {replace("BRAND=brand\r\n", ""), "", StartResult::kBadSetupIni, "INIファイルの設定が正しくありません。（[SYSTEM] BRAND）"},
        {replace("EXEC=Kuv", "EXEC=..\\..\\bin\\sh"), "", StartResult::kBadSetupIni, "INIファイルの設定が正しくありません。（[SYSTEM] EXEC）"},
        // A drive would make the uninstall refuse the game: it is refused before installing.
        {replace("TITLE=T", "TITLE=R:Game"), "", StartResult::kBadSetupIni, "INIファイルの設定が正しくありません。（[SYSTEM] TITLE）"},
        {replace("NAME=code", "NAME=c:code"), "", StartResult::kBadSetupIni, "INIファイルの設定が正しくありません。（[SYSTEM] NAME）"},
        {replace("BRAND=brand", "BRAND=B:"), "", StartResult::kBadSetupIni, "INIファイルの設定が正しくありません。（[SYSTEM] BRAND）"},
        {replace("FILE_INFO=info.ini", "FILE_INFO=..\\info.ini"), "", StartResult::kBadFileList, "ファイル情報の内容が正しくありません。（FILE_INFO）"},
        {good, "[file_0]\r\npath=a\r\n[file_1]\r\npath=\\etc\\passwd\r\n", StartResult::kBadFileList,
         "ファイル情報の内容が正しくありません。（file_1）"},
        {good, "[file_0]\r\npath=a\r\nsize=-1\r\n", StartResult::kBadFileList, "ファイル情報の内容が正しくありません。（file_0）"},
    };
    for (const auto& c : cases) {
        // A fresh folder and shell for each case: the first case needs a disc with no setup ini,
        // and the box count must start at zero.
        TempDir disc;
        if (!c.ini.empty()) disc.WriteHostFile("Installer.ini", c.ini);
        disc.WriteHostFile("info.ini", c.infoIni.empty() ? "[file_0]\r\npath=Kuv\r\n" : c.infoIni);
        FakeShell local;
        // Declared after the shell, so it is destroyed first and its locks can still reach the
        // board.
        CInstallerApp app(local, registry);
        app.SetProgramPath(disc.Logical().c_str(), "Installer");
        EXPECT_EQ(app.Start({"1", disc.HostPath()}), c.expected) << c.text;
        ASSERT_EQ(local.boxes.size(), 1u) << c.text;
        EXPECT_EQ(local.boxes[0].text, c.text);
        EXPECT_EQ(local.boxes[0].caption, "ERROR");
        EXPECT_EQ(local.boxes[0].type, inst::MB_ICON_ERROR);
        EXPECT_EQ(local.menus, 0);
        EXPECT_TRUE(local.locks.acquired.empty()) << "no lock before the settings are known";
    }
}

// ".." inside a name is no path part, and the game program may sit in a folder of the game.
TEST_F(InstallerAppTest, StartAcceptsDotsInsideANameAndAProgramInASubFolder)
{
    std::string ini = kGoodIni;
    ini.replace(ini.find("TITLE=T"), 7, "TITLE=Wait...");
    // The program's name no longer matches the key Kuv in [LINK_EXE]. That is no error: the start
    // still reaches the menu without a box.
    ini.replace(ini.find("EXEC=Kuv"), 8, "EXEC=bin\\Kuv");
    dir.WriteHostFile("disc/Installer.ini", ini);
    auto app = MakeApp();
    EXPECT_EQ(Start(*app, {"1", dir.HostOf("disc")}), StartResult::kMainMenuRun);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(org::ToStdString(app->Setting(inst::SET_TITLE)), "Wait...");
    EXPECT_EQ(org::ToStdString(app->Setting(inst::SET_EXEC)), "bin\\Kuv");
}

// A window whose caption equals the game's title is taken for the open manual. The start comes
// first because it loads the title that the check compares with.
TEST_F(InstallerAppTest, TheUninstallWarnsOfAnOpenManualFirst)
{
    auto app = MakeApp();
    ASSERT_EQ(Start(*app, {"1", dir.HostOf("disc")}), StartResult::kMainMenuRun);
    const struct {
        std::set<std::string> windows;
        bool warned;
    } cases[] = {
        {{}, false},                            // no window, or none that can be known
        {{"『T』インストーラ", "T マニュアル"}, false},   // other captions
        {{"『T』インストーラ", "T"}, true},
    };
    for (const auto& c : cases) {
        // One shell serves all cases, so its records are cleared to make the counts below belong
        // to this case alone.
        shell.boxes.clear();
        shell.boxesBeforeProgress.clear();
        shell.windows = c.windows;
        EXPECT_TRUE(app->RunUninstallProgress(app->GetFileList(), false, true));
        ASSERT_EQ(shell.boxesBeforeProgress.size(), 1u);
        ASSERT_EQ(shell.boxes.size(), c.warned ? 1u : 0u);
        // Without a warning there is no box, and reading boxes[0] below would run past the end.
        if (!c.warned) continue;
        EXPECT_EQ(shell.boxesBeforeProgress[0], 1u) << "the box comes before the uninstall";
        EXPECT_EQ(shell.boxes[0].text, "マニュアルが起動している場合終了させて下さい。");
        EXPECT_EQ(shell.boxes[0].caption, "警告");
        EXPECT_EQ(shell.boxes[0].type, plat::MB_ICON_INFO | inst::MB_NO_OWNER);
    }
}

// A reinstall killed while it copied left earlier files aside; the next start of the setup
// program for that install folder puts them back, the oldest in place.
TEST_F(InstallerAppTest, StartPutsBackWhatAKilledReinstallSetAside)
{
    // Lists three files, and only listed names are candidates for being put back. They cover a
    // replaced file with two earlier versions, a file missing from its place and a file not yet
    // replaced.
    dir.WriteHostFile("disc/info.ini",
                      "[file_0]\r\npath=Kuv\r\n[file_1]\r\npath=data\\a.bin\r\n[file_2]\r\npath=data\\b.bin\r\n");
    dir.WriteHostFile("game/Kuv", "new, half written");
    dir.WriteHostFile("game/Kuv.kuv-old", "earlier program");
    dir.WriteHostFile("game/Kuv.kuv-old2", "set aside by a second listing of the name");
    dir.WriteHostFile("game/data/a.bin.kuv-old", "earlier a");   // killed before a's copy was in place
    dir.WriteHostFile("game/data/b.bin", "b, not replaced");
    dir.WriteHostFile("game/notes.txt.kuv-old", "not listed: left alone");
    // The install folder is found through this registry value; it is a different folder from the
    // disc the setup starts from.
    MarkInstalled(dir.LogicalOf("game"));

    // While another setup program runs (and may be copying), nothing is touched.
    shell.locks.held.insert("『T』インストーラ");
    auto second = MakeApp();
    EXPECT_EQ(Start(*second, {"1", dir.HostOf("disc")}), StartResult::kAlreadyRunning);
    EXPECT_EQ(dir.ReadHostFile("game/Kuv"), "new, half written");

    // The other setup program is gone now, so the same start may go ahead and repair the folder.
    shell.locks = LockBoard();
    auto app = MakeApp();
    EXPECT_EQ(Start(*app, {"1", dir.HostOf("disc")}), StartResult::kMainMenuRun);
    // Of the two versions set aside, the one without a number is the oldest and wins. The numbered
    // one is deleted, as is the half-written file.
    EXPECT_EQ(dir.ReadHostFile("game/Kuv"), "earlier program");
    EXPECT_EQ(dir.ReadHostFile("game/data/a.bin"), "earlier a");
    EXPECT_EQ(dir.ReadHostFile("game/data/b.bin"), "b, not replaced");
    for (const char* gone : {"game/Kuv.kuv-old", "game/Kuv.kuv-old2", "game/data/a.bin.kuv-old"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.HostOf(gone))) << gone;
    }
    EXPECT_EQ(dir.ReadHostFile("game/notes.txt.kuv-old"), "not listed: left alone");
    EXPECT_TRUE(shell.boxes.empty());
}

// A reinstall whose copy completed and was killed while it removed what it had set aside: the
// next start finishes the removal and keeps the new files.
TEST_F(InstallerAppTest, StartFinishesTheCleanUpOfACompletedReinstall)
{
    dir.WriteHostFile("disc/info.ini", "[file_0]\r\npath=Kuv\r\n[file_1]\r\npath=SNR\\start\r\n");
    dir.WriteHostFile("game/Kuv", "new program");
    dir.WriteHostFile("game/SNR/start", "new script");
    dir.WriteHostFile("game/SNR/start.kuv-old", "earlier script");   // Kuv's was removed already
    dir.WriteHostFile("game/SNR/.kuv-77-1.part", "a partial file of an earlier kill");
    // This mark decides the direction. With it the new files stay and those set aside are removed;
    // without it, as in the test above, the earlier files come back.
    ASSERT_TRUE(inst::WriteCopyDoneMark(dir.LogicalOf("game")));
    // The mark of an unfinished run, left by a kill once the key said the run had finished.
    ASSERT_TRUE(inst::WriteUnfinishedMark(dir.LogicalOf("game"), {"Kuv"}));
    MarkInstalled(dir.LogicalOf("game"));

    auto app = MakeApp();
    // The fake uninstall deletes nothing, so what is missing from the folder afterwards was
    // removed by the start itself.
    EXPECT_EQ(Start(*app, {"2", dir.HostOf("disc")}), StartResult::kUninstallRun);
    EXPECT_EQ(dir.ReadHostFile("game/Kuv"), "new program");
    EXPECT_EQ(dir.ReadHostFile("game/SNR/start"), "new script");
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.HostOf("game"))) {
        left.insert(std::filesystem::relative(entry.path(), dir.HostOf("game")).string());
    }
    // Comparing the whole tree shows that both marks, the file set aside and the partial file are
    // gone. SNR appears on its own because the iterator lists folders too.
    EXPECT_EQ(left, (std::set<std::string>{"Kuv", "SNR", "SNR/start"}));
}

// A missing information ini does not stop the start, unlike a malformed one. The list then holds
// just the item for the ini itself, still set to be copied.
TEST_F(InstallerAppTest, AMissingFileInformationIniGivesOnlyItsOwnItem)
{
    std::filesystem::remove(dir.HostOf("disc/info.ini"));
    auto app = MakeApp();
    EXPECT_EQ(Start(*app, {"1", dir.HostOf("disc")}), StartResult::kMainMenuRun);
    ASSERT_EQ(app->GetFileList().GetSize(), 1);
    EXPECT_TRUE(app->GetFileList().GetAt(0)->copy);
    EXPECT_EQ(app->GetTypeList().GetSize(), 0);
}

TEST_F(InstallerAppTest, AStartFromTheInstallFolderIsRefusedOnlyWithoutArguments)
{
    // Differing only in letter case and one trailing separator counts as the same folder.
    std::string upper = dir.LogicalOf("DISC\\");
    // The cast is needed because toupper is undefined for negative values, which a plain char can
    // have for bytes outside ASCII.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    MarkInstalled(upper);

    auto app = MakeApp();
    EXPECT_EQ(Start(*app, {}), StartResult::kStartedFromInstall);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "ＤＶＤ－ＲＯＭドライブ上のインストーラを起動してください。");
    EXPECT_EQ(shell.boxes[0].caption, "T");
    EXPECT_TRUE(shell.locks.acquired.empty());

    // One argument skips the check and relaunches.
    auto again = MakeApp();
    // The registry still names this folder as the install folder, so the argument alone makes the
    // difference.
    EXPECT_EQ(Start(*again, {"1"}), StartResult::kRelaunched);
    // The copy gets the mode and the disc folder in host form as arguments, and runs with its
    // private folder as working folder.
    EXPECT_EQ(WaitForRun(), "1|" + dir.HostOf("disc") + "|" + HostOfLogical(again->GetRelaunchFolder()));
}

TEST_F(InstallerAppTest, ASecondSetupOrARunningGameEndsTheStart)
{
    shell.locks.held.insert("『T』インストーラ");
    auto app = MakeApp();
    EXPECT_EQ(Start(*app, {"1", dir.HostOf("disc")}), StartResult::kAlreadyRunning);
    EXPECT_TRUE(shell.boxes.empty());
    // The setup program already running is brought forward and no box is shown, whereas a running
    // game gets both.
    EXPECT_EQ(shell.locks.activated, std::vector<std::string>{"『T』インストーラ"});
    EXPECT_EQ(shell.menus, 0);

    // Clears the log of activations along with the held name, so the list checked below holds only
    // the game's.
    shell.locks = LockBoard();
    shell.locks.held.insert("T");   // the game's own lock
    auto second = MakeApp();
    EXPECT_EQ(Start(*second, {"1", dir.HostOf("disc")}), StartResult::kGameRunning);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "ゲームが起動中です。\nゲームを終了してからインストーラを実行して下さい。");
    EXPECT_EQ(shell.boxes[0].caption, "『T』インストーラ");
    EXPECT_EQ(shell.locks.activated, std::vector<std::string>{"T"});
    EXPECT_EQ(shell.menus, 0);
}

TEST_F(InstallerAppTest, UninstallModesNeedTheRegistryKey)
{
    // Both uninstall modes must stop here with a warning box; the -1 below shows that no uninstall
    // was run.
    for (const char* mode : {"0", "2"}) {
        FakeShell local;
        CInstallerApp app(local, registry);
        app.SetProgramPath(dir.LogicalOf("disc").c_str(), "Installer");
        EXPECT_EQ(app.Start({mode, dir.HostOf("disc")}), StartResult::kNotInstalled) << mode;
        ASSERT_EQ(local.boxes.size(), 1u);
        EXPECT_EQ(local.boxes[0].text, "インストールされていません。");
        EXPECT_EQ(local.boxes[0].caption, "(null)");
        EXPECT_EQ(local.boxes[0].type, plat::MB_ICON_WARNING);
        EXPECT_EQ(local.uninstalledItems, -1);
    }

    MarkInstalled(dir.LogicalOf("game"));
    auto uninstall = MakeApp();
    EXPECT_EQ(Start(*uninstall, {"2", dir.HostOf("disc")}), StartResult::kUninstallRun);
    // The file from info.ini and the item for info.ini itself.
    EXPECT_EQ(shell.uninstalledItems, 2);
    // Without this the name of the setup's lock would still be held on the shared board, and the
    // next start would end as already running.
    uninstall.reset();   // its lock goes with it

    // The installed copy relaunches itself in mode 2 with its own folder.
    auto installed = MakeApp();
    EXPECT_EQ(Start(*installed, {"0", dir.HostOf("disc")}), StartResult::kRelaunched);
    EXPECT_EQ(WaitForRun(), "2|" + dir.HostOf("disc") + "|" + HostOfLogical(installed->GetRelaunchFolder()));
}

// An installed copy keeps what its file list names; the uninstall needs only the setup ini (and
// the program), not the cover and the picture library that only the menu shows.
TEST_F(InstallerAppTest, TheUninstallRelaunchNeedsNoCoverOrPictureLibrary)
{
    std::filesystem::remove(dir.HostOf("disc/Cover.png"));
    std::filesystem::remove(dir.HostOf("disc/System/Graphic.so"));
    MarkInstalled(dir.LogicalOf("disc"));
    auto installed = MakeApp();
    // The same disc without its cover makes a relaunch in mode 1 fail, so the set of required
    // files depends on the mode.
    EXPECT_EQ(Start(*installed, {"0", dir.HostOf("disc")}), StartResult::kRelaunched);
    EXPECT_TRUE(shell.boxes.empty());
    const std::string folder = HostOfLogical(installed->GetRelaunchFolder());
    EXPECT_EQ(WaitForRun(), "2|" + dir.HostOf("disc") + "|" + folder);
    EXPECT_TRUE(std::filesystem::exists(folder + "/Installer.ini"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/Cover.png"));
}

TEST_F(InstallerAppTest, RelaunchCopiesIntoAPrivateMarkedFolderAndReleasesTheLockFirst)
{
    auto app = MakeApp();
    EXPECT_EQ(Start(*app, {}), StartResult::kRelaunched);
    EXPECT_TRUE(shell.boxes.empty());
    const std::string folder = HostOfLogical(app->GetRelaunchFolder());
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // folder lies below TMPDIR.
    ASSERT_EQ(folder.rfind(dir.HostOf("tmp") + "/", 0), 0u) << folder;

    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // The mask leaves only the permission bits. 0700 gives the owner alone access to a folder from
    // which a program is started.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + inst::kTempCopyMarkerName));
    const struct {
        const char* name;
        std::string contents;
        bool executable;
    } copies[] = {
        {"Installer.ini", kGoodIni, false},
        {"Cover.png", "cover", false},
        {"Graphic.so", "library", true},   // the library lands beside the program
        {"Installer", dir.ReadHostFile("disc/Installer"), true},
    };
    // Checks the contents and the execute bit of each copy. The source program has mode 0644, so
    // its bit must have been set by the relaunch.
    for (const auto& c : copies) {
        const std::string path = folder + "/" + c.name;
        std::ifstream file(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(contents, c.contents) << c.name;
        ASSERT_EQ(stat(path.c_str(), &info), 0) << c.name;
        EXPECT_EQ((info.st_mode & S_IXUSR) != 0, c.executable) << c.name;
    }

    EXPECT_EQ(WaitForRun(), "1|" + dir.HostOf("disc") + "|" + folder);
    EXPECT_EQ(shell.locks.acquired, std::vector<std::string>{"『T』インストーラ"});
    // The app is still alive here, so this release was made by the relaunch and not by the lock's
    // destructor. The started copy needs the same name for itself.
    EXPECT_EQ(shell.locks.released, std::vector<std::string>{"『T』インストーラ"});
}

// A run of the private copy that a kill ended leaves its folder behind. The next start takes the
// folders whose program no longer runs, and only those the relaunch's marker proves.
TEST_F(InstallerAppTest, AStartRemovesThePrivateCopiesOfRunsThatAreGone)
{
    // Builds what a relaunch leaves behind. The program is a copy of sleep, so it can really run
    // from that folder, and the marker can be left out.
    const auto makeCopy = [&](const std::string& name, bool marked) {
        const std::string folder = "tmp/" + name;
        dir.WriteHostFile(folder + "/Installer.ini", kGoodIni);
        std::filesystem::copy_file("/bin/sleep", dir.HostOf(folder + "/Installer"));
        chmod(dir.HostOf(folder).c_str(), 0700);
        if (marked) {
            ASSERT_TRUE(inst::WriteTempCopyMarker(dir.LogicalOf(folder).c_str(), {"Installer.ini", "Installer"}));
        }
    };
    // One copy whose program is gone, one that will be running, and one without a marker, which
    // must stay even though nothing runs from it.
    makeCopy("kuv-installer-gone01", true);
    makeCopy("kuv-installer-runs01", true);
    makeCopy("kuv-installer-nomark", false);
    const std::string runningProgram = dir.HostOf("tmp/kuv-installer-runs01/Installer");
    const pid_t running = fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        // The sleep of 30 s outlasts the checks but ends by itself if the test stops before the
        // kill below.
        execl(runningProgram.c_str(), "Installer", "30", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves the child without running the test program's
        // exit handlers or flushing its copied output buffers.
        _exit(127);
    }
    // Started once the kernel names it as the process's program.
    const std::string exe = "/proc/" + std::to_string(running) + "/exe";
    std::error_code ignored;
    // Between fork and execl the link still names the test program. Starting the app that early
    // could make the folder look abandoned, so this waits up to 5 s.
    for (int i = 0; i < 500 && std::filesystem::read_symlink(exe, ignored).string() != runningProgram; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    {
        // The scope ends the first app and frees its lock, so the later start does not find it
        // still held.
        auto app = MakeApp();
        EXPECT_EQ(Start(*app, {"1", dir.HostOf("disc")}), StartResult::kMainMenuRun);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.HostOf("tmp/kuv-installer-gone01")));
    EXPECT_TRUE(std::filesystem::exists(runningProgram));
    EXPECT_TRUE(std::filesystem::exists(dir.HostOf("tmp/kuv-installer-nomark/Installer")));

    kill(running, SIGKILL);
    int status = 0;
    // Waits until the killed process has really ended, so the next start cannot still find it
    // running from the folder.
    ASSERT_EQ(waitpid(running, &status, 0), running);
    auto again = MakeApp();
    EXPECT_EQ(Start(*again, {"1", dir.HostOf("disc")}), StartResult::kMainMenuRun);
    EXPECT_FALSE(std::filesystem::exists(dir.HostOf("tmp/kuv-installer-runs01")));
    EXPECT_TRUE(std::filesystem::exists(dir.HostOf("tmp/kuv-installer-nomark/Installer")));
}

TEST_F(InstallerAppTest, AFailedRelaunchSaysSoAndLeavesNoFolder)
{
    std::filesystem::remove(dir.HostOf("disc/Cover.png"));
    auto app = MakeApp();
    EXPECT_EQ(Start(*app, {"1"}), StartResult::kRelaunchFailed);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "インストーラの実行に失敗しました。");
    EXPECT_EQ(shell.boxes[0].type, inst::MB_ICON_ERROR);
    // The folder's name is kept after the failure, which lets the test check that the folder
    // itself was removed.
    ASSERT_FALSE(app->GetRelaunchFolder().empty());
    EXPECT_FALSE(std::filesystem::exists(HostOfLogical(app->GetRelaunchFolder())));
    // No wait is needed: the copying failed, so no program was started that could write this file
    // later.
    EXPECT_TRUE(dir.ReadHostFile("ran").empty());
}

TEST_F(InstallerAppTest, InstallPathsAndShortcutsOfTheGame)
{
    auto app = MakeApp();
    ASSERT_EQ(Start(*app, {"1", dir.HostOf("disc")}), StartResult::kMainMenuRun);
    char buffer[260] = "old";
    EXPECT_FALSE(app->IsInstalled());
    EXPECT_FALSE(app->ReadInstallPath(buffer, sizeof(buffer), 0));

    MarkInstalled("\\home\\me\\Game\\");
    // The second value of the same key. Index 0 below reads INST_DIR and index 1 reads MAKE_DIR;
    // index 2 names nothing and is refused.
    ASSERT_TRUE(registry.SetValue(org::RegHive::kCurrentUser, "Software\\brand\\code", "MAKE_DIR", "\\home\\me"));
    EXPECT_TRUE(app->IsInstalled());
    EXPECT_TRUE(app->ReadInstallPath(buffer, sizeof(buffer), 0));
    EXPECT_STREQ(buffer, "\\home\\me\\Game\\");
    org::CString made;
    EXPECT_TRUE(app->GetInstallPath(made, 1));
    EXPECT_STREQ(made.GetBuf(), "\\home\\me");
    EXPECT_FALSE(app->ReadInstallPath(buffer, sizeof(buffer), 2));
    EXPECT_FALSE(app->ReadInstallPath(buffer, 14, 0));   // 14 characters need 15 bytes
    // The same 14 characters fit once the buffer has 15 bytes, which fixes the limit from both
    // sides.
    EXPECT_TRUE(inst::ReadRegString(registry, "INST_DIR", "brand", "code", buffer, 15));
    EXPECT_FALSE(inst::ReadRegString(registry, "NONE", "brand", "code", buffer, 15));

    // DeleteShortcuts removes this game's three shortcut files and nothing else.
    const std::string names[] = {
        org::ToStdString(inst::ShortcutFileName("T", "T を遊ぶ")),
        org::ToStdString(inst::ShortcutFileName("T", "T マニュアル")),
        org::ToStdString(inst::ShortcutFileName("T", inst::kUninstallShortcutLabel)),
    };
    TempDir links;
    // The names come from the same title and labels that the app reads from its ini, so
    // DeleteShortcuts has to arrive at them on its own.
    for (const std::string& name : names) {
        ASSERT_TRUE(inst::CreateShortcut(links.LogicalOf(name).c_str(), "\\bin\\true", nullptr, nullptr, 1, nullptr, 0));
    }
    links.WriteHostFile("Other Game.desktop", "[Desktop Entry]\n");
    // Three shortcuts and the foreign file. A lower count would mean that two shortcut names had
    // collided.
    ASSERT_EQ(links.ListNames().size(), 4u);
    app->DeleteShortcuts((links.Logical() + "\\").c_str());
    EXPECT_EQ(links.ListNames(), std::vector<std::string>{"Other Game.desktop"});
}

TEST(FormatErrorTextTest, GivesTheSystemTextOfTheLastError)
{
    org::CString text;
    // Set directly before the call, because library calls in between may change errno.
    errno = ENOENT;
    ASSERT_TRUE(inst::FormatErrorText(text));
    EXPECT_GT(text.GetStrLength(), 0);
    errno = 0;
    // With no error pending there is no text to give, and the result says so.
    EXPECT_FALSE(inst::FormatErrorText(text));
}

}  // namespace
