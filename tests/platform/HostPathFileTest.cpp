/*
 * Exercises the file functions of plat on real entries in a temporary folder: existence checks,
 * opening, making folders and removing files. The fixture writes two files under UTF-8 host names,
 * and the tests then ask for them by logical names, with backslashes and often in another case.
 * Effects are read back through the host side, so a call that reports success but touched the
 * wrong entry still shows. Later tests add FIFOs and symbolic links to see what is refused and
 * with which errno.
 */
#include "platform/HostPath.h"

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

class HostPathFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.WriteHostFile("Data/Save.dat", "old");
        dir.WriteHostFile(u8"ソフト/表示.txt", "kana");
    }

    // Returns a temporary string, so a c_str() taken straight from it lasts just to the end of the
    // full expression. Keep the string in a variable when the pointer is needed longer.
    std::string L(const char* relative) const { return dir.LogicalOf(relative); }

    testsupport::TempDir dir;
};

TEST_F(HostPathFileTest, ExistenceChecksTellFilesFromFolders)
{
    struct Case {
        const char* logical;
        bool file;
        bool folder;
    };
    // The last row descends through a regular file: "save.dat" exists but cannot have children, so
    // the name is neither a file nor a folder.
    const std::vector<Case> cases = {
        {"data\\save.DAT", true, false},
        {"DATA", false, true},
        {"ソフト\\表示.TXT", true, false},
        {"ソフト", false, true},
        {"data\\missing", false, false},
        {"data\\save.dat\\x", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::FileExists(L(c.logical).c_str()), c.file) << c.logical;
        EXPECT_EQ(plat::FolderExists(L(c.logical).c_str()), c.folder) << c.logical;
    }
    EXPECT_FALSE(plat::FileExists(nullptr));
    EXPECT_FALSE(plat::FolderExists("C:\\"));
}

