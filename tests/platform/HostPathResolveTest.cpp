/*
 * Tests the translation between logical names (CP932, backslashes, ASCII case ignored) and host
 * paths (UTF-8, slashes, exact case). ResolvePath is run against a real tree, because its answer
 * depends on which entries exist; ToLogicalPath gets plain strings and needs no files. The tables
 * pair an input with the expected path, or with null where the conversion must be refused.
 */
#include "platform/HostPath.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

// A small tree with names that differ only by case, Japanese names (whose CP932 forms hold the
// byte 0x5C) and full-width letters.
class HostPathResolveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three readme names need a case-sensitive file system; elsewhere they would collapse
        // into one file and the rows on the choice between them would lose their meaning.
        for (const char* file : {u8"Data/BG01.png", u8"Data/sub/x.txt", u8"ソ/表示.txt",
                                 u8"Case/readme.txt", u8"Case/ReadMe.txt", u8"Case/README.txt",
                                 u8"Kana/ア.txt", u8"Wide/ＡＢ.txt"}) {
            dir.WriteHostFile(file, "x");
        }
    }

    testsupport::TempDir dir;
};

TEST_F(HostPathResolveTest, ResolvesEachComponentExactlyOrIgnoringAsciiCase)
{
    struct Case {
        const char* logical;    // CP932, relative to the temporary folder
        bool forCreate;
        const char* expected;   // UTF-8 relative host path; null when refused
    };
    // In "Data\\.\\sub\\..\\BG01.png" the "." is dropped and ".." cancels "sub", leaving
    // "Data\\BG01.png". This happens before any lookup, so "Nowhere\\.." passes although no such
    // folder exists. With forCreate, an existing entry still wins: "data\\bg01.png" gives
    // Data/BG01.png, while the unknown "NEW.png" keeps the spelling given.
    const std::vector<Case> cases = {
        {"Data\\BG01.png", false, u8"Data/BG01.png"},
        {"data\\bg01.PNG", false, u8"Data/BG01.png"},
        {"DATA\\SUB\\X.TXT", false, u8"Data/sub/x.txt"},
        {"ソ\\表示.txt", false, u8"ソ/表示.txt"},
        {"ソ\\表示.TXT", false, u8"ソ/表示.txt"},
        // The exact name first; otherwise the first in byte order ("README" < "ReadMe" < "readme").
        {"Case\\readme.txt", false, u8"Case/readme.txt"},
        {"Case\\ReadMe.txt", false, u8"Case/ReadMe.txt"},
        {"case\\Readme.TXT", false, u8"Case/README.txt"},
        // Only ASCII letters fold: not trail bytes ("ア" 83 41 vs "ヂ" 83 61), not full-width.
        {"Kana\\ヂ.txt", false, nullptr},
        {"Wide\\ａｂ.txt", false, nullptr},
        // Separators: doubled, trailing, forward; "." and ".." applied as text.
        {"Data\\\\BG01.png", false, u8"Data/BG01.png"},
        {"Data\\", false, u8"Data"},
        {"Data/sub/x.txt", false, u8"Data/sub/x.txt"},
        {"Data\\.\\sub\\..\\BG01.png", false, u8"Data/BG01.png"},
        {"Nowhere\\..\\Data\\BG01.png", false, u8"Data/BG01.png"},
        // Missing entries; forCreate accepts only a missing last component.
        {"Data\\missing.png", false, nullptr},
        {"Data\\missing.png", true, u8"Data/missing.png"},
        {"data\\NEW.png", true, u8"Data/NEW.png"},
        {"data\\bg01.png", true, u8"Data/BG01.png"},
        {"ソ\\新規.txt", true, u8"ソ/新規.txt"},
        {"Nowhere\\x.png", true, nullptr},
        {"Data\\BG01.png\\x.png", true, nullptr},
    };
    for (const Case& c : cases) {
        // The preset text makes the failure message show whether a call that wrongly succeeded
        // wrote a path.
        std::string host = "untouched";
        const bool ok = plat::ResolvePath(dir.LogicalOf(c.logical).c_str(), host, c.forCreate);
        if (c.expected == nullptr) {
            EXPECT_FALSE(ok) << c.logical << " gave " << host;
        } else {
            ASSERT_TRUE(ok) << c.logical;
            EXPECT_EQ(host, dir.HostOf(c.expected)) << c.logical;
        }
    }
}

