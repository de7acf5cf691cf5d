/*
 * Checks which files of a CFileList become check jobs, and what the finished check reports. Lists
 * are filled by hand and turned into jobs by one of three routes: directly, from the install
 * folder and types recorded in the registry, or for a folder named by the caller. Most cases stop
 * at the queued paths, so their files need not exist. One case runs CheckWorker over real files
 * and compares the outcome and the result lines.
 */
#include "installer/core/FileCheckJobs.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/IniFile.h"
#include "foundation/RegistryStore.h"
#include "installer/core/FileCheckMenu.h"
#include "installer/core/FileList.h"
#include "tests/installer/Md5sumReference.h"
#include "tests/support/TempDir.h"

namespace {

using org::RegHive;

// Has the length of an MD5 in hex but matches no real file; it serves only the tests that queue
// jobs without running them.
const std::string kDigest(32, 'f');

std::vector<std::string> JobPaths(const inst::CFileCheckJobs& check)
{
    std::vector<std::string> paths;
    for (const inst::CheckJob& job : check.GetJobs()) paths.push_back(job.path);
    return paths;
}

TEST(QueueCheckJobsTest, QueuesTheMarkedFilesOnceEachInsideTheFolder)
{
    inst::CFileList files;
    // Positions 0 and 3 name one file in different case. They must give a single job, yet both
    // stay in the digest list.
    files.SetAt(0, "data\\a.bin", 10, kDigest.c_str(), 0, 1, 0, true);
    files.SetAt(1, "data\\skipped.bin", 10, kDigest.c_str(), 0, 1, 0, false);
    files.SetAt(3, "DATA\\A.BIN", 11, kDigest.c_str(), 0, 1, 2, true);   // position 2 stays empty
    // Positions 4 to 7 are marked but must be dropped: a step to the parent, a rooted path, a
    // drive prefix and a "." component.
    files.SetAt(4, "..\\outside.bin", 10, kDigest.c_str(), 0, 1, 0, true);
    files.SetAt(5, "\\etc\\passwd", 10, kDigest.c_str(), 0, 1, 0, true);
    files.SetAt(6, "C:game.bin", 10, kDigest.c_str(), 0, 1, 0, true);
    files.SetAt(7, "data\\.\\dot.bin", 10, kDigest.c_str(), 0, 1, 0, true);
    // In CP932 the second byte of both ソ and 表 is 0x5C, the backslash, so a split that ignores
    // double-byte characters would cut the names there.
    files.SetAt(8, "ソフト\\表示.txt", 10, kDigest.c_str(), 0, 1, 0, true);

    // A closing backslash on the folder must not double the separator in the job paths.
    for (const char* folder : {"\\home\\me\\game", "\\home\\me\\game\\"}) {
        inst::CFileCheckJobs check;
        inst::QueueCheckJobs(check, files, folder);
        // One job per file, never one outside the folder.
        const std::vector<std::string> expected = {"\\home\\me\\game\\data\\a.bin",
                                                   "\\home\\me\\game\\ソフト\\表示.txt"};
        EXPECT_EQ(JobPaths(check), expected) << folder;
        // Both entries of the name in two cases stand for the file.
        const inst::DigestEntry* second = check.GetDigestList().FindEntry("a.bin", 1);
        ASSERT_NE(second, nullptr);
        // Size 11 and version 2 belong to position 3, so the lookup ignores case and the folder
        // part of the name.
        EXPECT_EQ(second->size, 11u);
        EXPECT_EQ(second->version, 2);
        EXPECT_EQ(check.GetDigestList().FindEntry("skipped.bin", 0), nullptr);
    }
}

class InstallCheckTest : public ::testing::Test {
protected:
    InstallCheckTest() : registry(dir.LogicalOf("config").c_str()) {}