TEST_F(HostPathFileTest, OpenFileCreatesOnlyWhereTheModeAllows)
{
    // If the name were not matched ignoring case, mode "a" would create a second file and
    // Data/Save.dat would still read "old".
    FILE* file = plat::OpenFile(L("DATA\\SAVE.DAT").c_str(), "a");
    ASSERT_NE(file, nullptr);
    std::fputs("+new", file);
    // Closing flushes the stdio buffer; read back before this, the host file could still lack the
    // new text.
    std::fclose(file);
    EXPECT_EQ(dir.ReadHostFile("Data/Save.dat"), "old+new") << "appends to the existing file";

    file = plat::OpenFile(L("data\\Fresh.txt").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("fresh", file);
    std::fclose(file);
    EXPECT_EQ(dir.ReadHostFile("Data/Fresh.txt"), "fresh");

    file = plat::OpenFile(L("ソフト\\表示.txt").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char buffer[8] = {};
    // "kana" has four bytes, so asking for eight ends early at the end of the file and returns 4.
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, file), 4u);
    std::fclose(file);

    // Library calls do not clear errno on success, so it is zeroed first; otherwise an old value
    // could satisfy the check.
    errno = 0;
    EXPECT_EQ(plat::OpenFile(L("data\\missing.txt").c_str(), "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(plat::OpenFile(L("data\\missing.txt").c_str(), "r+b"), nullptr);
    // A write mode may create the file but not the folder above it.
    EXPECT_EQ(plat::OpenFile(L("nofolder\\new.txt").c_str(), "wb"), nullptr);
    errno = 0;
    EXPECT_EQ(plat::OpenFile(L("data").c_str(), "rb"), nullptr);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(plat::OpenFile(L("data\\save.dat").c_str(), nullptr), nullptr);
}

// A name that is not a regular file is neither a file to the existence check nor opened in any
// mode, and the open does not wait on it. The FIFO is held open by the test for both ends, so a
// refusal is what is checked here, not a hang.
TEST_F(HostPathFileTest, OnlyRegularFilesExistAndOpen)
{
    ASSERT_EQ(mkfifo(dir.HostOf("pipe").c_str(), 0600), 0);
    const int holder = open(dir.HostOf("pipe").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(symlink("/dev/zero", dir.HostOf("zero").c_str()), 0);
    // A link to a folder has to report EISDIR like the folder itself, so the kind of entry is
    // judged after following the link.
    ASSERT_EQ(symlink(dir.HostOf("Data").c_str(), dir.HostOf("folderlink").c_str()), 0);

    struct Case {
        const char* relative;
        int error;
    };
    // ENXIO stands for an entry that is neither file nor folder, here a FIFO and a character
    // device; EISDIR stands for a folder.
    const Case cases[] = {{"pipe", ENXIO}, {"zero", ENXIO}, {"Data", EISDIR}, {"folderlink", EISDIR}};
    for (const Case& c : cases) {
        // Holds the name in a variable because its pointer is used again for each mode in the loop
        // below.
        const std::string logical = L(c.relative);
        EXPECT_FALSE(plat::FileExists(logical.c_str())) << c.relative;
        // Covers reading, updating, appending and truncating, with and without "+", because the
        // refusal must not depend on the access asked for.
        for (const char* mode : {"rb", "r+b", "ab", "wb", "a+", "w+"}) {
            errno = 0;
            FILE* file = plat::OpenFile(logical.c_str(), mode);
            EXPECT_EQ(file, nullptr) << c.relative << " " << mode;
            if (file != nullptr) std::fclose(file);
            EXPECT_EQ(errno, c.error) << c.relative << " " << mode;
        }
    }
    close(holder);
    EXPECT_TRUE(plat::FileExists(L("data\\save.dat").c_str()));
}

TEST_F(HostPathFileTest, AFifoWithoutAWriterIsRefusedWithoutWaiting)
{
    // Nobody holds this FIFO open, so an ordinary blocking open for reading would wait for a
    // writer and hang the test instead of failing it.
    ASSERT_EQ(mkfifo(dir.HostOf("Data/data080.sav").c_str(), 0600), 0);
    for (const char* mode : {"rb", "r+b"}) {
        errno = 0;
        EXPECT_EQ(plat::OpenFile(L("data\\data080.sav").c_str(), mode), nullptr) << mode;
        EXPECT_EQ(errno, ENXIO) << mode;
    }
}

TEST_F(HostPathFileTest, AWriteModeEmptiesOnlyARegularFile)
{
    FILE* file = plat::OpenFile(L("data\\save.dat").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    std::fclose(file);
    EXPECT_EQ(dir.ReadHostFile("Data/Save.dat"), "new");
}

TEST_F(HostPathFileTest, MakeFolderAndRemoveFile)
{
    EXPECT_TRUE(plat::MakeFolder(L("セーブ").c_str()));
    EXPECT_TRUE(plat::FolderExists(L("セーブ").c_str()));
    EXPECT_TRUE(plat::MakeFolder(L("セーブ").c_str())) << "already there";
    // "data" has to match the existing "Data"; a case-sensitive check would make a second folder
    // beside it.
    EXPECT_TRUE(plat::MakeFolder(L("data").c_str())) << "already there under another case";
    EXPECT_FALSE(plat::FolderExists(L("data\\..\\data2").c_str()));
    EXPECT_FALSE(plat::MakeFolder(L("data\\save.dat").c_str())) << "a file is in the way";
    // The parent "a" does not exist, and missing parents are not created on the way.
    EXPECT_FALSE(plat::MakeFolder(L("a\\b").c_str())) << "one level only";

    EXPECT_FALSE(plat::RemoveFile(L("data").c_str())) << "folders are not files";
    EXPECT_TRUE(plat::FolderExists(L("data").c_str()));
    // Removes Data/Save.dat through a differently cased name. The order matters: the two checks
    // after it rely on the file being gone.
    EXPECT_TRUE(plat::RemoveFile(L("DATA\\SAVE.DAT").c_str()));
    EXPECT_FALSE(plat::FileExists(L("data\\save.dat").c_str()));
    EXPECT_FALSE(plat::RemoveFile(L("data\\save.dat").c_str())) << "already gone";
}

}  // namespace
