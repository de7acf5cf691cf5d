#include "platform/HostPath.h"

#include <cerrno>
#include <string>
#include <vector>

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
    FILE* file = plat::OpenFile(L("DATA\\SAVE.DAT").c_str(), "a");
    ASSERT_NE(file, nullptr);
    std::fputs("+new", file);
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
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, file), 4u);
    std::fclose(file);

    errno = 0;
    EXPECT_EQ(plat::OpenFile(L("data\\missing.txt").c_str(), "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(plat::OpenFile(L("data\\missing.txt").c_str(), "r+b"), nullptr);
    EXPECT_EQ(plat::OpenFile(L("nofolder\\new.txt").c_str(), "wb"), nullptr);
    errno = 0;
    EXPECT_EQ(plat::OpenFile(L("data").c_str(), "rb"), nullptr);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(plat::OpenFile(L("data\\save.dat").c_str(), nullptr), nullptr);
}

TEST_F(HostPathFileTest, MakeFolderAndRemoveFile)
{
    EXPECT_TRUE(plat::MakeFolder(L("セーブ").c_str()));
    EXPECT_TRUE(plat::FolderExists(L("セーブ").c_str()));
    EXPECT_TRUE(plat::MakeFolder(L("セーブ").c_str())) << "already there";
    EXPECT_TRUE(plat::MakeFolder(L("data").c_str())) << "already there under another case";
    EXPECT_FALSE(plat::FolderExists(L("data\\..\\data2").c_str()));
    EXPECT_FALSE(plat::MakeFolder(L("data\\save.dat").c_str())) << "a file is in the way";
    EXPECT_FALSE(plat::MakeFolder(L("a\\b").c_str())) << "one level only";

    EXPECT_FALSE(plat::RemoveFile(L("data").c_str())) << "folders are not files";
    EXPECT_TRUE(plat::FolderExists(L("data").c_str()));
    EXPECT_TRUE(plat::RemoveFile(L("DATA\\SAVE.DAT").c_str()));
    EXPECT_FALSE(plat::FileExists(L("data\\save.dat").c_str()));
    EXPECT_FALSE(plat::RemoveFile(L("data\\save.dat").c_str())) << "already gone";
}

}  // namespace
