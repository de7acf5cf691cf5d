/*
 * Checks the path helpers against tables of CP932 paths written with backslashes, where a
 * character's second byte can equal the backslash code. The helpers that fill a caller's buffer
 * share one table, run first with ample room and then with exactly enough and one byte too few.
 * What the tests hold them to is a whole result or a return of false with the buffer untouched.
 * Helpers that edit text in place, and those that only answer a question, have tables of their
 * own. The closing tests depend on the host: they compare with the real current folder, the
 * running program's folder and files written to a temporary folder.
 */
#include "foundation/PathUtil.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/PathSplit.h"
#include "foundation/String.h"
#include "tests/support/TempDir.h"

namespace {

// CP932 characters whose second byte is 0x5C, the code of '\'.
const char* const kTrail5C[] = {"ソ", "表", "能", "十", "予"};

// In every row the four parts joined in order give back the path, so SplitPath neither drops nor
// adds a character. The directory keeps its closing separator and the extension keeps its dot.
// Only the last dot of the name counts: "a.b.c" splits into "a.b" and ".c", while ".hidden" is all
// extension with an empty name.
TEST(PathSplitTest, SplitsIntoDriveDirectoryNameAndExtension)
{
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
    };
    const std::vector<Case> cases = {
        {"C:\\game\\GRP\\bg01.png", "C:", "\\game\\GRP\\", "bg01", ".png"},
        {"bg01", "", "", "bg01", ""},
        {"a.b.c", "", "", "a.b", ".c"},
        {".hidden", "", "", "", ".hidden"},
        {"C:x.txt", "C:", "", "x", ".txt"},
        {"c:\\", "c:", "\\", "", ""},
        {"1:\\x", "", "1:\\", "x", ""},               // a drive is a letter and a colon
        {"data/sub\\x.y", "", "data/sub\\", "x", ".y"},  // both separators
        {"\\game.v2\\bg", "", "\\game.v2\\", "bg", ""},  // a folder's dot is no extension
        {"C:\\game\\ソ", "C:", "\\game\\", "ソ", ""},    // 0x5C trail byte is no separator
        {"ソフト\\表.txt", "", "ソフト\\", "表", ".txt"},
        {"能\\十.予", "", "能\\", "十", ".予"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // Adds the path to a failure message; the comparisons below show only the part that
        // differs, not the row it came from.
        SCOPED_TRACE(c.path);
        const org::PathParts parts = org::SplitPath(c.path);
        EXPECT_EQ(parts.drive, c.drive);
        EXPECT_EQ(parts.dir, c.dir);
        EXPECT_EQ(parts.fname, c.fname);
        EXPECT_EQ(parts.ext, c.ext);
    }
    // A null path must give the same four empty parts as an empty one.
    const org::PathParts none = org::SplitPath(nullptr);
    EXPECT_TRUE(none.drive.empty() && none.dir.empty() && none.fname.empty() && none.ext.empty());
}

// --- functions of the form (dst, size, path) ----------------------------------------------

using PathFunction = bool (*)(char*, int, const char*);

// One row of the table that two tests walk: the first compares results, the second takes the
// needed buffer size from the length of the expected text.
struct PathCase {
    const char* function;
    PathFunction call;
    const char* path;
    const char* expected;  // nullptr: the function must fail
};

// Expands to two initialisers, the function's name as text and its address, so the name shown in a
// failure always belongs to the function called.
#define PATH_FN(f) #f, f

// Built on the first call and then shared. The rows fix when a missing part is an error:
// GetDirectory succeeds with an empty result for a bare file name but fails on an empty path,
// while the other functions fail when their part is absent. GetParentDirectory needs two
// separators: "C:\a\b" gives "C:", "C:\game" fails. GetLastDirName cuts the folder's own
// extension, so "GRP.v2" gives "GRP".
const std::vector<PathCase>& PathCases()
{
    static const std::vector<PathCase> cases = {
        {PATH_FN(GetDirectory), "C:\\game\\GRP\\bg01.png", "C:\\game\\GRP"},
        {PATH_FN(GetDirectory), "C:\\x.txt", "C:"},
        {PATH_FN(GetDirectory), "game\\x.txt", "game"},
        {PATH_FN(GetDirectory), "bg01.png", ""},
        {PATH_FN(GetDirectory), "ソフト\\表\\a.txt", "ソフト\\表"},
        {PATH_FN(GetDirectory), "C:\\game\\ソ", "C:\\game"},
        {PATH_FN(GetDirectory), "C:\\ソ\\", "C:\\ソ"},
        {PATH_FN(GetDirectory), "", nullptr},

        {PATH_FN(GetParentDirectory), "C:\\game\\GRP\\bg01.png", "C:\\game"},
        {PATH_FN(GetParentDirectory), "C:\\game\\GRP\\", "C:\\game"},
        {PATH_FN(GetParentDirectory), "C:\\a\\b", "C:"},
        {PATH_FN(GetParentDirectory), "game\\GRP\\x", "game"},
        {PATH_FN(GetParentDirectory), "C:\\ソフト\\表\\x.txt", "C:\\ソフト"},
        {PATH_FN(GetParentDirectory), "C:\\a\\ソ\\x", "C:\\a"},
        {PATH_FN(GetParentDirectory), "\\能力\\十\\予\\x", "\\能力\\十"},
        {PATH_FN(GetParentDirectory), "C:\\game", nullptr},
        {PATH_FN(GetParentDirectory), "C:\\x.txt", nullptr},
        {PATH_FN(GetParentDirectory), "x.txt", nullptr},
        {PATH_FN(GetParentDirectory), "ソ\\x.txt", nullptr},
        {PATH_FN(GetParentDirectory), "", nullptr},

        {PATH_FN(GetLastDirName), "C:\\game\\GRP\\bg01.png", "GRP"},
        {PATH_FN(GetLastDirName), "C:\\game\\GRP\\", "GRP"},
        {PATH_FN(GetLastDirName), "C:\\game\\GRP.v2\\bg01", "GRP"},
        {PATH_FN(GetLastDirName), "C:\\ゲーム\\ソ\\a.txt", "ソ"},
        {PATH_FN(GetLastDirName), "十\\a.txt", "十"},
        {PATH_FN(GetLastDirName), "C:\\bg01.png", nullptr},
        {PATH_FN(GetLastDirName), "bg01.png", nullptr},

        {PATH_FN(GetPathTitle), "C:\\x\\bg01.png", "bg01"},
        {PATH_FN(GetPathTitle), "a.b.c", "a.b"},
        {PATH_FN(GetPathTitle), "C:\\x\\予.txt", "予"},
        {PATH_FN(GetPathTitle), ".png", nullptr},
        {PATH_FN(GetPathTitle), "C:\\x\\", nullptr},

        {PATH_FN(GetFileName), "C:\\x\\bg01.png", "bg01.png"},
        {PATH_FN(GetFileName), "C:\\x\\.hidden", ".hidden"},
        {PATH_FN(GetFileName), "C:\\x\\能", "能"},
        {PATH_FN(GetFileName), "C:\\x\\", nullptr},
        {PATH_FN(GetFileName), "C:", nullptr},
    };
    return cases;
}

#undef PATH_FN

// Runs one call on a buffer of `size` bytes inside a larger block of filler, and checks that
// nothing outside those bytes is written and that a failed call leaves them alone.
bool CallGuarded(const PathCase& c, int size, std::string& result)
{
    // Filler on each side of the buffer. A write that lands more than 16 bytes outside the buffer
    // would miss these checks.
    const size_t guard = 16;
    // The size is cast to an unsigned type, so callers must pass zero or more; negative sizes are
    // tried in SplittingFunctionsRefuseBadArguments on a plain array instead.
    std::vector<char> block(guard + static_cast<size_t>(size) + guard, '#');
    const std::vector<char> before = block;
    char* dst = block.data() + guard;
    const bool ok = c.call(dst, size, c.path);
    // One index walks both guards, the front one forwards and the back one from the end of the
    // block.
    for (size_t i = 0; i < guard; ++i) {
        EXPECT_EQ(block[i], '#');
        EXPECT_EQ(block[block.size() - 1 - i], '#');
    }
    // The result is read only after success, because a failed call leaves filler with no
    // terminator in the buffer. On failure the caller's string keeps its earlier value.
    if (ok) {
        result.assign(dst);
    } else {
        EXPECT_EQ(block, before) << "a failed call changed the buffer";
    }
    return ok;
}

TEST(PathUtilTest, SplittingFunctionsGiveTheirPart)
{
    for (const PathCase& c : PathCases()) {
        SCOPED_TRACE(std::string(c.function) + "(" + c.path + ")");
        std::string result;
        // 260 bytes hold every expected text in the table, so a failure here comes from the path
        // and not from lack of room.
        const bool ok = CallGuarded(c, 260, result);
        if (c.expected == nullptr) {
            EXPECT_FALSE(ok);
        } else {
            EXPECT_TRUE(ok);
            EXPECT_EQ(result, c.expected);
        }
    }
}

TEST(PathUtilTest, SplittingFunctionsNeedRoomForTheTerminator)
{
    for (const PathCase& c : PathCases()) {
        if (c.expected == nullptr) continue;
        SCOPED_TRACE(std::string(c.function) + "(" + c.path + ")");
        // Length in bytes, so a two-byte character counts twice. For an empty expected text this
        // is 0: size 0 must fail, and size 1 must succeed with the terminator alone.
        const int length = static_cast<int>(std::strlen(c.expected));
        std::string result;
        EXPECT_FALSE(CallGuarded(c, length, result)) << "a result of exactly size characters";
        EXPECT_TRUE(CallGuarded(c, length + 1, result));
        EXPECT_EQ(result, c.expected);
    }
}

TEST(PathUtilTest, SplittingFunctionsRefuseBadArguments)
{
    // The path used below has two folder levels, a title and an extension, so each function could
    // succeed on it and a refusal can only come from the bad argument. ChangeExtension fits the
    // same signature although its dst is input as well as output.
    const PathFunction functions[] = {GetDirectory, GetParentDirectory, GetLastDirName,
                                      GetPathTitle, GetFileName, ChangeExtension};
    for (PathFunction f : functions) {
        char dst[32] = "keep";
        EXPECT_FALSE(f(dst, sizeof dst, nullptr));
        EXPECT_FALSE(f(nullptr, 32, "C:\\a\\b\\c.txt"));
        EXPECT_FALSE(f(dst, 0, "C:\\a\\b\\c.txt"));
        EXPECT_FALSE(f(dst, -1, "C:\\a\\b\\c.txt"));
        EXPECT_STREQ(dst, "keep");
    }
}

// --- trailing backslash ----------------------------------------------------------------------

TEST(PathUtilTest, AddBackslashLooksAtTheLastCharacter)
{
    struct Case {
        std::string text;
        bool ok;
        std::string expected;
    };
    // Adding is idempotent: text that already ends in a backslash succeeds unchanged. Empty text
    // is refused, so it never turns into "\", the root.
    std::vector<Case> cases = {
        {"C:\\game", true, "C:\\game\\"},
        {"C:\\game\\", true, "C:\\game\\"},
        {"\\", true, "\\"},
        {"ソ\\", true, "ソ\\"},
        {"", false, ""},
    };
    // A name ending in a character whose second byte is 0x5C still needs its backslash.
    for (const char* c : kTrail5C) {
        cases.push_back({std::string("C:\\") + c, true, std::string("C:\\") + c + "\\"});
    }

    // Each row goes through the three overloads, for a sized buffer, a std::string and a CString,
    // each on its own copy, because the call edits its argument in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char buffer[64];
        std::strcpy(buffer, c.text.c_str());
        std::string text = c.text;
        org::CString string(c.text.c_str());
        EXPECT_EQ(AddBackslash(buffer, sizeof buffer), c.ok);
        EXPECT_EQ(AddBackslash(text), c.ok);
        EXPECT_EQ(AddBackslash(string), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::string(buffer), c.expected);
            EXPECT_EQ(text, c.expected);
            EXPECT_EQ(std::string(string.GetBuf()), c.expected);
        }
    }
}

