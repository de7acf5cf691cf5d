/*
 * Exercises the file access layer on real files and archives in temporary folders: the order in
 * which it tries plain files, archives met while walking up the folders, sub-folders and the data
 * source prefix, and then the folder list that opens files through several folders. The base
 * folder and the prefix are static state, and the base is fixed on first use. A test that changes
 * the current folder and wants it as the base must therefore call ResetForTesting after the change
 * and before the next open. Most results are compared as name and bytes together, which shows both
 * which file won and under what name it is reported.
 */
#include "engine/data/FileCtrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/data/CurrentDir.h"
#include "platform/HostPath.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/TempDir.h"

namespace {

using kuv::CFileCtrl;

struct DiskFile {
    std::string path;    // UTF-8, '/'
    std::string bytes;
};

struct Archive {
    std::string path;    // UTF-8, '/'
    // An entry is a name, its bytes and a flag; true marks a name that the table lists as absent.
    std::vector<testsupport::ArchiveEntrySpec> entries;
};

struct Handle {
    std::unique_ptr<kuv::IFile, bool (*)(kuv::IFile*)> file{nullptr, &CFileCtrl::Close};
    bool IsNull() const { return !file; }
};

// Reads until Read returns 0, so a short read is not mistaken for the end. Contents over 29 bytes
// take more than one pass.
std::string ReadAll(kuv::IFile& file)
{
    std::string bytes;
    char buffer[29];
    while (const uint32_t got = file.Read(buffer, sizeof buffer)) bytes.append(buffer, got);
    return bytes;
}

// Each test gets a game folder of its own as the current folder, and the file access layer
// takes it as its base folder.
class FileCtrlTest : public ::testing::Test {
protected:
    // The member initialisers have already entered the new folder when the body runs, so the reset
    // makes the next use take that folder as the base. Resetting before the change could leave an
    // earlier folder in force.
    FileCtrlTest() : m_inDir(m_dir.HostPath()) { CFileCtrl::ResetForTesting(); }
    // The body runs before the members are destroyed, so the layer lets go of its state while the
    // folder still exists.
    ~FileCtrlTest() override { CFileCtrl::ResetForTesting(); }

    void Make(const std::vector<DiskFile>& files, const std::vector<Archive>& archives) const
    {
        for (const DiskFile& file : files) m_dir.WriteHostFile(file.path, file.bytes);
        for (const Archive& archive : archives) {
            testsupport::ArchiveWriter writer;
            for (const auto& entry : archive.entries) writer.Add(entry);
            m_dir.WriteHostFile(archive.path, writer.Build());
        }
    }

    // GetBuf may give null for an empty string, and building a std::string from null is undefined,
    // so null becomes "".
    static std::string Base() { return CFileCtrl::GetBaseFolder().GetBuf() ? CFileCtrl::GetBaseFolder().GetBuf() : ""; }

    // The result of an open as "name|bytes" with the name relative to the base folder, or
    // "<null>".
    static std::string Describe(kuv::IFile* opened)
    {
        // Takes ownership of the handle and closes it on return, after the name and the bytes have
        // been read. For null the deleter is not run.
        std::unique_ptr<kuv::IFile, bool (*)(kuv::IFile*)> file(opened, &CFileCtrl::Close);
        if (!file) return "<null>";
        std::string name = file->GetFileName();
        const std::string base = Base() + "\\";
        // Only names under the base are shortened. With base \t\g, \t\g\GRP\bg01.png becomes
        // GRP\bg01.png, while a file from a disc or from outside the base keeps its full name.
        if (name.compare(0, base.size(), base) == 0) name.erase(0, base.size());
        return name + "|" + ReadAll(*file);
    }

