/*
 * Checks the file operations that are confined to one folder, using real files and links in
 * temporary folders. Names are first tested for how they split into components, then
 * CConfinedFolder examines, removes, moves and lists entries beside a sibling folder that must
 * stay untouched. The last tests cover which folders count as root or home, and how far a chain of
 * empty folders is removed. Results are checked on disk as well as by status, since a status alone
 * would not show damage elsewhere.
 */
#include "platform/ConfinedFolder.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using plat::RemoveStatus;

// Either slash separates components. A name is refused as a whole when it is empty, starts at a
// root or a drive, or has a component that is empty, "." or "..".
TEST(SplitRelativeNameTest, AcceptsOnlyNamesThatStayBelowTheFolder)
{
    struct Case {
        const char* name;
        bool accepted;
        size_t components;
    };
    // For example, "data\\sub\\b.dat" gives three components, while "data\\" is refused because
    // nothing follows its separator.
    const Case cases[] = {
        {"a.txt", true, 1},
        {"data\\sub\\b.dat", true, 3},
        {"data/b.dat", true, 2},
        {"ソ\\x", true, 2},   // the 0x5C trail byte of the first name is no separator
        {"", false, 0},
        {"\\etc\\passwd", false, 0},
        {"/etc/passwd", false, 0},
        {"C:\\game\\x", false, 0},
        {"c:x", false, 0},
        {"..", false, 0},
        {"data\\..\\..\\x", false, 0},
        {".\\x", false, 0},
        {"data\\\\x", false, 0},
        {"data\\", false, 0},
    };
    for (const Case& c : cases) {
        // The leftover entry shows that the output is replaced: "a.txt" must give one part, not
        // two, and a refused name must leave none.
        std::vector<std::string> parts{"stale"};
        EXPECT_EQ(plat::SplitRelativeName(c.name, parts), c.accepted) << c.name;
        EXPECT_EQ(parts.size(), c.components) << c.name;
    }
    // In code page 932 the first character is the bytes 83 5C, followed by the real separator 5C.
    // A split by single bytes would cut the character in half and find an empty component after
    // it.
    std::vector<std::string> parts;
    ASSERT_TRUE(plat::SplitRelativeName("ソ\\x", parts));
    EXPECT_EQ(parts[0], "ソ");
    EXPECT_FALSE(plat::SplitRelativeName(nullptr, parts));
}

// The folder "outside" lies next to "game", so a name or link that escapes has a real file to hit.
class ConfinedFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.WriteHostFile("game/data/a.dat", "a");
        dir.WriteHostFile("outside/keep.txt", "keep");
        // A failed assertion in SetUp keeps the test body from running on a folder that was not
        // opened.
        ASSERT_TRUE(folder.Open(dir.LogicalOf("game").c_str()));
    }

    testsupport::TempDir dir;
    plat::CConfinedFolder folder;
};

TEST_F(ConfinedFolderTest, RemovesFilesAndEmptyFoldersFoundIgnoringCase)
{
    // The names on disk are lower case, so the upper-case ones match by the search alone.
    EXPECT_EQ(folder.Examine("DATA\\A.DAT"), plat::EntryKind::kFile);
    // The folder still holds a.dat here; once that file is gone, the same call succeeds further
    // down.
    EXPECT_EQ(folder.RemoveEmptyFolder("data"), RemoveStatus::kNotEmpty);
    EXPECT_EQ(folder.RemoveFile("data"), RemoveStatus::kRefused);
    EXPECT_EQ(folder.RemoveFile("DATA\\A.DAT"), RemoveStatus::kRemoved);
    EXPECT_FALSE(fs::exists(dir.HostOf("game/data/a.dat")));
    // A missing file and a missing parent folder give the same status.
    EXPECT_EQ(folder.RemoveFile("data\\a.dat"), RemoveStatus::kMissing);
    EXPECT_EQ(folder.RemoveFile("nothing\\a.dat"), RemoveStatus::kMissing);
    EXPECT_EQ(folder.RemoveEmptyFolder("Data"), RemoveStatus::kRemoved);
    EXPECT_FALSE(fs::exists(dir.HostOf("game/data")));
}

