#include "installer/core/CopyWorker.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "installer/core/DiscLocator.h"
#include "installer/core/FileList.h"
#include "installer/core/InstallRecord.h"
#include "installer/core/PlayerPath.h"
#include "platform/GameWindow.h"
#include "tests/installer/CopyFixture.h"
#include "tests/support/FileFaults.h"

namespace {

using copytest::AddItem;
using copytest::DiscDrive;
using copytest::Pattern;

// Answers the worker's questions from the test and notes every one of them.
class ScriptedUser : public inst::ICopyUser {
public:
    int MessageBox(const char* text, const char* caption, int type) override
    {
        asked.push_back(text);
        captions.push_back(caption == nullptr ? "(null)" : caption);
        if (onBox) return onBox(text);
        return (type & plat::MB_YESNO_BUTTONS) ? plat::ID_NO : plat::ID_OK;
    }
    int AskForDisc(const char* text, const char*, int discNo,
                   const std::function<bool()>& inserted) override
    {
        asked.push_back(text);
        discsAsked.push_back(discNo);
        return onDisc ? onDisc(discNo, inserted) : plat::ID_CANCEL;
    }

    std::vector<std::string> asked;      // every text shown, in order
    std::vector<std::string> captions;
    std::vector<int> discsAsked;
    std::function<int(const std::string&)> onBox;
    std::function<int(int, const std::function<bool()>&)> onDisc;
};

std::string CopyFailed(const std::string& path) { return path + "のコピーに失敗しました。"; }

std::vector<std::string> RecordedFiles(const inst::CInstallRecord& record)
{
    std::vector<std::string> files;
    for (const inst::CInstallRecord::File& file : record.Files()) files.push_back(file.path);
    return files;
}

bool Exists(const std::string& host)
{
    struct stat st;
    return lstat(host.c_str(), &st) == 0;
}

mode_t ModeOf(const std::string& host)
{
    struct stat st;
    return stat(host.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Names in a host folder that are left-over temporary files of a copy.
std::vector<std::string> TemporaryFiles(const std::string& hostFolder)
{
    std::vector<std::string> names;
    const std::string command = "ls -A '" + hostFolder + "' 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[512];
        while (fgets(line, sizeof line, pipe)) {
            std::string name(line);
            if (!name.empty() && name.back() == '\n') name.pop_back();
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0) names.push_back(name);
        }
        pclose(pipe);
    }
    return names;
}

// Waits until the worker has opened the file it copies (its temporary file exists).
bool WaitForTemporaryFile(const std::string& hostFolder)
{
    for (int i = 0; i < 500; ++i) {
        if (!TemporaryFiles(hostFolder).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(CopyWorkerTest, CopiesTwoDiscsWithADiscChangeAndTheResultPassesMd5sum)
{
    DiscDrive drive;
    drive.AddFile(1, "empty.dat", "");
    drive.AddFile(1, "data/two-blocks.dat", Pattern(8192, 1));    // whole blocks, no tail
    drive.AddFile(1, "data/tail.dat", Pattern(5000, 2));
    drive.AddFile(1, "game", Pattern(300, 3));                    // the program, no execute bit
    drive.AddFile(1, "info.ini", "[system]\r\n");
    drive.AddFile(2, "voice/v001.ogg", Pattern(70000, 4));
    drive.AddFile(2, "lib/libx.so", Pattern(100, 5));
    ASSERT_EQ(chmod((drive.DiscHost(1) + "/game").c_str(), 0444), 0);
    const std::string sums1 = drive.Digests(1, {"empty.dat", "data/two-blocks.dat", "data/tail.dat", "game", "info.ini"});
    const std::string sums2 = drive.Digests(2, {"voice/v001.ogg", "lib/libx.so"});

    inst::CFileList list;
    list.SetName(drive.InstallLogical().c_str());
    AddItem(list, 0, "empty.dat", 0, 1);
    AddItem(list, 1, "data\\two-blocks.dat", 8192, 1);
    AddItem(list, 2, "voice\\v001.ogg", 70000, 2);
    AddItem(list, 3, "manual\\unmarked.pdf", 1 << 20, 2, false);   // not chosen: not copied
    AddItem(list, 5, "lib\\libx.so", 100, 2);                       // slot 4 stays empty
    AddItem(list, 6, "data\\tail.dat", 5000, 1);                    // back to disc 1
    AddItem(list, 7, "game", 300, 1);
    AddItem(list, 8, "info.ini", 0, -1);                            // on the disc started from

    ScriptedUser user;
    uint32_t positionAtPrompt = 0, rangeAtPrompt = 0;
    inst::CInstallRecord record;
    inst::CopySettings settings = drive.Settings();
    settings.programs = {"game"};
    inst::CCopyWorker worker(&list, settings, user, record);
    user.onDisc = [&](int disc, const std::function<bool()>& inserted) {
        if (user.discsAsked.size() == 2) worker.GetProgress(positionAtPrompt, rangeAtPrompt);
        EXPECT_FALSE(inserted());
        drive.Insert(disc);
        EXPECT_TRUE(inserted());
        return plat::ID_OK;
    };
    ASSERT_TRUE(worker.Start());
    worker.Wait();

    EXPECT_TRUE(worker.IsCompleted());
    EXPECT_TRUE(worker.HasEnded());
    EXPECT_EQ(user.discsAsked, (std::vector<int>{2, 1}));
    EXPECT_EQ(user.asked, (std::vector<std::string>{"Disc2をDVD-ROMドライブに入れてOKを押して下さい。",
                                                    "Disc1をDVD-ROMドライブに入れてOKを押して下さい。"}));
    // When disc 1 is asked for again, 1 126 868 of 1 132 168 listed bytes are behind (the unmarked
    // 1 MiB among them): 17 of 17 steps of 64 KiB.
    EXPECT_EQ(positionAtPrompt, 17u);
    EXPECT_EQ(rangeAtPrompt, 17u);
    uint32_t position = 0, range = 0;
    worker.GetProgress(position, range);
    EXPECT_EQ(position, 100u);
    EXPECT_EQ(range, 100u);
    EXPECT_EQ(worker.CopiedBytes(), 8192u + 70000u + 100u + 5000u + 300u + 10u);

    EXPECT_TRUE(drive.InstallPassesMd5Check(sums1 + sums2));
    EXPECT_FALSE(Exists(drive.InstallHost("manual")));
    EXPECT_TRUE(TemporaryFiles(drive.InstallHost("data")).empty());
    // The program and the library get execute bits, a data file does not, and all can be
    // overwritten by a later installation although the disc's files were read-only.
    EXPECT_NE(ModeOf(drive.InstallHost("game")) & 0100, 0u);
    EXPECT_NE(ModeOf(drive.InstallHost("lib/libx.so")) & 0100, 0u);
    EXPECT_EQ(ModeOf(drive.InstallHost("data/tail.dat")) & 0111, 0u);
    EXPECT_NE(ModeOf(drive.InstallHost("game")) & 0200, 0u);

    const std::string install = drive.InstallLogical();
    EXPECT_EQ(record.Folders(), (std::vector<std::string>{drive.Dir().LogicalOf("games"), install,
                                                          install + "\\data", install + "\\voice",
                                                          install + "\\lib"}));
    EXPECT_EQ(RecordedFiles(record),
              (std::vector<std::string>{install + "\\empty.dat", install + "\\data\\two-blocks.dat",
                                        install + "\\voice\\v001.ogg", install + "\\lib\\libx.so",
                                        install + "\\data\\tail.dat", install + "\\game",
                                        install + "\\info.ini"}));
}

// One drive: the file list ends with the file-information ini, which names no disc because every
// disc carries it. It comes from the disc in the drive, so the player changes discs only once;
// only a disc without it brings back the disc the setup program started from.
TEST(CopyWorkerTest, OneDriveAsksOnceForDisc2AndTakesTheSharedFileFromTheDiscInTheDrive)
{
    struct Case {
        bool onDisc2;                 // disc 2 carries the shared file too
        std::vector<int> discsAsked;
    };
    const Case cases[] = {{true, {2}}, {false, {2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onDisc2 ? "shared file on both discs" : "shared file on disc 1 only");
        DiscDrive drive;
        drive.AddFile(1, "a.dat", Pattern(5000, 1));
        drive.AddFile(1, "finfo/game.ini", "[system]\r\n");
        drive.AddFile(2, "b.dat", Pattern(7000, 2));
        if (c.onDisc2) drive.AddFile(2, "finfo/game.ini", "[system]\r\n");
        inst::CFileList list;
        list.SetName(drive.InstallLogical().c_str());
        AddItem(list, 0, "a.dat", 5000, 1);
        AddItem(list, 1, "b.dat", 7000, 2);
        AddItem(list, 2, "finfo\\game.ini", 0, -1);
        ScriptedUser user;
        inst::CInstallRecord record;
        inst::CCopyWorker worker(&list, drive.Settings(), user, record);
        user.onDisc = [&](int disc, const std::function<bool()>&) {
            drive.Insert(disc);
            return plat::ID_OK;
        };
        worker.Run();
        EXPECT_TRUE(worker.IsCompleted());
        EXPECT_EQ(user.discsAsked, c.discsAsked);
        EXPECT_EQ(drive.Dir().ReadHostFile("games/sample/finfo/game.ini"), "[system]\r\n");
        EXPECT_EQ(drive.Dir().ReadHostFile("games/sample/b.dat"), Pattern(7000, 2));
    }
}

// Another game's disc that calls itself disc 2 is not taken for this game's disc 2: the prompt
// stays until the right disc is in the drive.
TEST(CopyWorkerTest, AnotherGamesDiscIsNotTakenForDisc2)
{
    DiscDrive drive;
    drive.AddFile(1, "a.dat", "1");
    drive.AddFile(2, "b.dat", "right");
    drive.AddFile(3, "b.dat", "wrong");
    drive.Dir().WriteHostFile("shelf3/Installer.ini", "[SYSTEM]\r\nTITLE=Other Game\r\nDISC=2\r\n");
    inst::CFileList list;
    list.SetName(drive.InstallLogical().c_str());
    AddItem(list, 0, "a.dat", 1, 1);
    AddItem(list, 1, "b.dat", 5, 2);
    ScriptedUser user;
    inst::CInstallRecord record;
    inst::CCopyWorker worker(&list, drive.Settings(), user, record);
    std::vector<bool> seen;
    user.onDisc = [&](int, const std::function<bool()>& inserted) {
        drive.Insert(user.discsAsked.size() == 1 ? 3 : 2);
        seen.push_back(inserted());
        return plat::ID_OK;
    };
    worker.Run();
    EXPECT_TRUE(worker.IsCompleted());
    EXPECT_EQ(user.discsAsked, (std::vector<int>{2, 2}));
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(drive.Dir().ReadHostFile("games/sample/b.dat"), "right");
}

TEST(CopyWorkerTest, KeepsTheSourcesExecuteBits)
{
    DiscDrive drive;
    drive.AddFile(1, "tools/run.sh", "#!/bin/sh\n");
    drive.AddFile(1, "readme.txt", "text");
    ASSERT_EQ(chmod((drive.DiscHost(1) + "/tools/run.sh").c_str(), 0555), 0);
    inst::CFileList list;
    list.SetName(drive.InstallLogical().c_str());
    AddItem(list, 0, "tools\\run.sh", 10, 1);
    AddItem(list, 1, "readme.txt", 4, 1);
    ScriptedUser user;
    inst::CInstallRecord record;
    inst::CCopyWorker worker(&list, drive.Settings(), user, record);
    worker.Run();
    ASSERT_TRUE(worker.IsCompleted());
    EXPECT_NE(ModeOf(drive.InstallHost("tools/run.sh")) & 0100, 0u);
    EXPECT_EQ(ModeOf(drive.InstallHost("readme.txt")) & 0111, 0u);
}

// The answers at the disc prompt and at "中断しますか？" after its Cancel.
TEST(CopyWorkerTest, DiscPromptCancelAsksWhetherToStopAndNoAsksForTheDiscAgain)
{
    struct Case {
        const char* name;
        std::vector<int> discAnswers;   // at each prompt; OK inserts the disc first
        std::vector<int> stopAnswers;   // at each "中断しますか？"
        bool completed;
        int prompts;
    };
    const Case cases[] = {
        {"cancel, no, then the disc", {plat::ID_CANCEL, plat::ID_OK}, {plat::ID_NO}, true, 2},
        {"cancel, no, cancel, yes", {plat::ID_CANCEL, plat::ID_CANCEL}, {plat::ID_NO, plat::ID_YES}, false, 2},
        {"cancel, yes", {plat::ID_CANCEL}, {plat::ID_YES}, false, 1},
        // The dialog's own cancel, answered Yes while the prompt was open, then OK at the prompt.
        {"stopped from the dialog, then OK", {-1}, {}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiscDrive drive;
        drive.AddFile(1, "one.dat", Pattern(10, 1));
        drive.AddFile(2, "two.dat", Pattern(20, 2));
        inst::CFileList list;
        list.SetName(drive.InstallLogical().c_str());
        AddItem(list, 0, "one.dat", 10, 1);
        AddItem(list, 1, "two.dat", 20, 2);
        ScriptedUser user;
        size_t discTurn = 0, stopTurn = 0;
        inst::CInstallRecord record;
        inst::CCopyWorker worker(&list, drive.Settings(), user, record);
        user.onDisc = [&](int disc, const std::function<bool()>&) {
            int answer = c.discAnswers.at(discTurn++);
            if (answer == -1) {
                worker.Cancel();
                answer = plat::ID_OK;
            }
            if (answer == plat::ID_OK) drive.Insert(disc);
            return answer;
        };
        user.onBox = [&](const std::string& text) {
            EXPECT_EQ(text, "中断しますか？");
            return c.stopAnswers.at(stopTurn++);
        };
        worker.Run();
        EXPECT_EQ(worker.IsCompleted(), c.completed);
        EXPECT_EQ(static_cast<int>(user.discsAsked.size()), c.prompts);
        EXPECT_EQ(stopTurn, c.stopAnswers.size());
        EXPECT_EQ(user.asked.size(), discTurn + stopTurn);   // no other message
        EXPECT_EQ(Exists(drive.InstallHost("two.dat")), c.completed);
        // What was copied before the stop is on the record for the rollback.
        EXPECT_EQ(RecordedFiles(record).front(), drive.InstallLogical() + "\\one.dat");
    }
}

// The disc prompt's wording follows the media type; a media type without one cannot ask, so a
// missing disc fails the copy.
TEST(CopyWorkerTest, TheMediaTypeChoosesTheDiscPrompt)
{
    struct Case {
        int mediaType;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {1, {"Disc2をDVD-ROMドライブに入れてOKを押して下さい。", "中断しますか？"}},
        {0, {"Disc2をCD-ROMドライブに入れてOKを押して下さい。", "中断しますか？"}},
        {2, {CopyFailed("two.dat")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mediaType);
        DiscDrive drive;
        drive.AddFile(1, "one.dat", "1");
        inst::CFileList list;
        list.SetName(drive.InstallLogical().c_str());
        AddItem(list, 0, "two.dat", 1, 2);
        ScriptedUser user;
        user.onBox = [](const std::string&) { return plat::ID_YES; };
        inst::CInstallRecord record;
        inst::CopySettings settings = drive.Settings();
        settings.mediaType = c.mediaType;
        inst::CCopyWorker worker(&list, settings, user, record);
        worker.Run();
        EXPECT_FALSE(worker.IsCompleted());
        EXPECT_EQ(user.asked, c.asked);
    }
}

// A listed name that is a FIFO on the disc is no file to copy, and nothing waits on it.
TEST(CopyWorkerTest, ASourceThatIsNoRegularFileFailsWithoutBlocking)
{
    DiscDrive drive;
    drive.AddFile(1, "readme.txt", "");
    ASSERT_EQ(mkfifo((drive.DiscHost(1) + "/pipe.dat").c_str(), 0644), 0);
    inst::CFileList list;
    list.SetName(drive.InstallLogical().c_str());
    AddItem(list, 0, "pipe.dat", 1, 1);
    ScriptedUser user;
    inst::CInstallRecord record;
    inst::CCopyWorker worker(&list, drive.Settings(), user, record);
    worker.Run();
    EXPECT_FALSE(worker.IsCompleted());
    // No file to copy: the source is not taken for one.
    EXPECT_EQ(user.asked, std::vector<std::string>{CopyFailed("pipe.dat")});
    EXPECT_TRUE(RecordedFiles(record).empty());
}

TEST(CopyWorkerTest, AFileMissingFromTheRightDiscFailsInsteadOfAskingForTheDiscAgain)
{
    DiscDrive drive;
    drive.AddFile(1, "one.dat", "1");
    inst::CFileList list;
    list.SetName(drive.InstallLogical().c_str());
    AddItem(list, 0, "one.dat", 1, 1);
    AddItem(list, 1, "lost\\gone.dat", 1, 1);
    ScriptedUser user;
    inst::CInstallRecord record;
    inst::CCopyWorker worker(&list, drive.Settings(), user, record);
    worker.Run();
    EXPECT_FALSE(worker.IsCompleted());
    EXPECT_TRUE(user.discsAsked.empty());
    EXPECT_EQ(user.asked, std::vector<std::string>{CopyFailed("lost/gone.dat")});
    EXPECT_EQ(user.captions, std::vector<std::string>{"Installer"});
}

TEST(CopyWorkerTest, AListWithoutSizesCopiesAndCountsFilesOnTheBar)
{
    DiscDrive drive;
    drive.AddFile(1, "a.dat", Pattern(5, 1));
    drive.AddFile(1, "b.dat", Pattern(6, 2));
    drive.AddFile(2, "c.dat", Pattern(7, 3));
    inst::CFileList list;
    list.SetName(drive.InstallLogical().c_str());
    AddItem(list, 0, "a.dat", 0, 1);
    AddItem(list, 1, "skip.dat", 0, 1, false);
    AddItem(list, 2, "b.dat", 0, 1);
    AddItem(list, 3, "c.dat", 0, 2);
    ScriptedUser user;
    uint32_t position = 0, range = 0;
    inst::CInstallRecord record;
    inst::CCopyWorker worker(&list, drive.Settings(), user, record);
    user.onDisc = [&](int disc, const std::function<bool()>&) {
        worker.GetProgress(position, range);   // three of four items are behind
        drive.Insert(disc);
        return plat::ID_OK;
    };
    worker.Run();
    EXPECT_TRUE(worker.IsCompleted());
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(range, 4u);
    EXPECT_EQ(drive.Dir().ReadHostFile("games/sample/c.dat"), Pattern(7, 3));
}

TEST(CopyWorkerTest, ListedSizesOf4GiBAndMoreMoveTheBarWithoutTruncation)
{
    DiscDrive drive;
    drive.AddFile(2, "small.dat", "x");
    inst::CFileList list;
    list.SetName(drive.InstallLogical().c_str());
    AddItem(list, 0, "movie\\huge.dat", 5ull << 30, 1, false);   // passed, 5 GiB
    AddItem(list, 1, "small.dat", 65536, 2);
    ScriptedUser user;
    uint32_t position = 0, range = 0;
    inst::CInstallRecord record;
    inst::CCopyWorker worker(&list, drive.Settings(), user, record);
    user.onDisc = [&](int disc, const std::function<bool()>&) {
        worker.GetProgress(position, range);
        drive.Insert(disc);
        return plat::ID_OK;
    };
    worker.Run();
    EXPECT_TRUE(worker.IsCompleted());
    // 5 GiB = 81920 steps of 64 KiB, plus one step for the small file.
    EXPECT_EQ(position, 81920u);
    EXPECT_EQ(range, 81921u);
}

TEST(CopyWorkerTest, RefusesAListWithAnUnsafePathBeforeCopyingAnything)
{
    for (const char* bad : {"..\\outside.dat", "\\etc\\passwd", "data\\..\\..\\x", "C:\\x"}) {
        SCOPED_TRACE(bad);
        DiscDrive drive;
        drive.AddFile(1, "first.dat", "1");
        inst::CFileList list;
        list.SetName(drive.InstallLogical().c_str());
        AddItem(list, 0, "first.dat", 1, 1);
        AddItem(list, 1, bad, 1, 1);
        ScriptedUser user;
        inst::CInstallRecord record;
        inst::CCopyWorker worker(&list, drive.Settings(), user, record);
        worker.Run();
        EXPECT_FALSE(worker.IsCompleted());
        EXPECT_EQ(user.asked, std::vector<std::string>{CopyFailed(inst::ToPlayerPath(bad))});
        EXPECT_TRUE(record.IsEmpty());
        EXPECT_FALSE(Exists(drive.InstallHost()));
    }
}

TEST(CopyWorkerTest, NoListOrAnEmptyOneIsAnInternalError)
{
    DiscDrive drive;
    inst::CFileList empty;
    empty.SetName(drive.InstallLogical().c_str());
    for (const inst::CFileList* list : {static_cast<const inst::CFileList*>(nullptr), static_cast<const inst::CFileList*>(&empty)}) {
        ScriptedUser user;
        inst::CInstallRecord record;
        inst::CCopyWorker worker(list, drive.Settings(), user, record);
        worker.Run();
        EXPECT_FALSE(worker.IsCompleted());
        EXPECT_EQ(user.asked, std::vector<std::string>{"内部エラーがおきました。"});
        EXPECT_EQ(user.captions, std::vector<std::string>{"Sample Game"});
    }
}

// A reinstall over an earlier installation: listed files are replaced, the player's files stay,
// and the record knows which files were there before.
TEST(CopyWorkerTest, AReinstallReplacesListedFilesAndLeavesEverythingElse)
{
    DiscDrive drive;
    drive.AddFile(1, "game", Pattern(64, 1));
    drive.AddFile(1, "data/new.dat", Pattern(4097, 2));
    testsupport::TempDir& dir = const_cast<testsupport::TempDir&>(drive.Dir());
    dir.WriteHostFile("games/sample/game", "old program");
    dir.WriteHostFile("games/sample/save/data001.sav", "DATAFILE saved");
    dir.WriteHostFile("games/sample/config.inf", "settings");
    ASSERT_EQ(chmod(drive.InstallHost("game").c_str(), 0444), 0);   // read-only from a disc
    inst::CFileList list;
    list.SetName((drive.InstallLogical() + "\\").c_str());   // a folder chosen with a backslash
    AddItem(list, 0, "game", 64, 1);
    AddItem(list, 1, "data\\new.dat", 4097, 1);
    ScriptedUser user;
    inst::CInstallRecord record;
    inst::CCopyWorker worker(&list, drive.Settings(), user, record);
    worker.Run();
    ASSERT_TRUE(worker.IsCompleted());
    EXPECT_TRUE(user.asked.empty());
    EXPECT_EQ(dir.ReadHostFile("games/sample/game"), Pattern(64, 1));
    EXPECT_EQ(dir.ReadHostFile("games/sample/save/data001.sav"), "DATAFILE saved");
    EXPECT_EQ(dir.ReadHostFile("games/sample/config.inf"), "settings");
    EXPECT_FALSE(Exists(drive.InstallHost("game.kuv-old")));   // the earlier file, kept until the end
    const std::string install = drive.InstallLogical();
    EXPECT_EQ(record.Folders(), std::vector<std::string>{install + "\\data"});
    const std::vector<inst::CInstallRecord::File> files = record.Files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path, install + "\\game");
    EXPECT_TRUE(files[0].replaced);
    EXPECT_EQ(files[1].path, install + "\\data\\new.dat");
    EXPECT_FALSE(files[1].replaced);
}

// A folder below the install folder that is a link to somewhere else is not written through.
TEST(CopyWorkerTest, AFolderLinkBelowTheInstallFolderIsNotFollowed)
{
    DiscDrive drive;
    drive.AddFile(1, "save/new.dat", "from the disc");
    testsupport::TempDir& dir = const_cast<testsupport::TempDir&>(drive.Dir());
    dir.WriteHostFile("games/sample/game", "");
    dir.WriteHostFile("elsewhere/keep", "");
    ASSERT_EQ(symlink(dir.HostOf("elsewhere").c_str(), drive.InstallHost("save").c_str()), 0);
    inst::CFileList list;
    list.SetName(drive.InstallLogical().c_str());
    AddItem(list, 0, "save\\new.dat", 13, 1);
    ScriptedUser user;
    inst::CInstallRecord record;
    inst::CCopyWorker worker(&list, drive.Settings(), user, record);
    worker.Run();
    EXPECT_FALSE(worker.IsCompleted());
    EXPECT_EQ(user.asked, std::vector<std::string>{CopyFailed("save/new.dat")});
    EXPECT_FALSE(Exists(dir.HostOf("elsewhere/new.dat")));
    EXPECT_TRUE(record.IsEmpty());
}

// A source that ends early (a read that fails in the middle of a file) and a cancel in the middle
// of a file: the destination keeps what it held, no temporary file stays, and the record holds
// only the files that were copied whole.
TEST(CopyWorkerTest, AFailureOrCancelInTheMiddleOfAFileLeavesTheDestinationAsItWas)
{
    constexpr size_t kSize = (1 << 20) + 1000;   // 256 whole blocks and a tail of 1000 bytes
    struct Case {
        const char* name;
        bool cancel;
        size_t cutTo;   // the source is cut to this size while the copy waits (0: not cut)
    };
    const Case cases[] = {
        {"read failure among the whole blocks", false, 1 << 19},
        {"read failure in the tail", false, (1 << 20) + 500},
        {"cancel", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiscDrive drive;
        drive.AddFile(1, "first.dat", Pattern(100, 1));
        drive.AddFile(2, "big.dat", Pattern(kSize, 2));
        testsupport::TempDir& dir = const_cast<testsupport::TempDir&>(drive.Dir());
        dir.WriteHostFile("games/sample/big.dat", "earlier version");
        inst::CFileList list;
        list.SetName(drive.InstallLogical().c_str());
        AddItem(list, 0, "first.dat", 100, 1);
        AddItem(list, 1, "big.dat", kSize, 2);
        ScriptedUser user;
        inst::CInstallRecord record;
        inst::CCopyWorker worker(&list, drive.Settings(), user, record);
        std::atomic<bool> asked{false};
        user.onDisc = [&](int disc, const std::function<bool()>&) {
            worker.SetPaused(true);   // holds before the first block of big.dat
            drive.Insert(disc);
            asked.store(true);        // first.dat is in place by now
            return plat::ID_OK;
        };
        ASSERT_TRUE(worker.Start());
        while (!asked.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(WaitForTemporaryFile(drive.InstallHost()));   // big.dat is open
        if (c.cancel) {
            worker.Cancel();
        } else {
            ASSERT_EQ(truncate((drive.DiscHost(2) + "/big.dat").c_str(), static_cast<off_t>(c.cutTo)), 0);
            worker.SetPaused(false);
        }
        worker.Wait();
        EXPECT_FALSE(worker.IsCompleted());
        const std::string message = c.cancel ? "インストールが中断されました。" : CopyFailed("big.dat");
        EXPECT_EQ(user.asked, (std::vector<std::string>{"Disc2をDVD-ROMドライブに入れてOKを押して下さい。", message}));
        EXPECT_EQ(dir.ReadHostFile("games/sample/big.dat"), "earlier version");
        EXPECT_TRUE(TemporaryFiles(drive.InstallHost()).empty());
        EXPECT_EQ(RecordedFiles(record), std::vector<std::string>{drive.InstallLogical() + "\\first.dat"});
    }
}

// Reads that return fewer bytes than asked for (network and FUSE file systems give them): each
// block is filled from where the last read ended, so the copy is whole and in order.
TEST(CopyWorkerTest, ShortReadsFillEachBlockInOrder)
{
    testsupport::TempDir dir;
    const std::string data = Pattern(3 * 4096 + 100, 3);
    dir.WriteHostFile("from.dat", data);
    inst::CFileList list;
    ScriptedUser user;
    inst::CInstallRecord record;
    inst::CCopyWorker worker(&list, inst::CopySettings(), user, record);
    {
        testsupport::ScopedFileFaults faults;
        faults.CutReadsTo(1000);
        ASSERT_TRUE(worker.CopyFileChunked(dir.LogicalOf("from.dat"), dir.LogicalOf("to.dat"), false));
        EXPECT_GE(faults.ReadCalls(), 13);   // the reads were cut: 12388 bytes in pieces of 1000 at most
    }
    EXPECT_TRUE(dir.ReadHostFile("to.dat") == data);
    EXPECT_TRUE(user.asked.empty());
}

// A full disk, made by a file-size limit in a child process: the copy stops with the copy-failed
// message at the file that does not fit, which is not left behind, and the record lists only the
// files copied before it.
TEST(CopyWorkerTest, AFullDiskStopsTheCopyWithTheFilesBeforeOnTheRecord)
{
    DiscDrive drive;
    drive.AddFile(1, "a.dat", Pattern(40000, 1));
    drive.AddFile(1, "b.dat", Pattern(200000, 2));
    drive.AddFile(1, "c.dat", Pattern(10, 3));
    inst::CFileList list;
    list.SetName(drive.InstallLogical().c_str());
    AddItem(list, 0, "a.dat", 40000, 1);
    AddItem(list, 1, "b.dat", 200000, 1);
    AddItem(list, 2, "c.dat", 10, 1);

    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        ScriptedUser user;
        inst::CInstallRecord record;
        inst::CCopyWorker worker(&list, drive.Settings(), user, record);
        worker.Run();
        std::string text = worker.IsCompleted() ? "completed" : "unfinished";
        for (const std::string& asked : user.asked) text += "|" + asked;
        for (const std::string& file : RecordedFiles(record)) text += "|" + file;
        (void)!write(report[1], text.data(), text.size());
        _exit(0);
    }
    close(report[1]);
    std::string text;
    char buffer[1024];
    ssize_t n;
    while ((n = read(report[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(text, "unfinished|" + CopyFailed("b.dat") + "|" + drive.InstallLogical() + "\\a.dat");
    EXPECT_EQ(drive.Dir().ReadHostFile("games/sample/a.dat"), Pattern(40000, 1));
    EXPECT_FALSE(Exists(drive.InstallHost("b.dat")));
    EXPECT_FALSE(Exists(drive.InstallHost("c.dat")));
    EXPECT_TRUE(TemporaryFiles(drive.InstallHost()).empty());
}

TEST(DiscLocatorTest, KnowsADiscByTitleAndNumber)
{
    struct Case {
        const char* ini;   // null: no Installer.ini
        int disc;
    };
    const Case cases[] = {
        {"[SYSTEM]\r\nTITLE=Sample Game\r\nDISC=2\r\n", 2},
        {"[system]\r\ntitle=Sample Game\r\n", 1},                   // one disc without a number
        {"[SYSTEM]\r\nTITLE=Other Game\r\nDISC=1\r\n", 0},
        {"[SYSTEM]\r\nTITLE=Sample Gam\r\nDISC=1\r\n", 0},
        {"[SYSTEM]\r\nTITLE=Sample Game\r\nDISC=-3\r\n", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini == nullptr ? "none" : c.ini);
        testsupport::TempDir dir;
        dir.WriteHostFile("disc/x", "");
        if (c.ini != nullptr) dir.WriteHostFile("disc/Installer.ini", c.ini);
        inst::CDiscLocator locator(dir.LogicalOf("elsewhere"), "Sample Game", nullptr);
        EXPECT_EQ(locator.DiscInFolder(dir.LogicalOf("disc")), c.disc);
    }
}

// Discs copied to a hard disk sit side by side: the other discs are found beside the folder the
// setup program started from, but never beside a mounted disc, whose neighbours are no discs.
TEST(DiscLocatorTest, FindsCopiedDiscsBesideTheStartFolderOnlyOnAHardDisk)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("copies/DISC1/Installer.ini", "[SYSTEM]\r\nTITLE=Sample Game\r\nDISC=1\r\n");
    dir.WriteHostFile("copies/DISC2/Installer.ini", "[SYSTEM]\r\nTITLE=Sample Game\r\nDISC=2\r\n");
    dir.WriteHostFile("copies/OTHER3/Installer.ini", "[SYSTEM]\r\nTITLE=Other Game\r\nDISC=3\r\n");
    for (const bool optical : {false, true}) {
        SCOPED_TRACE(optical ? "started from a mounted disc" : "started from a hard disk");
        dir.WriteHostFile("mounts", "/dev/sda1 / ext4 rw 0 0\n" +
                                        (optical ? "/dev/sr0 " + dir.HostOf("copies/DISC1") + " iso9660 ro 0 0\n"
                                                 : std::string()));
        const plat::CMountTable mounts(dir.HostOf("mounts"));
        const inst::CDiscLocator locator(dir.LogicalOf("copies\\DISC1"), "Sample Game", &mounts);
        std::string folder;
        EXPECT_EQ(locator.FindDisc(2, folder), !optical);
        if (!optical) {
            EXPECT_EQ(folder, dir.LogicalOf("copies\\DISC2"));
        }
        EXPECT_FALSE(locator.FindDisc(3, folder));   // another game's disc
    }
}

}  // namespace