    // m_dir must be declared before m_inDir, which is built from its path; the reverse order of
    // destruction also ends m_inDir before the folder goes.
    testsupport::TempDir m_dir;
    testsupport::ScopedCurrentDir m_inDir;
};

TEST_F(FileCtrlTest, BaseFolderIsTheCurrentFolder)
{
    std::string current;
    ASSERT_TRUE(plat::GetCurrentFolder(current));
    EXPECT_EQ(Base(), current);
    // Fixed on first use: changing the current folder does not move it.
    testsupport::TempDir other;
    testsupport::ScopedCurrentDir elsewhere(other.HostPath());
    EXPECT_EQ(Base(), current);
}

// One row of the search table. Disk and archive paths use u8 literals where they are Japanese,
// while requests are plain CP932 literals. In CP932 the second byte of ソ is 0x5C, the code of the
// backslash, so the ソ rows fail if a name is split byte by byte without regard to lead bytes.
struct SearchCase {
    const char* title;
    std::vector<DiskFile> files;
    std::vector<Archive> archives;
    const char* request;   // CP932
    // Deep also looks in sub-folders and in every archive of the requested folder, not just those
    // named after a folder on the path.
    bool deep;
    int filter;
    // A disk file found directly is reported with the folder and stem as requested and the
    // extension as stored: grp\BG01.PNG finds GRP/bg01.png and gives grp\BG01.png. An archive
    // entry keeps the requested spelling, even without an extension.
    const char* expected;  // "name|bytes" (name relative to the base folder) or "<null>"
};

TEST_F(FileCtrlTest, SearchOrder)
{
    // The image filter makes the search pass over disk files such as .abc and .txt, but archive
    // entries are taken whatever their extension.
    const int image = CFileCtrl::kFilterImage;
    // The folder walk for GRP\sub\x asks GRP\sub.dat for x, then GRP.dat for x and after that for
    // sub\x. The reported name is the archive's path without .dat plus the entry name that
    // matched, so the same request can come back as GRP\sub\x or GRP\x. An absent entry ends the
    // search in its own archive, hiding later entries of that name, but the walk still goes on to
    // the next archive outwards.
    const std::vector<SearchCase> cases = {
        {"plain file beats archive entry", {{"GRP/bg01.png", "disk"}}, {{"GRP.dat", {{"bg01.png", "arc", false}}}},
         "GRP\\bg01.png", false, 0, "GRP\\bg01.png|disk"},
        {"no extension finds the disk file", {{"GRP/bg01.png", "disk"}}, {}, "GRP\\bg01", false, 0,
         "GRP\\bg01.png|disk"},
        {"ASCII case ignored on disk", {{"GRP/bg01.png", "disk"}}, {}, "grp\\BG01.PNG", false, 0,
         "grp\\BG01.png|disk"},
        {"ASCII case ignored in archives", {}, {{"GRP.dat", {{"bg01.png", "arc", false}}}}, "GRP\\BG01.PNG", false,
         0, "GRP\\BG01.PNG|arc"},
        {"no extension in archives keeps the request", {}, {{"GRP.dat", {{"bg01.png", "arc", false}}}},
         "GRP\\bg01", false, 0, "GRP\\bg01|arc"},
        {"other extension does not match", {}, {{"GRP.dat", {{"bg01.png", "arc", false}}}}, "GRP\\bg01.jpg", false,
         0, "<null>"},
        {"first table entry wins", {}, {{"GRP.dat", {{"bg01.png", "png", false}, {"bg01.jpg", "jpg", false}}}},
         "GRP\\bg01", false, 0, "GRP\\bg01|png"},
        {"absent entry hides later ones", {}, {{"GRP.dat", {{"bg01.png", "", true}, {"bg01.png", "x", false}}}},
         "GRP\\bg01.png", false, 0, "<null>"},
        {"image filter skips text before", {{"GRP/bg01.abc", "abc"}, {"GRP/bg01.png", "png"}}, {}, "GRP\\bg01",
         false, image, "GRP\\bg01.png|png"},
        {"image filter skips text after", {{"GRP/bg01.png", "png"}, {"GRP/bg01.txt", "txt"}}, {}, "GRP\\bg01",
         false, image, "GRP\\bg01.png|png"},
        {"image filter takes .BMP", {{"GRP/bg01.BMP", "bmp"}, {"GRP/bg01.txt", "txt"}}, {}, "GRP\\bg01", false,
         image, "GRP\\bg01.BMP|bmp"},
        {"no filter takes the first", {{"GRP/bg01.abc", "abc"}, {"GRP/bg01.png", "png"}}, {}, "GRP\\bg01", false,
         0, "GRP\\bg01.abc|abc"},
        {"filter leaves archive entries alone", {{"GRP/bg01.txt", "txt"}}, {{"GRP.dat", {{"bg01.txt", "arc", false}}}},
         "GRP\\bg01", false, image, "GRP\\bg01|arc"},
        {"a folder is no file", {{"GRP/bg01/inner.png", "inner"}, {"GRP/bg01.png", "png"}}, {}, "GRP\\bg01",
         false, 0, "GRP\\bg01.png|png"},
        {"mixed-case disk names", {{"Grp/Bg01.Png", "disk"}}, {}, "GRP\\bg01", false, 0, "GRP\\bg01.Png|disk"},
        {"Japanese disk names", {{u8"背景/ソート01.png", "sjis"}}, {}, "背景\\ソート01", false, 0,
         "背景\\ソート01.png|sjis"},
        {"folder walk, nearest archive", {}, {{"GRP/sub.dat", {{"x", "sub", false}}}, {"GRP.dat", {{"x", "grp", false}}}},
         "GRP\\sub\\x", false, 0, "GRP\\sub\\x|sub"},
        {"folder walk, outer archive", {}, {{"GRP.dat", {{"x", "grp", false}}}}, "GRP\\sub\\x", false, 0,
         "GRP\\x|grp"},
        {"folder walk, path inside the outer archive", {}, {{"GRP.dat", {{"sub\\x", "packed", false}}}},
         "GRP\\sub\\x", false, 0, "GRP\\sub\\x|packed"},
        {"folder walk, bare name before the path", {},
         {{"GRP.dat", {{"sub\\x", "packed", false}, {"x", "bare", false}}}}, "GRP\\sub\\x", false, 0,
         "GRP\\x|bare"},
        {"folder walk goes on past an absent entry", {},
         {{"GRP/sub.dat", {{"x", "", true}}}, {"GRP.dat", {{"x", "grp", false}}}}, "GRP\\sub\\x", false, 0,
         "GRP\\x|grp"},
        {"folder walk, archive name case", {}, {{"grp.DAT", {{"x", "grp", false}}}}, "GRP\\x", false, 0,
         "GRP\\x|grp"},
        {"folder walk through Japanese folders", {}, {{u8"ソース.dat", {{"x.png", "so", false}}}}, "ソース\\x.png",
         false, 0, "ソース\\x.png|so"},
        {"deep search finds sub-folders", {{"GRP/a/deep.png", "deep"}}, {}, "GRP\\deep.png", true, 0,
         "GRP\\a\\deep.png|deep"},
        {"no deep search without deep", {{"GRP/a/deep.png", "deep"}}, {}, "GRP\\deep.png", false, 0, "<null>"},
        {"deep search is depth first in name order", {{"GRP/a/b/x.png", "ab"}, {"GRP/c/x.png", "c"}}, {},
         "GRP\\x.png", true, 0, "GRP\\a\\b\\x.png|ab"},
        {"deep asks every archive of the folder", {}, {{"GRP/pack1.dat", {{"y.png", "p1", false}}}}, "GRP\\y.png",
         true, 0, "GRP\\pack1\\y.png|p1"},
        {"without deep other archives are not asked", {}, {{"GRP/pack1.dat", {{"y.png", "p1", false}}}},
         "GRP\\y.png", false, 0, "<null>"},
        {"missing everywhere", {{"GRP/other.png", "o"}}, {{"GRP.dat", {{"other", "o", false}}}}, "GRP\\bg01", true,
         0, "<null>"},
    };
    for (const SearchCase& c : cases) {
        testsupport::TempDir game;
        testsupport::ScopedCurrentDir inGame(game.HostPath());
        // The base must be taken afresh for each row, since the previous row's folder is gone by
        // now.
        CFileCtrl::ResetForTesting();
        for (const DiskFile& file : c.files) game.WriteHostFile(file.path, file.bytes);
        for (const Archive& archive : c.archives) {
            testsupport::ArchiveWriter writer;
            for (const auto& entry : archive.entries) writer.Add(entry);
            game.WriteHostFile(archive.path, writer.Build());
        }
        // Neither a hit nor an ordinary miss may write to the log, so each row has a capture of
        // its own.
        testsupport::LogCapture log;
        EXPECT_EQ(Describe(CFileCtrl::OpenRead(c.request, c.deep, c.filter)), c.expected) << c.title;
        EXPECT_TRUE(log.lines.empty()) << c.title << ": " << (log.lines.empty() ? "" : log.lines[0]);
        // Drops the static state before this row's folder is destroyed at the end of the loop
        // body.
        CFileCtrl::ResetForTesting();
    }
}

TEST_F(FileCtrlTest, AbsoluteNamesAndTheRootAsBase)
{
    Make({{"GRP/bg01.png", "disk"}}, {});
    const std::string absolute = m_dir.LogicalOf("GRP\\bg01");
    EXPECT_EQ(Describe(CFileCtrl::OpenRead(absolute.c_str(), false, 0)), "GRP\\bg01.png|disk");

    // At the root the base folder is "", and base + "\" + name is still the right absolute name.
    testsupport::ScopedCurrentDir atRoot("/");
    // The open above has fixed the base at the test folder, so without this reset the change to
    // the root would have no effect.
    CFileCtrl::ResetForTesting();
    EXPECT_EQ(Base(), "");
    // Cuts the leading backslash. With the empty base, "" + "\" + this name gives the absolute
    // name again.
    const std::string fromRoot = absolute.substr(1);   // relative to the root
    // Describe would strip the leading backslash here, because base + "\" is just "\" at the root;
    // the handle is opened directly to compare the whole name.
    std::unique_ptr<kuv::IFile, bool (*)(kuv::IFile*)> file(CFileCtrl::OpenRead(fromRoot.c_str(), false, 0),
                                                            &CFileCtrl::Close);
    ASSERT_TRUE(file);
    EXPECT_EQ(std::string(file->GetFileName()), absolute + ".png");
}

TEST_F(FileCtrlTest, FolderWalkStaysInsideTheBaseFolder)
{
    // The game folder is "game"; an archive beside it is no game data of it.
    testsupport::ArchiveWriter writer;
    writer.Add("x", "outside");
    m_dir.WriteHostFile("game.dat", writer.Build());
    // The file is there only so that game/GRP1 exists; it becomes the current folder further down.
    m_dir.WriteHostFile("game/GRP1/keep.txt", "");
    {
        testsupport::ScopedCurrentDir inGame(m_dir.HostOf("game"));
        CFileCtrl::ResetForTesting();
        // One more step up from the base would reach game.dat, which does hold x. The null result
        // shows that the walk stops at the base, both for a bare name and from a sub-folder.
        EXPECT_EQ(Describe(CFileCtrl::OpenRead("x", false, 0)), "<null>");
        EXPECT_EQ(Describe(CFileCtrl::OpenRead("GRP1\\x", false, 0)), "<null>");
    }
    // A name outside the base folder walks up towards the root and finds it.
    testsupport::ScopedCurrentDir inOther(m_dir.HostOf("game/GRP1"));
    CFileCtrl::ResetForTesting();
    const std::string outside = m_dir.LogicalOf("game\\x");
    // The entry x of game.dat is reported as game\x, the very name asked for, and Describe leaves
    // it whole because it lies outside the base GRP1.
    EXPECT_EQ(Describe(CFileCtrl::OpenRead(outside.c_str(), false, 0)), outside + "|outside");
}

TEST_F(FileCtrlTest, DataSourcePrefixIsUsedOnlyAfterTheBaseFolder)
{
    testsupport::TempDir disc;
    disc.WriteHostFile("bg01.png", "disc");
    disc.WriteHostFile("bg02.png", "disc2");
    testsupport::ArchiveWriter writer;
    writer.Add("bg03.png", "packed");
    disc.WriteHostFile("GRP.dat", writer.Build());
    Make({{"bg01.png", "base"}}, {});

    EXPECT_EQ(Describe(CFileCtrl::OpenRead("bg02.png", false, 0)), "<null>");   // empty prefix
    // The prefix is tried without and with a trailing separator, and both must behave alike.
    // GRP\bg03.png also shows that the folder walk runs under the prefix, since it exists only
    // inside the disc's GRP.dat.
    for (const std::string& prefix : {disc.Logical(), disc.Logical() + "\\"}) {
        CFileCtrl::SetDataSourcePrefix(prefix.c_str());
        EXPECT_EQ(Describe(CFileCtrl::OpenRead("bg01.png", false, 0)), "bg01.png|base") << prefix;
        EXPECT_EQ(Describe(CFileCtrl::OpenRead("bg02", false, 0)), disc.LogicalOf("bg02.png") + "|disc2") << prefix;
        EXPECT_EQ(Describe(CFileCtrl::OpenRead("GRP\\bg03.png", false, 0)), disc.LogicalOf("GRP\\bg03.png") + "|packed")
            << prefix;
        EXPECT_EQ(Describe(CFileCtrl::OpenRead("bg09.png", false, 0)), "<null>") << prefix;
    }
    // The last prefix set already ended in a separator, and it is not doubled.
    EXPECT_STREQ(CFileCtrl::GetDataSourcePrefix().GetBuf(), (disc.Logical() + "\\").c_str());

    // A relative prefix counts from the base folder, once.
    Make({{"cd/bg04.png", "relative"}}, {});
    // The separator is added here too; without it cd and bg04.png would join to cdbg04.png.
    CFileCtrl::SetDataSourcePrefix("cd");
    EXPECT_EQ(Describe(CFileCtrl::OpenRead("bg04.png", false, 0)), "cd\\bg04.png|relative");
    EXPECT_EQ(Describe(CFileCtrl::OpenRead("bg05.png", false, 0)), "<null>");
}

TEST_F(FileCtrlTest, BadNamesAreLogged)
{
    testsupport::LogCapture log;
    EXPECT_EQ(CFileCtrl::OpenRead(nullptr, true, 0), nullptr);
    EXPECT_TRUE(log.Has("CFileCtrl::Open(){ pFName == NULL }\n"));
    EXPECT_EQ(CFileCtrl::OpenRead("", true, 0), nullptr);
    EXPECT_TRUE(log.Has("CFileCtrl::Open(){ iLen() <= 0 }\n"));
    // Closing null counts as success, so the result of a failed open can be passed on to Close.
    EXPECT_TRUE(CFileCtrl::Close(nullptr));
}

TEST_F(FileCtrlTest, PlainFileThatCannotBeOpenedIsLoggedAndNotReplacedByAnArchive)
{
    // Both names also exist in GRP.dat with the bytes arc, so a fall-through to the archive would
    // show up as a result instead of null.
    Make({{"GRP/bg01.png", ""}, {"GRP/bg02.png", "disk"}},
         {{"GRP.dat", {{"bg01.png", "arc", false}, {"bg02.png", "arc", false}}}});
    // Too long for a 32-bit window (sparse, so it costs no space).
    ASSERT_EQ(truncate(m_dir.HostOf("GRP/bg01.png").c_str(), 5LL << 30), 0);
    testsupport::LogCapture log;
    // The file is now 5 << 30 = 5368709120 bytes long, above the 32-bit limit of 4294967295. It is
    // found but cannot be opened, and that ends the search.
    EXPECT_EQ(Describe(CFileCtrl::OpenRead("GRP\\bg01.png", false, 0)), "<null>");
    EXPECT_TRUE(log.Has("bg01.png file open err.(ErrCode=")) << (log.lines.empty() ? "" : log.lines[0]);

    if (geteuid() == 0) return;   // permissions do not stop root
    // Without permissions the file is still there to be found, but opening it fails.
    ASSERT_EQ(chmod(m_dir.HostOf("GRP/bg02.png").c_str(), 0), 0);
    EXPECT_EQ(Describe(CFileCtrl::OpenRead("GRP\\bg02.png", false, 0)), "<null>");
    EXPECT_TRUE(log.Has("bg02.png file open err.(ErrCode="));
}

TEST_F(FileCtrlTest, MalformedArchiveOnTheWayIsLoggedAndSkipped)
{
    testsupport::ArchiveWriter writer;
    writer.Add("x", "data");
    std::string image = writer.PlainImage();
    // The count is patched in the plain image and the image enciphered afterwards; a patch made
    // after enciphering would decode to some other count. No table of 4294967295 entries fits in
    // this small file.
    testsupport::ArchiveWriter::PutU32(image, testsupport::ArchiveWriter::kCountField, 0xFFFFFFFFu);
    testsupport::ArchiveWriter::Encipher(image);
    m_dir.WriteHostFile("GRP/sub.dat", image);
    testsupport::ArchiveWriter outer;
    outer.Add("x", "outer");
    m_dir.WriteHostFile("GRP.dat", outer.Build());

    testsupport::LogCapture log;
    // GRP\sub.dat is the nearest archive and is asked first. Its bad table costs a log line, and
    // the walk then goes on to GRP.dat.
    EXPECT_EQ(Describe(CFileCtrl::OpenRead("GRP\\sub\\x", false, 0)), "GRP\\x|outer");
    EXPECT_TRUE(log.Has("OpenArchiveEntry(){ table"));
}

TEST_F(FileCtrlTest, DeepSearchDoesNotFollowFolderLinks)
{
    Make({{"GRP/a/x.png", "a"}, {"elsewhere/only.png", "linked"}}, {});
    // A loop back to the folder itself, and a link to a folder outside.
    ASSERT_EQ(symlink("..", m_dir.HostOf("GRP/a/loop").c_str()), 0);
    ASSERT_EQ(symlink(m_dir.HostOf("elsewhere").c_str(), m_dir.HostOf("GRP/link").c_str()), 0);
    std::vector<plat::FolderEntry> entries;
    ASSERT_TRUE(plat::ListFolder(m_dir.LogicalOf("GRP").c_str(), entries));
    // GRP holds a and link, listed in that order; loop lies inside a and does not appear here.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[1].isFolder);
    // A linked folder is reported both as a folder and as a link, so the search can tell it from a
    // real one and must test both flags.
    EXPECT_TRUE(entries[1].isLink);
    EXPECT_FALSE(entries[0].isLink);

    // A miss has to visit every sub-folder. Following a/loop would lead back to GRP again and
    // again.
    EXPECT_EQ(Describe(CFileCtrl::OpenRead("GRP\\missing.png", true, 0)), "<null>");
    // Under GRP this file can be reached only through the link, so finding it would mean the link
    // was followed.
    EXPECT_EQ(Describe(CFileCtrl::OpenRead("GRP\\only.png", true, 0)), "<null>");
    EXPECT_EQ(Describe(CFileCtrl::OpenRead("GRP\\x.png", true, 0)), "GRP\\a\\x.png|a");
}

TEST_F(FileCtrlTest, LongNamesAreAccepted)
{
    // Well past the 260 bytes of the old fixed work buffer.
    std::string hostPath;
    std::string logical;
    // Each folder name has 6 + 1 + 50 = 57 characters, 58 with its separator. Six of them make
    // 348, so the request is over 300 even before the temporary folder's path is added.
    for (int i = 0; i < 6; ++i) {
        const std::string folder = "folder" + std::to_string(i) + std::string(50, 'n');
        hostPath += folder + "/";
        logical += folder + "\\";
    }
    Make({{hostPath + "bg01.png", "long"}}, {});
    const std::string request = logical + "bg01";
    ASSERT_GT(m_dir.LogicalOf(request).size(), 300u);
    EXPECT_EQ(Describe(CFileCtrl::OpenRead(request.c_str(), false, 0)), request + ".png|long");
    EXPECT_EQ(Describe(CFileCtrl::OpenRead(m_dir.LogicalOf(request).c_str(), false, 0)), request + ".png|long");
}

TEST_F(FileCtrlTest, ReadWriteFlagOpensPlainFilesForUpdate)
{
    Make({{"save/slot1.sav", "old!"}}, {});
    {
        // The inner block closes the handle before the file is read back, so the check below sees
        // the finished write.
        std::unique_ptr<kuv::IFile, bool (*)(kuv::IFile*)> file(
            CFileCtrl::Open("save\\slot1.sav", CFileCtrl::kOpenReadWrite, false, 0), &CFileCtrl::Close);
        ASSERT_TRUE(file);
        // Three bytes go over the start of old! and the fourth stays, giving new!. Opening for
        // update therefore neither empties the file nor starts at its end.
        EXPECT_EQ(file->Write("new", 3), 3u);
    }
    EXPECT_EQ(m_dir.ReadHostFile("save/slot1.sav"), "new!");
    std::unique_ptr<kuv::IFile, bool (*)(kuv::IFile*)> file(CFileCtrl::OpenRead("save\\slot1.sav", false, 0),
                                                            &CFileCtrl::Close);
    ASSERT_TRUE(file);
    // OpenRead gives a handle that refuses writes, reported as 0 bytes written.
    EXPECT_EQ(file->Write("xyz", 3), 0u);
}

TEST_F(FileCtrlTest, CurrentDirTriesFoldersInOrderThenTheBareName)
{
    Make({{"GRP/both.png", "grp"},
          {"GRP2/both.png", "grp2"},
          {"GRP2/second.png", "grp2"},
          {"GRP/deeper/inner.png", "inner"},
          {"bare.png", "bare"},
          {"sub/notdeep.png", "x"}},
         {{"SND.dat", {{"voice.ogg", "packed", false}}}});
    kuv::CCurrentDir dirs;
    ASSERT_TRUE(dirs.AddFolder(""));          // skipped
    // A folder that does not exist is still accepted; opens just find nothing there and go on to
    // the next.
    ASSERT_TRUE(dirs.AddFolder("missing"));
    ASSERT_TRUE(dirs.AddFolder("GRP"));
    ASSERT_TRUE(dirs.AddFolder("GRP2\\"));
    // There is no SND folder on disk, only SND.dat. The folder walk from SND\voice.ogg reaches
    // that archive.
    ASSERT_TRUE(dirs.AddFolder("SND"));

    struct Case {
        const char* request;
        int filter;
        const char* expected;
    };
    // both lies in GRP and GRP2, and GRP wins because it was added first. bare is in none of the
    // folders and is found by its own name from the base folder.
    const std::vector<Case> cases = {
        {"both", 0, "GRP\\both.png|grp"},
        {"second", 0, "GRP2\\second.png|grp2"},
        {"inner.png", 0, "GRP\\deeper\\inner.png|inner"},   // folders are searched deep
        {"voice.ogg", 0, "SND\\voice.ogg|packed"},
        {"bare", kuv::CFileCtrl::kFilterImage, "bare.png|bare"},
        {"notdeep.png", 0, "<null>"},                       // the bare name is not searched deep
    };
    for (const Case& c : cases) {
        kuv::IFile* file = dirs.FileOpen(c.request, c.filter);
        std::string described;
        if (file == nullptr) {
            described = "<null>";
        } else {
            // Name and bytes are taken before FileClose, as the handle must not be used after it.
            // The name is shortened as in Describe, but the handle goes back through the object
            // that opened it.
            std::string name = file->GetFileName();
            const std::string base = Base() + "\\";
            if (name.compare(0, base.size(), base) == 0) name.erase(0, base.size());
            described = name + "|" + ReadAll(*file);
            dirs.FileClose(file);
        }
        EXPECT_EQ(described, c.expected) << c.request;
    }

    testsupport::LogCapture log;
    EXPECT_EQ(dirs.FileOpen(nullptr, 0), nullptr);
    // Comparing the whole list also proves that nothing else was logged.
    EXPECT_EQ(log.lines, std::vector<std::string>{"CCurrentDir::FileOpen(){ pFNname == NULL }\n"});
}

}  // namespace