TEST(PathUtilTest, AddBackslashKeepsToTheBuffer)
{
    char buffer[8] = "abcdef";  // 6 characters: "abcdef\" needs all 8 bytes
    // Seven bytes hold "abcdef" and its terminator but not the added backslash.
    EXPECT_FALSE(AddBackslash(buffer, 7));
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_TRUE(AddBackslash(buffer, 8));
    EXPECT_STREQ(buffer, "abcdef\\");

    EXPECT_FALSE(AddBackslash(nullptr, 8));
    // The text already ends in a backslash here and needs no more room, yet a size of 0 is still
    // refused.
    EXPECT_FALSE(AddBackslash(buffer, 0));
    org::CString null;
    EXPECT_FALSE(AddBackslash(null));
    EXPECT_TRUE(null.IsNull());
}

// The return value tells whether the arguments were usable, not whether something was removed:
// text without a trailing backslash, and even empty text, returns true unchanged. AddBackslash
// differs, as it fails on empty text.
TEST(PathUtilTest, RemoveBackslashRemovesOneTrailingBackslash)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"C:\\", "C:"},
        {"C:\\game\\\\", "C:\\game\\"},
        {"C:\\game", "C:\\game"},
        {"\\", ""},
        {"", ""},
        {"ソ\\", "ソ"},
    };
    // Characters ending in 0x5C are not backslashes: nothing to remove.
    for (const char* c : kTrail5C) {
        // The real backslash earlier in the text must not matter; a check of the last byte alone
        // would cut the final character in half.
        const std::string text = std::string("x\\") + c;
        cases.push_back({text, text});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char buffer[32];
        std::strcpy(buffer, c.text.c_str());
        EXPECT_TRUE(RemoveBackslash(buffer, sizeof buffer));
        EXPECT_EQ(std::string(buffer), c.expected);
    }
    char buffer[] = "a\\";
    EXPECT_FALSE(RemoveBackslash(nullptr, 4));
    EXPECT_FALSE(RemoveBackslash(buffer, 0));
    EXPECT_STREQ(buffer, "a\\");
}