TEST_F(ConfinedFolderTest, NeverFollowsALinkAndRefusesNamesLeavingTheFolder)
{
    fs::create_directory_symlink(dir.HostOf("outside"), dir.HostOf("game/linked"));
    fs::create_symlink(dir.HostOf("outside/keep.txt"), dir.HostOf("game/file-link"));

    // Through a linked folder: refused, the target's file stays.
    EXPECT_EQ(folder.Examine("linked\\keep.txt"), plat::EntryKind::kNone);
    // Examine gave kNone for this same name, so kNone does not mean that a removal would report
    // kMissing.
    EXPECT_EQ(folder.RemoveFile("linked\\keep.txt"), RemoveStatus::kRefused);
    EXPECT_EQ(folder.RemoveFile("..\\outside\\keep.txt"), RemoveStatus::kRefused);
    EXPECT_EQ(folder.RemoveEmptyFolder("linked"), RemoveStatus::kRefused);
    std::vector<std::string> names;
    EXPECT_FALSE(folder.ListFiles("linked", names));
    EXPECT_TRUE(fs::exists(dir.HostOf("outside/keep.txt")));

    // Links themselves go as links.
    EXPECT_EQ(folder.Examine("linked"), plat::EntryKind::kLink);
    // RemoveFile takes a link even when it points to a folder; RemoveEmptyFolder refused that same
    // link above.
    EXPECT_EQ(folder.RemoveFile("file-link"), RemoveStatus::kRemoved);
    EXPECT_EQ(folder.RemoveFile("linked"), RemoveStatus::kRemoved);
    // symlink_status looks at the link itself, where a plain exists() would follow it to its
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.HostOf("game/linked"))));
    EXPECT_EQ(dir.ReadHostFile("outside/keep.txt"), "keep");

    // A folder reached through a link as its last component is not opened either.
    fs::create_directory_symlink(dir.HostOf("outside"), dir.HostOf("game-link"));
    // Opening must fail here, or every later name would be resolved inside the link's target.
    plat::CConfinedFolder viaLink;
    EXPECT_FALSE(viaLink.Open(dir.LogicalOf("game-link").c_str()));
}

TEST_F(ConfinedFolderTest, MovesFilesAndLinksButNoFolderAndNothingThroughALink)
{
    dir.WriteHostFile("game/data/A.DAT.old", "earlier");
    dir.WriteHostFile("game/data/b.old", "b");
    dir.WriteHostFile("game/data/sub/x", "x");
    fs::create_directory_symlink(dir.HostOf("outside"), dir.HostOf("game/linked"));
    fs::create_symlink(dir.HostOf("outside/keep.txt"), dir.HostOf("game/data/link.old"));

    // Over an existing file found ignoring case, and to a name that does not exist yet.
    EXPECT_EQ(folder.MoveFile("data\\a.dat.old", "DATA\\A.DAT"), RemoveStatus::kRemoved);
    // The target keeps the spelling it has on disk: asked for as "A.DAT", the move replaces the
    // contents of a.dat, "a" becoming "earlier", and creates no second file differing only in
    // case. kRemoved is the success status of a move as well.
    EXPECT_EQ(dir.ReadHostFile("game/data/a.dat"), "earlier");
    EXPECT_FALSE(fs::exists(dir.HostOf("game/data/A.DAT.old")));
    EXPECT_FALSE(fs::exists(dir.HostOf("game/data/A.DAT")));
    EXPECT_EQ(folder.MoveFile("data\\b.old", "data\\b"), RemoveStatus::kRemoved);
    EXPECT_EQ(dir.ReadHostFile("game/data/b"), "b");
    // A link goes as the link.
    EXPECT_EQ(folder.MoveFile("data\\link.old", "data\\link"), RemoveStatus::kRemoved);
    EXPECT_TRUE(fs::is_symlink(dir.HostOf("game/data/link")));

    // A missing target folder gives kMissing, while one reached through a link gives kRefused.
    // Several rows share the source data\\b, so a move that wrongly succeeded would upset the rows
    // after it too.
    const struct {
        const char* from;
        const char* to;
        RemoveStatus status;
    } refused[] = {
        {"data\\sub", "data\\moved", RemoveStatus::kRefused},       // a folder is no file
        {"data\\b", "data\\sub", RemoveStatus::kRefused},           // nor is one replaced
        {"data\\b", "linked\\b", RemoveStatus::kRefused},           // nothing goes through a link
        {"linked\\keep.txt", "kept", RemoveStatus::kRefused},
        {"data\\b", "..\\outside\\b", RemoveStatus::kRefused},
        {"data\\none", "data\\c", RemoveStatus::kMissing},
        {"data\\b", "nothing\\b", RemoveStatus::kMissing},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(folder.MoveFile(c.from, c.to), c.status) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(dir.ReadHostFile("game/data/b"), "b");
    EXPECT_EQ(dir.ReadHostFile("game/data/sub/x"), "x");
    EXPECT_EQ(dir.ReadHostFile("outside/keep.txt"), "keep");
    // Both the linked target and the ".." target would have put the file here.
    EXPECT_FALSE(fs::exists(dir.HostOf("outside/b")));
}

TEST_F(ConfinedFolderTest, ListsFilesAndFoldersWithoutDotNames)
{
    dir.WriteHostFile("game/save/data000.sav", "s");
    dir.WriteHostFile("game/save/.hidden", "h");
    dir.WriteHostFile("game/save/old/x", "x");
    fs::create_symlink(dir.HostOf("outside/keep.txt"), dir.HostOf("game/save/link.sav"));
    std::vector<std::string> files;
    std::vector<std::string> folders;
    ASSERT_TRUE(folder.ListFiles("Save", files));
    ASSERT_TRUE(folder.ListFolders("save", folders));
    // The comparison fixes the order as well, and the link counts as a file.
    EXPECT_EQ(files, (std::vector<std::string>{"data000.sav", "link.sav"}));
    EXPECT_EQ(folders, (std::vector<std::string>{"old"}));
    // For listing, the empty name means the opened folder itself, though SplitRelativeName refuses
    // it. The vector still held "old", so this also shows that earlier contents are dropped.
    ASSERT_TRUE(folder.ListFolders("", folders));
    EXPECT_EQ(folders, (std::vector<std::string>{"data", "save"}));
}

// Folders are compared by what they are, not by how their path is written. HOME is set to the
// temporary "Home" so that the answers do not depend on the account running the test.
TEST(FolderIdentityTest, RootAndHomeAreKnownThroughLinksAndCase)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("Home/x", "x");
    fs::create_directory_symlink(dir.HostOf("Home"), dir.HostOf("home-link"));
    testsupport::ScopedEnv home("HOME", dir.HostOf("Home").c_str());

    EXPECT_TRUE(plat::IsRootOrHomeFolder("\\"));
    EXPECT_TRUE(plat::IsRootOrHomeFolder(dir.LogicalOf("HOME").c_str()));
    EXPECT_TRUE(plat::IsRootOrHomeFolder(dir.LogicalOf("home-link").c_str()));
    // The parent of home is neither root nor home, but it does count as above home.
    EXPECT_FALSE(plat::IsRootOrHomeFolder(dir.Logical().c_str()));
    EXPECT_TRUE(plat::IsHomeOrAboveHome(dir.Logical().c_str()));
    EXPECT_TRUE(plat::IsHomeOrAboveHome("\\"));
    // Something inside home is not above it.
    EXPECT_FALSE(plat::IsHomeOrAboveHome(dir.LogicalOf("Home\\x").c_str()));
}

