/*
 * Follows a file check from its list of expected digests to the worker's report. The digest list
 * judges one file at a time; the jobs object holds that list, the queue, the results, the progress
 * and the cancel state; the worker walks the queue and sends texts to a report. Most expected
 * digests come from md5sum and not from the code under test, so a hashing error cannot confirm
 * itself. Cancelling is tried before, during and between files, since a half-read file must not be
 * reported as different.
 */
#include "installer/core/FileCheckJobs.h"
#include "installer/core/FileDigestList.h"

#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/installer/Md5sumReference.h"
#include "tests/support/TempDir.h"

namespace {

using inst::CFileDigestList;

// Googletest builds a new fixture for each test, so the folder and its files are not shared
// between tests.
class FileCheckTest : public ::testing::Test {
protected:
    // Writes a file and returns its digest by md5sum.
    std::string Write(const std::string& relative, const std::string& bytes)
    {
        dir.WriteHostFile(relative, bytes);
        const std::string digest = testsupport::Md5sumOf(dir.HostOf(relative));
        // ASSERT_EQ would not compile here, as it needs a function that returns void. The test
        // therefore goes on after a failure, with a digest of the wrong length.
        EXPECT_EQ(digest.size(), 32u) << "md5sum did not run";
        return digest;
    }

    // Takes the path with backslashes, unlike Write, which takes forward slashes. Progress and
    // cancel flag are new for each call, so one check cannot influence the next.
    int32_t Check(const CFileDigestList& list, const std::string& relativeCp932)
    {
        inst::DigestProgress progress;
        std::atomic<bool> cancel{false};
        return list.CheckFile(dir.LogicalOf(relativeCp932).c_str(), progress, cancel);
    }