// --- other path functions --------------------------------------------------------------------

TEST(PathUtilTest, ChangeExtensionTakesTheSourcesExtension)
{
    struct Case {
        const char* dst;
        const char* source;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"C:\\x\\bg01", "y.png", "C:\\x\\bg01.png"},
        {"C:\\x\\bg01.bmp", "C:\\y\\z.png", "C:\\x\\bg01.png"},
        {"C:\\x\\bg01.bmp", "noext", "C:\\x\\bg01"},
        {"a.b.c", ".d", "a.b.d"},
        {"C:\\ソ\\bg.bmp", "z.png", "C:\\ソ\\bg.png"},
        {"C:\\x\\ソ", "a.表", "C:\\x\\ソ.表"},
        {"", "a.txt", ".txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dst) + " + " + c.source);
        char buffer[64];
        std::strcpy(buffer, c.dst);
        EXPECT_TRUE(ChangeExtension(buffer, sizeof buffer, c.source));
        EXPECT_STREQ(buffer, c.expected);

        // Exactly size characters do not fit, and then dst stays as it was.
        std::strcpy(buffer, c.dst);
        // The size given can be smaller than the text already in dst: for "C:\x\bg01.bmp" with
        // "noext" it is 9 while dst holds 13 characters. The call must still fail without cutting
        // dst short.
        EXPECT_FALSE(ChangeExtension(buffer, static_cast<int>(std::strlen(c.expected)), c.source));
        EXPECT_STREQ(buffer, c.dst);
    }
}