// Removal starts at the innermost folder and works upwards; the outer folder is itself removed
// when empty. The return value is the number of folders removed.
TEST(RemoveEmptyFolderChainTest, RemovesOnlyTheEmptyChainUpToTheOuterFolder)
{
    struct Case {
        const char* outer;    // relative to the temporary folder; "" names it, "~" the home
        int removed;
        const char* firstLeft;   // the innermost folder of the chain that stays ("" none)
    };
    const Case cases[] = {
        {"home\\games", 3, ""},                    // games, games\title, games\title\sub
        {"home\\games\\title", 2, "home/games"},
        {"home\\games\\title\\sub", 1, "home/games/title"},
        {"home", 0, "home/games/title/sub"},       // the home folder: nothing at all
        {"", 0, "home/games/title/sub"},           // above home
        {"other", 0, "home/games/title/sub"},      // not above the inner folder
        {"home\\gam", 0, "home/games/title/sub"},  // a name prefix is no parent
    };
    for (const Case& c : cases) {
        // Each case changes the tree, so each gets a new one.
        testsupport::TempDir dir;
        fs::create_directories(dir.HostOf("home/games/title/sub"));
        // The folder really exists, so the prefix case is refused for its place in the tree and
        // not for being missing.
        fs::create_directories(dir.HostOf("home/gam"));
        fs::create_directories(dir.HostOf("other"));
        testsupport::ScopedEnv home("HOME", dir.HostOf("home").c_str());
        // An empty entry stands for the temporary folder, which lies above home.
        const std::string outer = c.outer[0] == '\0' ? dir.Logical() : dir.LogicalOf(c.outer);
        EXPECT_EQ(plat::RemoveEmptyFolderChain(dir.LogicalOf("home\\games\\title\\sub").c_str(),
                                               outer.c_str()),
                  c.removed)
            << c.outer;
        // If this folder is still there, so are its parents.
        if (c.firstLeft[0] != '\0') {
            EXPECT_TRUE(fs::is_directory(dir.HostOf(c.firstLeft))) << c.outer;
        }
        // Home stays in every case, even when it is given as the outer folder.
        EXPECT_TRUE(fs::is_directory(dir.HostOf("home"))) << c.outer;
    }

    // A folder holding anything stops the chain there.
    testsupport::TempDir dir;
    dir.WriteHostFile("games/keep.txt", "k");
    fs::create_directories(dir.HostOf("games/title"));
    // "title" is empty and goes, giving 1; "games" is the outer folder but still holds keep.txt,
    // so it stays.
    EXPECT_EQ(plat::RemoveEmptyFolderChain(dir.LogicalOf("games\\title").c_str(),
                                           dir.LogicalOf("games").c_str()),
              1);
    EXPECT_EQ(dir.ReadHostFile("games/keep.txt"), "k");
}

}  // namespace