    testsupport::TempDir dir;
};

TEST_F(FileCheckTest, DigestListTakesOnlyWellFormedEntriesAndFindsThemByFileName)
{
    CFileDigestList list;
    const std::string digest(32, 'a');
    EXPECT_FALSE(list.AddEntry("", 1, digest.c_str(), 0));
    EXPECT_FALSE(list.AddEntry(nullptr, 1, digest.c_str(), 0));
    // A path that ends in its separator names no file, and entries are found by file name.
    EXPECT_FALSE(list.AddEntry("data\\", 1, digest.c_str(), 0));
    // A digest must have exactly 32 characters: 31, 33 and none are all refused, and a refused
    // entry leaves the count at 0.
    EXPECT_FALSE(list.AddEntry("data\\x.bin", 1, std::string(31, 'a').c_str(), 0));
    EXPECT_FALSE(list.AddEntry("data\\x.bin", 1, std::string(33, 'a').c_str(), 0));
    EXPECT_FALSE(list.AddEntry("data\\x.bin", 1, "", 0));
    EXPECT_EQ(list.GetCount(), 0u);

    // The size does not fit in 32 bits; a narrowed field would give 705032704 in the comparison
    // below.
    ASSERT_TRUE(list.AddEntry("data\\Voice.PAK", 5000000000ull, digest.c_str(), 1));
    // Same file name as the entry above but for case and folder. Both are kept, as two candidates
    // for one lookup.
    ASSERT_TRUE(list.AddEntry("other\\voice.pak", 7, digest.c_str(), 2));
    // A path of any length is taken.
    ASSERT_TRUE(list.AddEntry((std::string(300, 'd') + "\\long.bin").c_str(), 3, digest.c_str(), 0));
    // The trail byte 0x5C of a double-byte character is no separator.
    ASSERT_TRUE(list.AddEntry("ソフト\\表示.txt", 4, digest.c_str(), 0));

    // The folder and the ASCII case are ignored. The number picks among the matches in the order
    // they were added: 0 gives Voice.PAK, 1 the entry of version 2, and 2 is past the last match
    // and gives null.
    const inst::DigestEntry* first = list.FindEntry("\\anywhere\\VOICE.pak", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fileName, "Voice.PAK");
    EXPECT_EQ(first->size, 5000000000ull);
    const inst::DigestEntry* second = list.FindEntry("voice.pak", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->version, 2);
    EXPECT_EQ(list.FindEntry("voice.pak", 2), nullptr);
    // The whole name must match; a beginning of it is not enough.
    EXPECT_EQ(list.FindEntry("voice.pa", 0), nullptr);
    EXPECT_EQ(list.FindEntry("somewhere\\", 0), nullptr);
    ASSERT_NE(list.FindEntry("long.bin", 0), nullptr);
    const inst::DigestEntry* kana = list.FindEntry("x\\表示.TXT", 0);
    ASSERT_NE(kana, nullptr);
    EXPECT_EQ(kana->fileName, "表示.txt");
    // The trail bytes of ア and ヂ are 'A' and 'a': the two names are different names.
    ASSERT_TRUE(list.AddEntry("ア.bin", 5, digest.c_str(), 0));
    EXPECT_EQ(list.FindEntry("ヂ.bin", 0), nullptr);
    // Case is folded for the ASCII letters of the extension, but not inside a double-byte
    // character.
    EXPECT_NE(list.FindEntry("ア.BIN", 0), nullptr);
}

TEST_F(FileCheckTest, CheckTable)
{
    const std::string original = testsupport::PseudoRandomBytes(100000, 7);
    const std::string digest = Write("reference.bin", original);
    std::string changed = original;
    // One flipped bit leaves the size at 100000, so the digest alone can tell this file from the
    // original.
    changed[54321] ^= 0x01;
    const std::string other = testsupport::PseudoRandomBytes(5000, 8);
    const std::string otherDigest = Write("other.bin", other);

    CFileDigestList list;
    // All nine names are listed with the size and digest of the original, so their results differ
    // only through what lies on the disk.
    for (const char* name : {"correct.bin", "changed.bin", "missing.bin", "longer.bin", "shorter.bin",
                             "pipe.bin", "link.bin", "folder.bin", "Mixed.Case.bin"}) {
        ASSERT_TRUE(list.AddEntry((std::string("data\\") + name).c_str(), original.size(),
                                  digest.c_str(), 0));
    }
    // One name in two folders: a file matching either entry is correct.
    ASSERT_TRUE(list.AddEntry("a\\same.dat", original.size(), digest.c_str(), 0));
    ASSERT_TRUE(list.AddEntry("b\\same.dat", other.size(), otherDigest.c_str(), 0));
    // Versions 1 then 2 of one name: only the newer content is up to date.
    ASSERT_TRUE(list.AddEntry("v1\\ver.dat", original.size(), digest.c_str(), 1));
    ASSERT_TRUE(list.AddEntry("v2\\ver.dat", other.size(), otherDigest.c_str(), 2));
    // A deep path is checked like any other.
    const std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e') + "/" +
                             std::string(40, 'f');
    ASSERT_TRUE(list.AddEntry("deep.bin", original.size(), digest.c_str(), 0));

    dir.WriteHostFile("game/correct.bin", original);
    dir.WriteHostFile("game/changed.bin", changed);
    dir.WriteHostFile("game/longer.bin", original + "x");
    dir.WriteHostFile("game/shorter.bin", original.substr(1));
    // The pipe has no writer: a plain blocking open for reading would hang the test here instead
    // of failing it.
    ASSERT_EQ(mkfifo(dir.HostOf("game/pipe.bin").c_str(), 0600), 0);
    ASSERT_EQ(symlink(dir.HostOf("game/correct.bin").c_str(), dir.HostOf("game/link.bin").c_str()), 0);
    ASSERT_EQ(mkdir(dir.HostOf("game/folder.bin").c_str(), 0700), 0);
    dir.WriteHostFile("game/MIXED.case.BIN", original);
    dir.WriteHostFile("game/unlisted.bin", original);
    dir.WriteHostFile("game/x/same.dat", original);
    dir.WriteHostFile("game/y/same.dat", other);
    dir.WriteHostFile("game/z/same.dat", changed);
    dir.WriteHostFile("game/old/ver.dat", original);
    dir.WriteHostFile("game/new/ver.dat", other);
    dir.WriteHostFile("game/" + deep + "/deep.bin", original);
    // The three folder names and their separators make 282 characters, and the parts around them
    // bring that to 296 before the temporary folder's own path. The check makes sure that the
    // long-path case really is one.
    ASSERT_GT(dir.LogicalOf("game\\" + deep + "\\deep.bin").size(), 300u);

    struct Case {
        std::string file;
        int32_t expected;
    };
    // z\same.dat holds the changed bytes, 100000 of them. Against the first entry the size fits
    // and the digest differs; against the second, of 5000 bytes, the size differs, and that last
    // result stands. old\ver.dat matches the entry of version 1 while version 2 is listed too, so
    // it is an old version and not a different file.
    const std::vector<Case> cases = {
        {"correct.bin", inst::kCheckCorrect},
        {"changed.bin", inst::kCheckDigestDiffers},
        {"missing.bin", inst::kCheckCannotOpen},
        {"longer.bin", inst::kCheckSizeDiffers},
        {"shorter.bin", inst::kCheckSizeDiffers},
        {"pipe.bin", inst::kCheckCannotOpen},       // a FIFO is never opened, nor waited on
        {"link.bin", inst::kCheckCannotOpen},       // nor is a link, even to a correct file
        {"folder.bin", inst::kCheckCannotOpen},
        {"MIXED.case.BIN", inst::kCheckCorrect},
        {"unlisted.bin", inst::kCheckNotListed},
        {"x\\same.dat", inst::kCheckCorrect},
        {"y\\same.dat", inst::kCheckCorrect},
        {"z\\same.dat", inst::kCheckSizeDiffers},   // the last entry compared has another size
        {"old\\ver.dat", inst::kCheckOldVersion},
        {"new\\ver.dat", inst::kCheckCorrect},
        {deep + "\\deep.bin", inst::kCheckCorrect},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Check(list, "game\\" + c.file), c.expected) << c.file;
    }
}