// Lengths are in bytes: the extension ".表" counts 3, one for the dot and two for the character. A
// lone final dot counts 1, and a dot in a folder name counts nothing.
TEST(PathUtilTest, GetExtLengthCountsTheDot)
{
    EXPECT_EQ(GetExtLength("bg01.png"), 4);
    EXPECT_EQ(GetExtLength("bg01"), 0);
    EXPECT_EQ(GetExtLength("a.b.c"), 2);
    EXPECT_EQ(GetExtLength("x."), 1);
    EXPECT_EQ(GetExtLength("\\dir.v2\\x"), 0);
    EXPECT_EQ(GetExtLength("C:\\x\\ソ.表"), 3);
    EXPECT_EQ(GetExtLength(nullptr), 0);
}

TEST(PathUtilTest, HasDriveWantsALetterAndAColon)
{
    EXPECT_TRUE(HasDrive("C:\\x"));
    EXPECT_TRUE(HasDrive("z:x"));
    EXPECT_FALSE(HasDrive("\\x"));
    EXPECT_FALSE(HasDrive("1:\\x"));
    // The second character is already the terminator, so the check may not read beyond it.
    EXPECT_FALSE(HasDrive("C"));
    EXPECT_FALSE(HasDrive(""));
    EXPECT_FALSE(HasDrive(nullptr));
}