    void SetUp() override
    {
        dir.WriteHostFile("disc/finfo/game.ini", "[system]\r\ntitle=Game\r\nbrand=Brand\r\ncode_name=Game\r\n");
        ASSERT_TRUE(inst::LoadCheckList(dir.LogicalOf("disc\\finfo\\game.ini").c_str(), list));
        // Types 0 and 1, one file of no type, one of a type past INST_TYPE's end.
        files.SetAt(0, "base.bin", 3, kDigest.c_str(), 0, 1, 0, false);
        files.SetAt(1, "voice.bin", 3, kDigest.c_str(), 1, 1, 0, true);
        files.SetAt(2, "finfo\\game.ini", 0, "", -1, -1, 0, true);
        files.SetAt(3, "extra-marked.bin", 3, kDigest.c_str(), 5, 1, 0, true);
        files.SetAt(4, "extra-unmarked.bin", 3, kDigest.c_str(), 5, 1, 0, false);
    }

    // Null leaves a value out of the registry, while "" stores an empty one; the tests treat these
    // as separate cases. A failed ASSERT here leaves only this helper, not the calling test.
    void Record(const char* installDir, const char* installTypes)
    {
        if (installDir != nullptr) {
            ASSERT_TRUE(registry.SetValue(RegHive::kCurrentUser, kKey, "INST_DIR", installDir));
        }
        if (installTypes != nullptr) {
            ASSERT_TRUE(registry.SetValue(RegHive::kCurrentUser, kKey, "INST_TYPE", installTypes));
        }
    }