// A cancelled digest says nothing about the file: it was not checked, whatever its size.
TEST_F(FileCheckTest, CancelledDigestLeavesTheFileUnchecked)
{
    const std::string bytes = testsupport::PseudoRandomBytes(1000, 3);
    const std::string digest = Write("f/same-size.bin", bytes);
    Write("f/other-size.bin", bytes);
    CFileDigestList list;
    ASSERT_TRUE(list.AddEntry("same-size.bin", bytes.size(), digest.c_str(), 0));
    // The entry claims 1001 bytes for a file of 1000. Without the cancel this would be a size
    // difference; the cancel takes precedence.
    ASSERT_TRUE(list.AddEntry("other-size.bin", bytes.size() + 1, digest.c_str(), 0));

    inst::DigestProgress progress;
    // Set before the call, so the digest is given up at the first look at the flag.
    std::atomic<bool> cancel{true};
    EXPECT_EQ(list.CheckFile(dir.LogicalOf("f\\same-size.bin").c_str(), progress, cancel),
              inst::kCheckNotChecked);
    EXPECT_EQ(list.CheckFile(dir.LogicalOf("f\\other-size.bin").c_str(), progress, cancel),
              inst::kCheckNotChecked);
    // Clearing the flag is enough to check the file again, even with the same progress object.
    cancel = false;
    EXPECT_EQ(list.CheckFile(dir.LogicalOf("f\\same-size.bin").c_str(), progress, cancel), inst::kCheckCorrect);
}