// The name is judged by its text alone. A component that is exactly ".." is refused wherever it
// stands, even in "a/..", which would only lead back to the folder itself; dots inside a longer
// component, as in "x.." or "...", are accepted. Empty names, a leading separator of either kind
// and a drive are refused too. "1:x" passes because a digit makes no drive, as in HasDrive.
TEST(PathUtilTest, StaysInsideFolderRefusesEveryWayOut)
{
    struct Case {
        const char* name;
        bool inside;
    } cases[] = {
        {"op.mpg", true},         {"movie\\op.mpg", true},  {"movie/op.mpg", true},  {"a..b", true},
        {"...", true},            {"..x\\y", true},         {"x..", true},           {"1:x", true},
        {"", false},              {"..", false},             {"..\\x", false},        {"../x", false},
        {"a\\..\\..\\x", false}, {"a/..", false},          {"a\\\\..\\x", false}, {"\\etc\\passwd", false},
        {"/etc/passwd", false},   {"C:\\x", false},          {"z:x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(StaysInsideFolder(c.name), c.inside) << c.name;
    EXPECT_FALSE(StaysInsideFolder(nullptr));
}

TEST(PathUtilTest, SetFileTitleAndExtensionOfAString)
{
    std::string text = "old";
    EXPECT_TRUE(SetFileTitleOf(text, "C:\\x\\bg01.png"));
    EXPECT_EQ(text, "bg01");
    EXPECT_TRUE(SetExtensionOf(text, "C:\\x\\bg01.png"));
    EXPECT_EQ(text, ".png");
    EXPECT_TRUE(SetFileTitleOf(text, "C:\\x\\ソ"));
    EXPECT_EQ(text, "ソ");

    // A path that lacks the wanted part clears the string as well as returning false, so an old
    // value cannot be taken for the new one.
    EXPECT_FALSE(SetFileTitleOf(text, "C:\\x\\.png"));
    EXPECT_EQ(text, "");
    text = "old";
    EXPECT_FALSE(SetExtensionOf(text, "C:\\x.y\\bg01"));
    EXPECT_EQ(text, "");

    // A null path is handled differently: the string is left as it was. The single check at the
    // end covers both calls.
    text = "old";
    EXPECT_FALSE(SetFileTitleOf(text, nullptr));
    EXPECT_FALSE(SetExtensionOf(text, nullptr));
    EXPECT_EQ(text, "old");
}

// --- long input --------------------------------------------------------------------------------

TEST(PathUtilTest, LongPathsGiveWholeResultsOrFail)
{
    // Each piece alone is longer than 260 bytes, so every result taken from this path overflows
    // the small buffer used further down. The whole path is 7706 characters and fits the big one.
    const std::string a(3000, 'a');
    const std::string b(2000, 'b');
    const std::string c(1500, 'c');
    const std::string e(1200, 'e');
    const std::string path = "C:\\" + a + "\\" + b + "\\" + c + "." + e;

    std::vector<char> big(16384, '\0');
    EXPECT_TRUE(GetDirectory(big.data(), static_cast<int>(big.size()), path.c_str()));
    EXPECT_EQ(std::string(big.data()), "C:\\" + a + "\\" + b);
    EXPECT_TRUE(GetParentDirectory(big.data(), static_cast<int>(big.size()), path.c_str()));
    EXPECT_EQ(std::string(big.data()), "C:\\" + a);
    EXPECT_TRUE(GetLastDirName(big.data(), static_cast<int>(big.size()), path.c_str()));
    EXPECT_EQ(std::string(big.data()), b);
    EXPECT_TRUE(GetPathTitle(big.data(), static_cast<int>(big.size()), path.c_str()));
    EXPECT_EQ(std::string(big.data()), c);
    EXPECT_TRUE(GetFileName(big.data(), static_cast<int>(big.size()), path.c_str()));
    EXPECT_EQ(std::string(big.data()), c + "." + e);
    // 1200 characters and the dot.
    EXPECT_EQ(GetExtLength(path.c_str()), 1201);

    // ChangeExtension and AddBackslash work on the text in dst, so the path is copied in afresh
    // before each.
    std::strcpy(big.data(), path.c_str());
    EXPECT_TRUE(ChangeExtension(big.data(), static_cast<int>(big.size()), "x.png"));
    EXPECT_EQ(std::string(big.data()), "C:\\" + a + "\\" + b + "\\" + c + ".png");
    std::strcpy(big.data(), path.c_str());
    EXPECT_TRUE(AddBackslash(big.data(), static_cast<int>(big.size())));
    EXPECT_EQ(std::string(big.data()), path + "\\");

    // Into a classic 260-byte buffer every one of them fails and writes nothing.
    char small[260];
    std::memset(small, '#', sizeof small);
    // ChangeExtension cannot join this list: it reads dst as text, and the filler has no
    // terminator.
    const PathFunction functions[] = {GetDirectory, GetParentDirectory, GetLastDirName,
                                      GetPathTitle, GetFileName};
    for (PathFunction f : functions) {
        EXPECT_FALSE(f(small, sizeof small, path.c_str()));
        for (char byte : small) ASSERT_EQ(byte, '#');
    }
    std::string longText(5000, 'x');
    // An overlong folder and name must simply count as not found. The temporary string lives until
    // the end of the statement, so its pointer stays valid during the call.
    EXPECT_FALSE(ExistFile((std::string("\\") + longText + "\\" + longText).c_str()));
}

// --- host queries ------------------------------------------------------------------------------

std::string ToLogical(std::string host)
{
    // Changes the separators only; all other bytes stay as the host gave them.
    for (char& ch : host) {
        if (ch == '/') ch = '\\';
    }
    return host;
}

TEST(PathUtilTest, GetCurrentDirGivesTheLogicalCurrentFolder)
{
    testsupport::TempDir temp;
    // Declared after the temporary folder and so destroyed before it, while that folder still
    // exists.
    testsupport::ScopedCurrentDir inside(temp.HostPath());
    char buffer[1024];
    ASSERT_TRUE(GetCurrentDir(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), temp.Logical());

    // Exactly full with its terminator, so any partial result would show as a change to "abc".
    char small[4] = "abc";
    EXPECT_FALSE(GetCurrentDir(small, sizeof small));
    EXPECT_STREQ(small, "abc");
    EXPECT_FALSE(GetCurrentDir(nullptr, 1024));
}

TEST(PathUtilTest, GetExecPathGivesTheProgramsFolder)
{
    // On Linux this link points to the running executable; dropping its last component leaves the
    // folder to compare with.
    const std::string expected =
        ToLogical(std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
    char buffer[4096];
    ASSERT_TRUE(GetExecPath(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_NE(buffer[std::strlen(buffer) - 1], '\\');

    // The length without the terminator: this size must fail, and one byte more must succeed.
    const int exact = static_cast<int>(expected.size());
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_FALSE(GetExecPath(buffer, exact));
    EXPECT_EQ(buffer[0], '#');
    EXPECT_TRUE(GetExecPath(buffer, exact + 1));
}

// Two folders serve the patterns. One holds nothing that may match, just a subfolder and a dot
// file; the other mixes letter case, a name without extension, a Japanese name and a folder named
// like a picture.
class ExistFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        temp.WriteHostFile("only-folders/sub/x.txt", "x");
        temp.WriteHostFile("only-folders/.hidden", "h");
        temp.WriteHostFile("files/Bg01.PNG", "p");
        temp.WriteHostFile("files/README", "r");
        // The host name is written in UTF-8 while the patterns are CP932 literals, so a match
        // needs both brought to one encoding.
        temp.WriteHostFile(u8"files/ソフト.txt", "s");
        temp.WriteHostFile("files/folder.png/y", "y");
    }

    std::string In(const char* relative) const { return temp.LogicalOf(relative); }

    testsupport::TempDir temp;
};

TEST_F(ExistFileTest, MatchesFilesOnly)
{
    struct Case {
        const char* pattern;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"only-folders\\*", false},        // a folder and a dot file only
        {"only-folders\\*.*", false},
        {"only-folders\\.hidden", false},
        {"only-folders\\sub", false},
        {"files\\bg01.png", true},          // ASCII case ignored
        {"files\\BG01.png", true},
        {"files\\*.png", true},
        {"files\\bg0?.png", true},
        {"files\\bg?.png", false},
        {"files\\*.bmp", false},
        {"files\\folder.png", false},       // a folder, not a file
        {"files\\README.*", true},          // a trailing ".*" also matches no extension
        {"files\\*.*", true},
        {"files\\*ト.txt", true},
        {"files\\?フト.txt", true},         // ? is one whole character
        {"files\\??フト.txt", false},
        {"files\\ソ*", true},
        {"files\\*\\", false},              // no name part
        {"missing\\*", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(ExistFile(In(c.pattern).c_str()), c.expected);
    }
    EXPECT_FALSE(ExistFile(nullptr));
}

TEST_F(ExistFileTest, APatternWithoutFolderLooksInTheCurrentFolder)
{
    // The fixture's temporary folder outlives this local object, which ends with the test body.
    testsupport::ScopedCurrentDir inside(temp.HostOf("files"));
    EXPECT_TRUE(ExistFile("*.png"));
    // Without any wildcard the name is still compared ignoring ASCII case, so this finds README.
    EXPECT_TRUE(ExistFile("readme"));
    EXPECT_FALSE(ExistFile("*.bmp"));
}

}  // namespace