    // Has to agree with the brand and name in the ini that SetUp writes, or the recorded values
    // would not be found.
    static constexpr const char* kKey = "Software\\Brand\\Game";
    // Must stay declared before registry: members are built in this order, and the constructor
    // takes the registry's path from dir.
    testsupport::TempDir dir;
    org::CRegistryStore registry;
    org::CIniFile list;
    inst::CFileList files;
};

TEST_F(InstallCheckTest, RecordedTypesChooseTheFiles)
{
    // Each character of INST_TYPE switches the type at its index: "10" takes type 0 and leaves out
    // type 1, whatever the marks say. Type 5 lies past the end, so there the mark decides, and the
    // file of type -1 is not queued at all.
    Record("\\home\\me\\game\\", "10");
    inst::CFileCheckJobs check;
    ASSERT_TRUE(inst::BuildInstallCheckJobs(check, files, list, registry));
    const std::vector<std::string> expected = {"\\home\\me\\game\\base.bin",
                                               "\\home\\me\\game\\extra-marked.bin"};
    EXPECT_EQ(JobPaths(check), expected);

    inst::CFileCheckJobs both;
    // INST_DIR stays as recorded. With "11" voice.bin joins the other two, which makes three jobs,
    // this time through the overload that takes the ini's path.
    ASSERT_TRUE(registry.SetValue(RegHive::kCurrentUser, kKey, "INST_TYPE", "11"));
    ASSERT_TRUE(inst::BuildInstallCheckJobs(both, files, dir.LogicalOf("disc\\finfo\\game.ini").c_str(),
                                            registry));
    EXPECT_EQ(both.GetJobs().size(), 3u);
}

TEST_F(InstallCheckTest, NothingIsQueuedWithoutTheRecordOrTheList)
{
    struct Case {
        const char* installDir;
        const char* installTypes;
        const char* what;
    };
    const Case cases[] = {
        {nullptr, "11", "no INST_DIR"},
        {"\\home\\me\\game\\", nullptr, "no INST_TYPE"},
        {"", "11", "an empty INST_DIR"},
    };
    for (const Case& c : cases) {
        // Clears what the previous case recorded. Otherwise the second case would still find the
        // first one's INST_TYPE "11" and succeed.
        registry.DeleteKey(RegHive::kCurrentUser, kKey);
        Record(c.installDir, c.installTypes);
        inst::CFileCheckJobs check;
        EXPECT_FALSE(inst::BuildInstallCheckJobs(check, files, list, registry)) << c.what;
        EXPECT_TRUE(check.GetJobs().empty()) << c.what;
        // A refused build has to mark the check as failed; an empty job list alone could pass for
        // a check with nothing wrong.
        EXPECT_EQ(check.GetOutcome(), inst::CheckOutcome::kFailed) << c.what;
    }
    // Restores a complete record, so the failures below can come only from the ini.
    Record("\\home\\me\\game\\", "11");
    inst::CFileCheckJobs check;
    EXPECT_FALSE(inst::BuildInstallCheckJobs(check, files, dir.LogicalOf("disc\\finfo\\none.ini").c_str(),
                                             registry));
    // The cast picks the overload that takes a path.
    EXPECT_FALSE(inst::BuildInstallCheckJobs(check, files, static_cast<const char*>(nullptr), registry));
    EXPECT_TRUE(check.GetJobs().empty());
}

TEST_F(InstallCheckTest, AMissingFileIsAnErrorOfTheInstallCheckButLeftOutOfAFolderCheck)
{
    const std::string bytes = testsupport::PseudoRandomBytes(4000, 5);
    dir.WriteHostFile("installed/base.bin", bytes);
    // The reference helper supplies the digest, so the checker is not measured against its own MD5
    // code.
    const std::string digest = testsupport::Md5sumOf(dir.HostOf("installed/base.bin"));
    inst::CFileList installed;
    installed.SetAt(0, "base.bin", bytes.size(), digest.c_str(), 0, 1, 0, true);
    // Shares base.bin's digest because the same bytes are written under this name further down.
    installed.SetAt(1, "voice.bin", bytes.size(), digest.c_str(), 0, 1, 0, true);   // never copied
    // A single "1" is enough, as both files are of type 0.
    Record((dir.LogicalOf("installed") + "\\").c_str(), "1");

    // Discards progress; the results are read from the job object after the worker returns.
    struct NullReport : inst::ICheckReport {
        void SetStatus(const char*) override {}
        void AddLine(const char*) override {}
    } report;

    inst::CFileCheckJobs install;
    ASSERT_TRUE(inst::BuildInstallCheckJobs(install, installed, list, registry));
    inst::CheckWorker(install, report);
    // base.bin is checked too, but its correct result gets no line in this form of the report.
    EXPECT_EQ(inst::MakeCheckResultLines(install, true), std::vector<std::string>{"voice.bin：エラー"});
    EXPECT_EQ(install.GetOutcome(), inst::CheckOutcome::kFailed);

    inst::CFileCheckJobs folder;
    ASSERT_TRUE(inst::BuildFolderCheckJobs(folder, installed, dir.LogicalOf("installed").c_str()));
    inst::CheckWorker(folder, report);
    // voice.bin leaves no line at all here, neither correct nor wrong.
    EXPECT_EQ(inst::MakeCheckResultLines(folder, false), std::vector<std::string>{"base.bin：正常"});

    // Once the file is there the install check reports a correct installation.
    dir.WriteHostFile("installed/voice.bin", bytes);
    // A new object keeps the earlier failure out of this run. When all files are correct, one
    // summary line replaces the lines per file.
    inst::CFileCheckJobs again;
    ASSERT_TRUE(inst::BuildInstallCheckJobs(again, installed, list, registry));
    inst::CheckWorker(again, report);
    EXPECT_EQ(again.GetOutcome(), inst::CheckOutcome::kAllCorrect);
    EXPECT_EQ(inst::MakeCheckResultLines(again, true),
              std::vector<std::string>{"正常にインストールされています。"});
}

TEST(FolderCheckTest, ChecksEveryTypedFileWhateverItsMark)
{
    inst::CFileList files;
    // Unmarked with type 0, and below marked with type 3: both are queued, since this route reads
    // neither the marks nor a recorded INST_TYPE. Only the entry of type -1 is left out.
    files.SetAt(0, "a.bin", 1, kDigest.c_str(), 0, 1, 0, false);
    files.SetAt(1, "b.bin", 1, kDigest.c_str(), 3, 1, 0, true);
    files.SetAt(2, "finfo\\list.ini", 0, "", -1, -1, 0, true);
    inst::CFileCheckJobs check;
    // An empty or null folder is refused before anything is queued.
    EXPECT_FALSE(inst::BuildFolderCheckJobs(check, files, ""));
    EXPECT_FALSE(inst::BuildFolderCheckJobs(check, files, nullptr));
    EXPECT_TRUE(check.GetJobs().empty());
    // The test never creates this folder, yet both jobs are expected: queueing does not depend on
    // the files being there.
    ASSERT_TRUE(inst::BuildFolderCheckJobs(check, files, "\\mnt\\copy"));
    const std::vector<std::string> expected = {"\\mnt\\copy\\a.bin", "\\mnt\\copy\\b.bin"};
    EXPECT_EQ(JobPaths(check), expected);
}

}  // namespace