TEST(CheckResultTextTest, EveryCodeHasItsText)
{
    // The codes are written as numbers, so renumbering the constants would be noticed. 2 and 3
    // share a text, and numbers outside the known range, -1 and 7, get the text for an internal
    // error.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "正常"},
        {1, "ファイルが開けませんでした。"},
        {2, "ファイルが異なります"},
        {3, "ファイルが異なります"},
        {4, "バージョンが古い"},
        {5, "内部エラーが起きました"},
        {6, "内部エラーが起きました"},
        {-1, "内部エラーが起きました"},
        {7, "内部エラーが起きました"},
    };
    for (const auto& c : cases) EXPECT_STREQ(inst::GetCheckResultText(c.first), c.second) << c.first;
}

TEST(CheckJobsTest, QueueAndOutcome)
{
    inst::CFileCheckJobs jobs;
    EXPECT_FALSE(jobs.Queue(""));
    EXPECT_FALSE(jobs.Queue(nullptr));
    // Nothing checked is no success.
    EXPECT_FALSE(jobs.AllCorrect());
    EXPECT_EQ(jobs.GetOutcome(), inst::CheckOutcome::kFailed);

    ASSERT_TRUE(jobs.Queue("\\game\\Data\\A.bin"));
    ASSERT_TRUE(jobs.Queue("\\game\\b.bin"));
    // Paths of any length are queued.
    const std::string deep = "\\game\\" + std::string(400, 'd') + "\\c.bin";
    ASSERT_TRUE(jobs.Queue(deep.c_str()));
    EXPECT_TRUE(jobs.IsQueued(deep.c_str()));
    // Takes the long path off again, because the table below sets the results of exactly two jobs.
    jobs.GetJobs().pop_back();
    // Unlike the digest list, the queue compares whole paths. ASCII case is ignored, but a path
    // one character short is not a match.
    EXPECT_TRUE(jobs.IsQueued("\\GAME\\data\\a.BIN"));
    EXPECT_FALSE(jobs.IsQueued("\\game\\data\\a.bi"));
    // A new job starts as not checked, so one that the worker never reaches is not mistaken for a
    // correct file.
    EXPECT_EQ(jobs.GetJobs()[0].result, inst::kCheckNotChecked);
    EXPECT_FALSE(jobs.GetJobs()[0].done);

    struct Case {
        int32_t first;
        int32_t second;
        bool allCorrect;
    };
    // Codes 0 and 4 pass in any mix; one other code fails the whole check, whether it stands
    // first, as in 1,0, or second, as in 0,3.
    const Case cases[] = {
        // A file of an older listed version is a correct file here as in the menu's check.
        {0, 0, true}, {0, 4, true}, {4, 4, true}, {0, 6, false}, {1, 0, false}, {0, 3, false},
    };
    for (const Case& c : cases) {
        jobs.GetJobs()[0].result = c.first;
        jobs.GetJobs()[1].result = c.second;
        EXPECT_EQ(jobs.AllCorrect(), c.allCorrect) << c.first << "," << c.second;
        EXPECT_EQ(jobs.GetOutcome(),
                  c.allCorrect ? inst::CheckOutcome::kAllCorrect : inst::CheckOutcome::kFailed);
    }
    // The last pair of the table, 0 and 3, left a failed check behind. Cancelled must win over it.
    jobs.Cancel();
    EXPECT_EQ(jobs.GetOutcome(), inst::CheckOutcome::kCancelled);
}

// Records the worker's texts; may cancel the check when a line comes.
class RecordingReport : public inst::ICheckReport {
public:
    void SetStatus(const char* text) override { statuses.emplace_back(text); }
    void AddLine(const char* text) override
    {
        lines.emplace_back(text);
        // Cancels from inside the worker's own call, right after the given number of lines. The
        // count is at least 1 here, so the default of -1 never matches and jobs may stay null. A
        // test that sets cancelAfterLine must set jobs as well.
        if (cancelAfterLine == static_cast<int>(lines.size())) jobs->Cancel();
    }

    std::vector<std::string> statuses;
    std::vector<std::string> lines;
    int cancelAfterLine = -1;
    inst::CFileCheckJobs* jobs = nullptr;
};

