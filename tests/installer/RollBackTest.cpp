/*
 * Rolls back install runs that stopped partway and compares the home folder and the registry with
 * their state before the run. Each test lays down by hand what a run would have left, lists it in
 * a CreatedByRun and passes that to RollBackInstall through the fixture. The list decides what may
 * go: files and folders missing from it stay, and so do listed ones that lie outside the
 * installation. When a removal fails, the marks of the unfinished run stay too, and an uninstall
 * finishes the work later.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "installer/core/UnfinishedInstall.h"
#include "installer/core/Uninstall.h"
#include "tests/installer/UninstallFixture.h"
#include "tests/support/FileFaults.h"

namespace {

namespace fs = std::filesystem;
using insttest::Snapshot;
using org::RegHive;

// data\a.dat cannot be removed, as without the permission to.
int FailADatRemoval(const char* name) { return name != nullptr && std::strcmp(name, "a.dat") == 0 ? EACCES : 0; }

// Adds the two halves of a broken-off run to the uninstall fixture: the registry values written at
// its start and the roll-back at its end. Tests that need files on disk write them in between.
class RollBackTest : public insttest::UninstallFixture {
protected:
    // The registry values the install flow writes before it copies.
    void WriteInstallValues()
    {
        // This value is what marks the game's key as belonging to an unfinished run;
        // IsMarkedUnfinished looks for the mark after a roll-back that could not finish.
        SetValue(target, inst::kValueUnfinished, "1");
        SetValue(target, "INST_DIR", home.LogicalOf("Games\\Title\\"));
        SetValue(target, "MAKE_DIR", home.LogicalOf("Games"));
    }

    void RollBack(const inst::CreatedByRun& created)
    {
        inst::UninstallOptions options;
        // The sleep is replaced so that any wait fails the test: a removal refused for lack of
        // permission must not be retried as if the file were in use.
        options.sleep = [](int) { FAIL() << "nothing here is busy"; };
        inst::RollBackInstall(created, target, host, progress, options);
    }
};

TEST_F(RollBackTest, ARunThatMadeEverythingLeavesNothingBehind)
{
    WriteInstallValues();
    home.WriteHostFile("Games/Title/Installer.ini", "ini");
    home.WriteHostFile("Games/Title/data/a.dat", "part");   // the copy stopped in this one
    inst::CreatedByRun created;
    created.installFolder = home.LogicalOf("Games\\Title\\");
    // Listed from the outside in, while a folder can go only once it is empty, so Games has to be
    // removed last.
    created.folders = {home.LogicalOf("Games"), home.LogicalOf("Games\\Title"), home.LogicalOf("Games\\Title\\data")};
    created.files = {home.LogicalOf("Games\\Title\\Installer.ini"), home.LogicalOf("Games\\Title\\data\\a.dat")};

    RollBack(created);

    EXPECT_EQ(Snapshot(home.HostPath()), beforeInstall);
    EXPECT_FALSE(HasKey(RegHive::kCurrentUser, GameKey(target)));
    // The brand's key held this one game, so it has to go along with the game's key.
    EXPECT_FALSE(HasKey(RegHive::kCurrentUser, "Software\\Brand"));
    EXPECT_TRUE(progress.messages.empty());
    EXPECT_TRUE(progress.stayedInRange);
    // Nothing of the kind exists before the copy has finished.
    EXPECT_TRUE(host.shortcutFolders.empty());
}

TEST_F(RollBackTest, WhatTheRunDidNotMakeStays)
{
    // An earlier installation into the same folder left its saves and settings behind.
    home.WriteHostFile("Games/Title/config.inf", "settings");
    home.WriteHostFile("Games/Title/Save/data000.sav", "progress");
    home.WriteHostFile("Games/Title/data/old.dat", "old");
    fs::create_directories(home.HostOf("Elsewhere"));
    // Taken after the old files are in place and before the run adds its own, so this is the state
    // the roll-back must restore.
    const auto beforeRun = Snapshot(home.HostPath());
    WriteInstallValues();
    home.WriteHostFile("Games/Title/Installer.ini", "ini");
    // The folder data was there before and new was not, so only the inner one may be removed.
    home.WriteHostFile("Games/Title/data/new/b.dat", "part");
    inst::CreatedByRun created;
    created.installFolder = home.LogicalOf("Games\\Title");
    // Elsewhere is empty and listed as created, so neither its contents nor the list protects it.
    // It must stay because it is neither inside the install folder nor above it.
    created.folders = {home.LogicalOf("Games\\Title\\data\\new"), home.LogicalOf("Elsewhere")};
    // The last two entries both lead to notes.txt in the home folder. The second starts with the
    // install folder's path and climbs out through two "..", so comparing the beginning of the
    // path would not be enough to keep it.
    created.files = {home.LogicalOf("Games\\Title\\Installer.ini"), home.LogicalOf("Games\\Title\\data\\new\\b.dat"),
                     home.LogicalOf("notes.txt"), home.LogicalOf("Games\\Title\\..\\..\\notes.txt")};

    RollBack(created);

    EXPECT_EQ(Snapshot(home.HostPath()), beforeRun);
    // The game's key goes even though the folder keeps files of the earlier installation.
    EXPECT_FALSE(HasKey(RegHive::kCurrentUser, GameKey(target)));
}

// A file of the run that cannot go keeps the folder's mark and the key that says the run is
// unfinished: the next start removes what is left through them.
TEST_F(RollBackTest, AFileThatCannotGoKeepsTheRecordForTheNextStart)
{
    WriteInstallValues();
    const std::string installFolder = home.LogicalOf("Games\\Title\\");
    fs::create_directories(home.HostOf("Games/Title"));
    // The mark is not among the created files below, so the roll-back has to decide about it by
    // itself.
    ASSERT_TRUE(inst::WriteUnfinishedMark(installFolder, list));
    home.WriteHostFile("Games/Title/Installer.ini", "ini");
    home.WriteHostFile("Games/Title/data/a.dat", "part");
    inst::CreatedByRun created;
    created.installFolder = installFolder;
    created.folders = {home.LogicalOf("Games"), home.LogicalOf("Games\\Title"), home.LogicalOf("Games\\Title\\data")};
    created.files = {home.LogicalOf("Games\\Title\\Installer.ini"), home.LogicalOf("Games\\Title\\data\\a.dat")};
    {
        // The block limits the fault to the roll-back; the uninstall further down must be able to
        // remove the same file.
        testsupport::ScopedFileFaults faults;
        faults.SetHook(FailADatRemoval);
        RollBack(created);
    }

    EXPECT_TRUE(fs::exists(home.HostOf("Games/Title/data/a.dat")));
    // One stuck file does not stop the rest: Installer.ini is gone, a single message is given, and
    // the progress still reaches 100.
    EXPECT_FALSE(fs::exists(home.HostOf("Games/Title/Installer.ini")));
    EXPECT_TRUE(fs::exists(home.HostOf(std::string("Games/Title/") + inst::kUnfinishedMarkName)));
    EXPECT_TRUE(inst::IsMarkedUnfinished(registry, GameKey(target)));
    EXPECT_EQ(progress.messages.size(), 1u);
    EXPECT_TRUE(progress.stayedInRange);
    EXPECT_EQ(progress.position, 100);

    // The next start, when the file can go.
    Uninstall(target, true);
    EXPECT_EQ(Snapshot(home.HostPath()), beforeInstall);
    EXPECT_FALSE(HasKey(RegHive::kCurrentUser, "Software\\Brand"));
}

TEST_F(RollBackTest, AnotherGameOfTheBrandKeepsTheBrandKey)
{
    const inst::UninstallTarget other{"Other", "code2", "Brand", "FileInfo.ini"};
    Install(other);
    WriteInstallValues();
    inst::CreatedByRun created;
    // Both lists stay empty and the folder does not exist, which leaves only the registry values
    // to undo. A missing install folder must not keep the game's key from being removed.
    created.installFolder = home.LogicalOf("Games\\Title");   // the copy never made it

    RollBack(created);

    EXPECT_FALSE(HasKey(RegHive::kCurrentUser, GameKey(target)));
    // The other game's key lies under the same brand, so removing the brand's key with everything
    // below it would take that installation's record too.
    EXPECT_TRUE(HasKey(RegHive::kCurrentUser, GameKey(other)));
    EXPECT_TRUE(fs::exists(home.HostOf("Games/Other/Kuv")));
}

}  // namespace