TEST_F(HostPathResolveTest, RelativeNamesStartAtTheCurrentFolder)
{
    std::string absolute;
    // Resolved from a full name before the current folder changes, as the reference for the
    // relative names below.
    ASSERT_TRUE(plat::ResolvePath(dir.LogicalOf("data\\bg01.png").c_str(), absolute));
    testsupport::ScopedCurrentDir inside(dir.HostOf(u8"ソ"));
    for (const char* relative : {"..\\data\\bg01.png", ".\\..\\DATA\\BG01.PNG"}) {
        std::string host;
        ASSERT_TRUE(plat::ResolvePath(relative, host)) << relative;
        EXPECT_EQ(host, absolute) << relative;
    }
    std::string here;
    ASSERT_TRUE(plat::ResolvePath("表示.txt", here));
    // Compares the last 14 bytes: 3 for "ソ", 1 for the slash, 6 for "表示" and 4 for ".txt". The
    // folder part was not in the name given, so it must come from the current folder.
    EXPECT_EQ(here.substr(here.size() - std::string(u8"ソ/表示.txt").size()), u8"ソ/表示.txt");
}

TEST_F(HostPathResolveTest, DotDotStopsAtTheRoot)
{
    std::string host;
    // Surplus ".." at the root are dropped, so the full name that follows is still resolved from
    // the root.
    ASSERT_TRUE(plat::ResolvePath(("\\..\\..\\.." + dir.LogicalOf("Data")).c_str(), host));
    EXPECT_EQ(host, dir.HostOf("Data"));
    ASSERT_TRUE(plat::ResolvePath("\\..", host));
    EXPECT_EQ(host, "/");
}

TEST_F(HostPathResolveTest, RefusesDrivesAndEmptyNames)
{
    testsupport::ScopedCurrentDir inside(dir.HostPath());
    // With this file in the current folder, "C:x" would be found if it were taken as a plain
    // relative name. The refusal therefore comes from the drive form and not from a missing entry.
    dir.WriteHostFile("C:x", "a file whose name looks like a drive");
    for (const char* logical : {"C:\\Data\\BG01.png", "c:x", "C:x", "Z:", ""}) {
        std::string host;
        EXPECT_FALSE(plat::ResolvePath(logical, host)) << logical;
        // Repeated with forCreate, which accepts a missing last component and could otherwise let
        // a drive name through as a new file.
        EXPECT_FALSE(plat::ResolvePath(logical, host, true)) << logical;
    }
    std::string host;
    EXPECT_FALSE(plat::ResolvePath(nullptr, host));
    EXPECT_FALSE(plat::ResolvePath("\x81", host)) << "a cut-off character has no UTF-8 form";
}

TEST(HostPathLogicalTest, ConvertsHostPathsThatRoundTrip)
{
    struct Case {
        // A std::string and not a pointer, because one row holds a NUL byte in the middle that a C
        // string would cut off.
        std::string host;
        const char* logical;   // null when not representable
    };
    // A path converts only if turning the result back would give the same host path. A backslash
    // inside a host name fails this, since it would return as a separator; "€" has no CP932 code
    // at all. A relative path stays relative.
    const std::vector<Case> cases = {
        {u8"/home/me/ソ/表示.txt", "\\home\\me\\ソ\\表示.txt"},
        {"relative/a.png", "relative\\a.png"},
        {"/", "\\"},
        {u8"/games/～－", "\\games\\～－"},
        {u8"/a/b¥c", nullptr},          // "¥" would come back as a separator
        {u8"/a/‾", nullptr},            // overline would come back as '~'
        {"/a/back\\slash", nullptr},
        {u8"/a/€", nullptr},
        {"/a/\xFF", nullptr},           // not UTF-8
        {std::string("/a\0b", 4), nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string logical = "untouched";
        const bool ok = plat::ToLogicalPath(c.host, logical);
        if (c.logical == nullptr) {
            EXPECT_FALSE(ok) << c.host;
        } else {
            ASSERT_TRUE(ok) << c.host;
            EXPECT_EQ(logical, c.logical) << c.host;
        }
    }
}

}  // namespace