// Adds a filled queue to the temporary folder. The three files are queued in a fixed order, good,
// bad, gone, and the tests rely on it for the job numbers and the order of the lines.
class CheckWorkerTest : public FileCheckTest {
protected:
    // Three listed files: a correct one, a changed one and a missing one.
    void SetUp() override
    {
        const std::string bytes = testsupport::PseudoRandomBytes(3000, 11);
        const std::string digest = Write("src/ref.bin", bytes);
        for (const char* name : {"good.bin", "bad.bin", "gone.bin"}) {
            ASSERT_TRUE(jobs.GetDigestList().AddEntry(name, bytes.size(), digest.c_str(), 0));
        }
        dir.WriteHostFile("game/good.bin", bytes);
        // As long as the listed file, so the size check passes and the digest has to find the
        // difference.
        dir.WriteHostFile("game/bad.bin", std::string(bytes.size(), 'z'));
        for (const char* name : {"good.bin", "bad.bin", "gone.bin"}) {
            // gone.bin is listed and queued but never written, which makes it the missing file.
            ASSERT_TRUE(jobs.Queue(dir.LogicalOf(std::string("game\\") + name).c_str()));
        }
    }

    inst::CFileCheckJobs jobs;
};

TEST_F(CheckWorkerTest, ChecksEveryJobAndReportsALinePerFile)
{
    RecordingReport report;
    inst::CheckWorker(jobs, report);

    const std::vector<int32_t> results = {inst::kCheckCorrect, inst::kCheckDigestDiffers,
                                          inst::kCheckCannotOpen};
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(jobs.GetJobs()[i].result, results[i]) << i;
        // Done means that the file got its result, not that the result is good: the changed and
        // the missing file are done too.
        EXPECT_TRUE(jobs.GetJobs()[i].done) << i;
    }
    const std::vector<std::string> lines = {"good.bin : 正常", "bad.bin : ファイルが異なります",
                                            "gone.bin : ファイルが開けませんでした。"};
    EXPECT_EQ(report.lines, lines);
    ASSERT_FALSE(report.statuses.empty());
    EXPECT_EQ(report.statuses.front(), "初期化中です。");
    EXPECT_EQ(report.statuses[1], "[good.bin]チェック中...");
    EXPECT_EQ(report.statuses.back(), "チェックが終了しました");
    // The overall progress counts files, not bytes: three jobs, three steps.
    EXPECT_EQ(jobs.GetOverallProgress().maximum, 3);
    EXPECT_EQ(jobs.GetOverallProgress().position, 3);
    EXPECT_EQ(jobs.GetOutcome(), inst::CheckOutcome::kFailed);
}

TEST_F(CheckWorkerTest, CancelBetweenFilesLeavesTheRestUnchecked)
{
    RecordingReport report;
    report.jobs = &jobs;
    // The first line comes when good.bin is finished, so the worker must notice the cancel before
    // it begins bad.bin.
    report.cancelAfterLine = 1;
    inst::CheckWorker(jobs, report);

    EXPECT_TRUE(jobs.GetJobs()[0].done);
    EXPECT_FALSE(jobs.GetJobs()[1].done);
    EXPECT_EQ(jobs.GetJobs()[1].result, inst::kCheckNotChecked);
    const std::vector<std::string> lines = {"good.bin : 正常", "処理が中断されました。"};
    EXPECT_EQ(report.lines, lines);
    // One file was finished. The bar stays there and does not jump to the end on a cancel.
    EXPECT_EQ(jobs.GetOverallProgress().position, 1);
    EXPECT_EQ(jobs.GetOutcome(), inst::CheckOutcome::kCancelled);
}

