#include "installer/core/Uninstall.h"

#include <cerrno>
#include <filesystem>
#include <iostream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "installer/core/CopyDoneMark.h"
#include "installer/core/EarlierFiles.h"
#include "installer/core/InstallerApp.h"
#include "installer/core/PlayerPath.h"
#include "installer/core/UnfinishedInstall.h"
#include "installer/core/UninstallSteps.h"
#include "tests/installer/UninstallFixture.h"

namespace {

namespace fs = std::filesystem;
using insttest::Snapshot;
using org::RegHive;

class UninstallTest : public insttest::UninstallFixture {
protected:
    // What the home folder must hold after an uninstall that kept the saves.
    std::map<std::string, std::string> BeforeWithSaves() const
    {
        std::map<std::string, std::string> expected = beforeInstall;
        expected["Games"] = "dir";
        expected["Games/Title"] = "dir";
        expected["Games/Title/config.inf"] = "file:settings";
        expected["Games/Title/Save"] = "dir";
        expected["Games/Title/Save/data000.sav"] = "file:progress";
        return expected;
    }

    void ExpectGameUnregistered(const inst::UninstallTarget& game)
    {
        EXPECT_FALSE(HasKey(RegHive::kCurrentUser, GameKey(game)));
        EXPECT_FALSE(HasKey(RegHive::kLocalMachine, EntryKey(game)));
        EXPECT_EQ(host.shortcutFolders,
                  (std::vector<std::string>{
                      home.LogicalOf(".local\\share\\applications\\" + game.brand + "\\" + game.title + "\\"),
                      home.LogicalOf("Desktop\\")}));
    }
};

TEST_F(UninstallTest, KeepingTheSavesLeavesThemAndTheirFolders)
{
    Install(target);
    Uninstall(target, false);

    EXPECT_EQ(Snapshot(home.HostPath()), BeforeWithSaves());
    ExpectGameUnregistered(target);
    EXPECT_FALSE(HasKey(RegHive::kCurrentUser, "Software\\Brand"));
    EXPECT_EQ(progress.messages, std::vector<std::string>{inst::kUninstallDoneText});
    EXPECT_TRUE(progress.stayedInRange);
    EXPECT_EQ(progress.position, 100);
}

TEST_F(UninstallTest, DeletingTheSavesLeavesTheHomeAsBeforeTheInstall)
{
    Install(target);
    Uninstall(target, true);

    // The install folder and home\Games (MAKE_DIR) go, and the emptied menu folders.
    EXPECT_EQ(Snapshot(home.HostPath()), beforeInstall);
    ExpectGameUnregistered(target);
    EXPECT_EQ(progress.messages, std::vector<std::string>{inst::kUninstallDoneText});
}

// Sets or clears the immutable flag of a file (root may set it, and then cannot unlink the file
// either). False when the file system does not support it.
bool SetImmutable(const std::string& host, bool on)
{
    const int fd = open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

// A first install killed during its copy: the listed files copied so far, no file list in the
// folder yet, and the record naming the install folder (INST_DIR) and the folders it made
// (MAKE_DIR), marked unfinished. The uninstall removes what the run added, keeps what was there
// before it, and lets the record go only once the run's files have gone.
TEST_F(UninstallTest, AnUnfinishedInstallIsUninstalledDownToWhatWasThereBefore)
{
    const struct {
        const char* name;
        bool playersKuv;    // the install folder held the player's own "Kuv" before the run
        bool folderMark;    // the copy had written its mark (it does before its first file)
        bool stuck;         // one of the run's files cannot be removed
    } cases[] = {
        {"the run made the folders and copied some files", false, true, false},
        {"a listed name that was there before the run stays", true, true, false},
        {"killed before the copy began", false, false, false},
        {"a file of the run that cannot go keeps the record", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        progress.messages.clear();
        host.shortcutFolders.clear();
        if (c.playersKuv) home.WriteHostFile("Games/Title/Kuv", "the player's");
        const auto beforeRun = Snapshot(home.HostPath());
        const std::string installFolder = home.LogicalOf("Games\\Title\\");
        SetValue(target, inst::kValueUnfinished, "1");
        SetValue(target, "INST_DIR", installFolder);
        if (!c.playersKuv) SetValue(target, "MAKE_DIR", home.LogicalOf("Games"));
        fs::create_directories(home.HostOf("Games/Title"));
        if (c.folderMark) {
            ASSERT_TRUE(inst::WriteUnfinishedMark(installFolder, list));
            for (const std::string copied : {"Installer.ini", "Kuv", "data/a.dat"}) {
                // A file that was there is the player's again once the start has settled the run.
                if (copied != "Kuv" || !c.playersKuv) home.WriteHostFile("Games/Title/" + copied, "copied");
            }
        }
        const std::string stuck = home.HostOf("Games/Title/data/a.dat");
        if (c.stuck && !SetImmutable(stuck, true)) {
            std::cout << "no immutable files here: \"" << c.name << "\" not checked\n";
            fs::remove_all(home.HostOf("Games"));
            registry.DeleteKey(RegHive::kCurrentUser, "Software\\Brand");
            continue;
        }

        Uninstall(target, true);
        if (c.stuck) SetImmutable(stuck, false);

        auto expected = beforeRun;
        if (c.stuck) {
            // Nothing but the stuck file and its folders; the mark and the record stay for another try.
            EXPECT_TRUE(fs::exists(stuck));
            EXPECT_TRUE(fs::exists(home.HostOf(std::string("Games/Title/") + inst::kUnfinishedMarkName)));
            EXPECT_FALSE(fs::exists(home.HostOf("Games/Title/Kuv")));
            EXPECT_TRUE(HasKey(RegHive::kCurrentUser, GameKey(target)));
            EXPECT_EQ(progress.messages.size(), 1u);
            EXPECT_TRUE(host.shortcutFolders.empty());
            fs::remove_all(home.HostOf("Games"));
            registry.DeleteKey(RegHive::kCurrentUser, "Software\\Brand");
            continue;
        }
        EXPECT_EQ(Snapshot(home.HostPath()), expected);
        EXPECT_FALSE(HasKey(RegHive::kCurrentUser, "Software\\Brand"));
        EXPECT_EQ(progress.messages, std::vector<std::string>{inst::kUninstallDoneText});
        fs::remove_all(home.HostOf("Games"));
    }
}

// A reinstall killed half-way leaves a partial file of its copy, the files it set aside and
// perhaps its mark of a completed copy; the start of the uninstall settles them and the uninstall
// then leaves the home as it was before the first install.
TEST_F(UninstallTest, AnUninstallAfterAKilledReinstallLeavesTheHomeAsBeforeTheInstall)
{
    const struct {
        const char* name;
        bool partial;   // killed while a file was written
        bool mark;      // killed during the clean-up of a completed copy
        bool settled;   // the start settled what was left (the uninstall's own start does)
    } cases[] = {
        {"killed during the copy", true, false, true},
        {"killed during the clean-up", false, true, true},
        {"a mark left to the uninstall", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Install(target);
        home.WriteHostFile("Games/Title/data/a.dat.kuv-old", "set aside");
        if (c.partial) home.WriteHostFile("Games/Title/data/sub/.kuv-4242-7.part", "half of b");
        const std::string installFolder = home.LogicalOf("Games\\Title\\");
        if (c.mark) {
            ASSERT_TRUE(inst::WriteCopyDoneMark(installFolder));
        }
        if (c.settled) {
            inst::SettleEarlierRun(installFolder, list);
        } else {
            fs::remove(home.HostOf("Games/Title/data/a.dat.kuv-old"));
        }
        Uninstall(target, true);
        EXPECT_EQ(Snapshot(home.HostPath()), beforeInstall);
    }
}

TEST_F(UninstallTest, ASaveFolderThatIsALinkGoesAsTheLink)
{
    Install(target);
    fs::remove_all(home.HostOf("Games/Title/Save"));
    home.WriteHostFile("MySaves/data000.sav", "elsewhere");
    fs::create_directory_symlink(home.HostOf("MySaves"), home.HostOf("Games/Title/Save"));

    Uninstall(target, true);

    std::map<std::string, std::string> expected = beforeInstall;
    expected["MySaves"] = "dir";
    expected["MySaves/data000.sav"] = "file:elsewhere";
    EXPECT_EQ(Snapshot(home.HostPath()), expected);
}

TEST_F(UninstallTest, MadeFoldersValueIsUsedOnlyForTheInstallFoldersOwnChain)
{
    struct Case {
        const char* madeDir;   // "~" the home folder, "=" taken as it stands, null no value, else below home
        bool gamesStays;
        bool titleStays;
    };
    const Case cases[] = {
        {"Games\\Title", true, false},   // only the install folder was made
        {"Games\\Title\\", true, false},
        {"~", true, true},               // edited to the home folder
        {"=\\", true, true},             // the root
        {"=Games", true, true},          // relative: names no folder of this system
        {"Elsewhere", true, true},       // not above the install folder
        {nullptr, true, true},           // every folder existed: the install folder stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.madeDir == nullptr ? "none" : c.madeDir);
        host.shortcutFolders.clear();
        fs::create_directories(home.HostOf("Elsewhere"));
        Install(target);
        const std::string value = c.madeDir == nullptr ? std::string() : c.madeDir;
        const std::string made = value == "~"    ? home.Logical()
                                 : value[0] == '=' ? value.substr(1)
                                                   : home.LogicalOf(value);
        if (c.madeDir == nullptr) {
            registry.DeleteValue(RegHive::kCurrentUser, GameKey(target).c_str(), "MAKE_DIR");
        } else {
            SetValue(target, "MAKE_DIR", made);
        }

        Uninstall(target, true);

        EXPECT_TRUE(fs::exists(home.HostOf("notes.txt")));
        EXPECT_TRUE(fs::is_directory(home.HostOf("Elsewhere")));
        EXPECT_EQ(fs::exists(home.HostOf("Games/Title")), c.titleStays);
        EXPECT_EQ(fs::exists(home.HostOf("Games")), c.gamesStays);
        // The sub-folders the listed files emptied go in every case.
        EXPECT_FALSE(fs::exists(home.HostOf("Games/Title/data")));
        fs::remove_all(home.HostOf("Games"));
    }
}

TEST_F(UninstallTest, AnotherGameOfTheBrandKeepsItsKeysAndTheBrandKey)
{
    const inst::UninstallTarget other{"Other", "code2", "Brand", "FileInfo.ini"};
    Install(target);
    Install(other);

    Uninstall(target, true);

    ExpectGameUnregistered(target);
    EXPECT_TRUE(HasKey(RegHive::kCurrentUser, GameKey(other)));
    EXPECT_TRUE(HasKey(RegHive::kLocalMachine, EntryKey(other)));
    org::CString installDir;
    EXPECT_TRUE(registry.QueryValue(RegHive::kCurrentUser, GameKey(other).c_str(), "INST_DIR", installDir));
    EXPECT_TRUE(fs::exists(home.HostOf("Games/Other/Kuv")));
    EXPECT_TRUE(fs::is_directory(home.HostOf(".local/share/applications/Brand/Other")));
    EXPECT_FALSE(fs::exists(home.HostOf(".local/share/applications/Brand/Title")));

    // The last game of the brand takes the brand key and the brand's menu folder with it.
    host.shortcutFolders.clear();
    Uninstall(other, true);
    ExpectGameUnregistered(other);
    EXPECT_FALSE(HasKey(RegHive::kCurrentUser, "Software\\Brand"));
    EXPECT_EQ(Snapshot(home.HostPath()), beforeInstall);
}

// Whatever it holds, the home folder is never taken for an install folder, by any spelling; the
// root neither. A folder below the home opens.
TEST_F(UninstallTest, TheHomeFolderAndTheRootAreNeverOpenedAsTheInstallFolder)
{
    fs::create_directories(home.HostOf("Games/Title"));
    const fs::path homePath(home.HostPath());
    fs::create_directory_symlink(homePath.parent_path(), home.HostOf("up"));
    const struct {
        std::string name;
        bool opens;
    } cases[] = {
        {home.Logical(), false},
        {home.Logical() + "\\", false},
        {home.LogicalOf("up\\" + homePath.filename().string()), false},   // through a linked folder
        {"\\", false},
        {"/", false},
        {home.LogicalOf("Games\\Title"), true},
    };
    for (const auto& c : cases) {
        plat::CConfinedFolder folder;
        EXPECT_EQ(inst::OpenInstallFolder(c.name, folder), c.opens) << c.name;
    }
}

TEST_F(UninstallTest, AnUnusableInstallFolderTouchesNoFileButUnregistersTheGame)
{
    struct Case {
        const char* name;
        const char* instDir;   // "~" the home folder, "=" taken as it stands; null: no value
        const char* shownAs;   // the folder the box names, written as instDir; null: "missing"
    };
    const Case cases[] = {
        {"missing folder", "Gone\\Title\\", nullptr},
        {"home folder", "~", "~"},
        {"root", "=\\", "=\\"},
        {"relative", "=Games\\Title", nullptr},
        {"no file list in it", "Decoy\\", "Decoy"},
        {"parent reference", "Games\\Title\\..\\..\\", "Games\\Title\\..\\.."},
        {"no value", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.shortcutFolders.clear();
        progress.messages.clear();
        Install(target);
        // A folder that looks like a game but lacks the setup program's file list, and the same
        // names right in the home folder.
        for (const std::string& relative : {std::string("Kuv"), std::string("data/a.dat")}) {
            home.WriteHostFile("Decoy/" + relative, "decoy");
            home.WriteHostFile(relative, "home");
        }
        const std::string value = c.instDir == nullptr ? std::string() : c.instDir;
        const std::string instDir = value == "~"      ? home.Logical()
                                    : value[0] == '=' ? value.substr(1)
                                                      : home.LogicalOf(value);
        if (c.instDir == nullptr) {
            registry.DeleteValue(RegHive::kCurrentUser, GameKey(target).c_str(), "INST_DIR");
        } else {
            SetValue(target, "INST_DIR", instDir);
        }
        const auto before = Snapshot(home.HostPath());

        Uninstall(target, true);

        auto after = Snapshot(home.HostPath());
        // Only the emptied menu folder of the game goes.
        auto expected = before;
        expected.erase(".local/share/applications/Brand/Title");
        expected.erase(".local/share/applications/Brand");
        EXPECT_EQ(after, expected);
        ExpectGameUnregistered(target);
        // A folder that is there is never called missing.
        std::string told = inst::kInstallFolderMissingText;
        if (c.shownAs != nullptr) {
            told = inst::kInstallFolderUnprovenText;
            const std::string as = c.shownAs;
            const std::string shown = as == "~" ? home.Logical() : as[0] == '=' ? as.substr(1) : home.LogicalOf(as);
            told.replace(told.find("%s"), 2, inst::ToPlayerPath(shown));
        }
        EXPECT_EQ(progress.messages, (std::vector<std::string>{told, inst::kUninstallDoneText}));
        EXPECT_TRUE(progress.stayedInRange);
        fs::remove_all(home.HostOf("Games"));
        fs::remove_all(home.HostOf("Decoy"));
        fs::remove_all(home.HostOf("data"));
        fs::remove(home.HostOf("Kuv"));
    }
}

TEST_F(UninstallTest, ListedNamesReachNothingOutsideTheInstallFolder)
{
    Install(target);
    home.WriteHostFile("Outside/a.dat", "outside");
    fs::create_directory_symlink(home.HostOf("Outside"), home.HostOf("Games/Title/linked"));
    list.push_back("..\\..\\notes.txt");
    list.push_back("data\\..\\..\\..\\notes.txt");
    list.push_back(home.LogicalOf("notes.txt"));
    list.push_back("C:\\notes.txt");
    list.push_back("linked\\a.dat");
    list.push_back("Kuv");   // listed twice: the second turn finds nothing and goes on
    list.push_back("linked");   // a link listed by name goes as the link

    Uninstall(target, true);

    std::map<std::string, std::string> expected = beforeInstall;
    expected["Outside"] = "dir";
    expected["Outside/a.dat"] = "file:outside";
    EXPECT_EQ(Snapshot(home.HostPath()), expected);
    EXPECT_EQ(progress.messages, std::vector<std::string>{inst::kUninstallDoneText});
    EXPECT_TRUE(progress.stayedInRange);
}

TEST_F(UninstallTest, NamesThatWouldReachOtherKeysStopBeforeAnything)
{
    Install(target);
    const inst::UninstallTarget bad[] = {
        {"", "code", "Brand", "FileInfo.ini"},          // the whole uninstall list
        {"Title", "code\\..", "Brand", "FileInfo.ini"},
        {"Title", "code", "", "FileInfo.ini"},
        {"Ti\\tle", "code", "Brand", "FileInfo.ini"},
    };
    for (const inst::UninstallTarget& game : bad) {
        Uninstall(game, true);
    }
    EXPECT_TRUE(HasKey(RegHive::kCurrentUser, GameKey(target)));
    EXPECT_TRUE(HasKey(RegHive::kLocalMachine, EntryKey(target)));
    EXPECT_TRUE(fs::exists(home.HostOf("Games/Title/Kuv")));
    EXPECT_TRUE(host.shortcutFolders.empty());
}

TEST_F(UninstallTest, AFileThatCannotGoIsReportedOnceAndTheRestGoesOn)
{
    Install(target);
    const std::string stuck = home.HostOf("Games/Title/data/a.dat");
    if (!SetImmutable(stuck, true)) GTEST_SKIP() << "no immutable files here";

    // The fixture's sleep fails the test: a permission error is never retried.
    Uninstall(target, true);
    SetImmutable(stuck, false);

    errno = EPERM;
    org::CString systemText;
    ASSERT_TRUE(inst::FormatErrorText(systemText));
    EXPECT_EQ(progress.messages,
              (std::vector<std::string>{inst::ToPlayerPath(home.LogicalOf("Games\\Title\\data\\a.dat")) + "\n" +
                                            org::ToStdString(systemText),
                                        inst::kUninstallDoneText}));
    EXPECT_TRUE(fs::exists(stuck));
    EXPECT_FALSE(fs::exists(home.HostOf("Games/Title/data/sub")));
    EXPECT_FALSE(fs::exists(home.HostOf("Games/Title/Kuv")));
    ExpectGameUnregistered(target);
}

TEST(RetryWhileBusyTest, WaitsOnlyWhileTheEntryIsBusy)
{
    using plat::RemoveStatus;
    struct Case {
        std::vector<RemoveStatus> answers;   // the last one repeats
        int attempts;
        RemoveStatus result;
        int calls;
        int sleeps;
    };
    const Case cases[] = {
        {{RemoveStatus::kRemoved}, 10, RemoveStatus::kRemoved, 1, 0},
        {{RemoveStatus::kBusy, RemoveStatus::kBusy, RemoveStatus::kRemoved}, 10, RemoveStatus::kRemoved, 3, 2},
        {{RemoveStatus::kFailed}, 10, RemoveStatus::kFailed, 1, 0},   // permission: no retry
        {{RemoveStatus::kBusy, RemoveStatus::kFailed}, 10, RemoveStatus::kFailed, 2, 1},
        {{RemoveStatus::kBusy}, 10, RemoveStatus::kBusy, 10, 9},
        {{RemoveStatus::kBusy}, 4, RemoveStatus::kBusy, 4, 3},
    };
    for (const Case& c : cases) {
        int calls = 0;
        std::vector<int> waits;
        const RemoveStatus result = inst::RetryWhileBusy(
            [&] {
                const size_t i = std::min(static_cast<size_t>(calls), c.answers.size() - 1);
                ++calls;
                return c.answers[i];
            },
            c.attempts, 1000, [&](int ms) { waits.push_back(ms); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(waits, std::vector<int>(static_cast<size_t>(c.sleeps), 1000));
    }
}

}  // namespace