TEST_F(FileCheckTest, CancelWhileALargeFileIsHashedStopsTheWorker)
{
    // Large enough that hashing takes far longer than the other thread needs to see it begin.
    const std::string bytes(32u << 20, 'L');
    dir.WriteHostFile("big/large.bin", bytes);
    dir.WriteHostFile("big/after.bin", "after");
    inst::CFileCheckJobs jobs;
    // Any digest of 32 characters will do for both entries, since neither file is meant to be
    // hashed to its end.
    ASSERT_TRUE(jobs.GetDigestList().AddEntry("large.bin", bytes.size(), std::string(32, '0').c_str(), 0));
    ASSERT_TRUE(jobs.GetDigestList().AddEntry("after.bin", 5, std::string(32, '0').c_str(), 0));
    ASSERT_TRUE(jobs.Queue(dir.LogicalOf("big\\large.bin").c_str()));
    ASSERT_TRUE(jobs.Queue(dir.LogicalOf("big\\after.bin").c_str()));

    RecordingReport report;
    std::thread worker([&] { inst::CheckWorker(jobs, report); });
    // Cancel once the first chunk of the large file has been hashed.
    while (jobs.GetFileProgress().position < 2) std::this_thread::yield();
    // Comes from the test's thread while the worker is inside the large file, so it must take
    // effect between two chunks and not just between two files.
    jobs.Cancel();
    // The report has no lock of its own. Its lines may be read only after the join, when the
    // worker can no longer add to them.
    worker.join();

    // Shows that the hashing stopped part way. Had it run to the end, position and maximum would
    // be equal.
    EXPECT_LT(jobs.GetFileProgress().position, jobs.GetFileProgress().maximum.load());
    EXPECT_EQ(jobs.GetJobs()[0].result, inst::kCheckNotChecked);
    EXPECT_FALSE(jobs.GetJobs()[0].done);
    EXPECT_FALSE(jobs.GetJobs()[1].done);
    const std::vector<std::string> lines = {"処理が中断されました。"};
    EXPECT_EQ(report.lines, lines);
}

TEST_F(CheckWorkerTest, CancelDuringAFileLeavesItUncheckedAndStopsTheCheck)
{
    struct Case {
        const char* cancelAtStatus;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // The flag set as the first file begins: its digest is abandoned, and the correct file
        // is not reported as different but not at all.
        {"[good.bin]チェック中...", {"処理が中断されました。"}},
        // Set as the last file begins: nothing is left to skip, yet the list says so.
        {"[gone.bin]チェック中...",
         {"good.bin : 正常", "bad.bin : ファイルが異なります", "gone.bin : ファイルが開けませんでした。",
          "処理が中断されました。"}},
    };
    for (const Case& c : cases) {
        // Each case needs its own object, because a cancelled check stays cancelled after its run.
        // The paths and entries are taken over from the fixture's queue and list.
        inst::CFileCheckJobs check;
        for (const inst::CheckJob& job : jobs.GetJobs()) ASSERT_TRUE(check.Queue(job.path.c_str()));
        for (const char* name : {"good.bin", "bad.bin", "gone.bin"}) {
            const inst::DigestEntry* entry = jobs.GetDigestList().FindEntry(name, 0);
            ASSERT_TRUE(check.GetDigestList().AddEntry(name, entry->size, entry->digest.c_str(), 0));
        }
        class CancellingReport : public RecordingReport {
        public:
            void SetStatus(const char* text) override
            {
                // The base records the text first, since the comparison below looks at the last
                // recorded status.
                RecordingReport::SetStatus(text);
                if (statuses.back() == cancelAt) jobs->Cancel();
            }
            std::string cancelAt;
        } report;
        report.jobs = &check;
        report.cancelAt = c.cancelAtStatus;
        inst::CheckWorker(check, report);
        EXPECT_EQ(report.lines, c.lines) << c.cancelAtStatus;
        // Holds for the second case too, where every file got its line: a cancel during the last
        // file still makes the whole check a cancelled one.
        EXPECT_EQ(check.GetOutcome(), inst::CheckOutcome::kCancelled);
    }
}

}  // namespace
