#include "engine/data/ProFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include "engine/data/FileCtrl.h"
#include "tests/support/TempDir.h"

namespace {

using kuv::CProFile;

// A read-only game-data handle over a string; maxChunk limits what one Read hands out and
// lengthClaim, when set, is what GetLength reports instead of the real size.
class MemoryFile : public kuv::IFile {
public:
    explicit MemoryFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    uint32_t Seek(int32_t offset, int origin) override
    {
        const int64_t base = origin == 0 ? m_position : origin == 1 ? int64_t(m_bytes.size()) : 0;
        const int64_t target = base + offset;
        if (target < 0) return 0;
        m_position = static_cast<uint32_t>(target);
        return m_position;
    }
    uint32_t Read(void* buffer, uint32_t count) override
    {
        if (m_position >= m_bytes.size()) return 0;
        const uint32_t n = std::min({count, uint32_t(m_bytes.size()) - m_position, maxChunk});
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    uint32_t Write(const void*, uint32_t) override { return 0; }
    uint32_t GetPosition() override { return m_position; }
    uint32_t GetLength() override { return lengthClaim != 0 ? lengthClaim : uint32_t(m_bytes.size()); }
    const char* GetFileName() override { return "data\\memory.txt"; }

    uint32_t maxChunk = UINT32_MAX;
    uint32_t lengthClaim = 0;

private:
    std::string m_bytes;
    uint32_t m_position = 0;
};

std::string Bytes(const org::CBuffer& buffer)
{
    return buffer.IsNull() ? std::string() : std::string(buffer.GetBuffer(), buffer.GetLength());
}

std::string StringOf(const CProFile& profile, const char* section, const char* key)
{
    org::CString out;
    EXPECT_TRUE(profile.GetString(section, key, "<default>", out));
    return Bytes(out);
}

int32_t IntOf(const CProFile& profile, const char* section, const char* key, int32_t index,
              int32_t defaultValue = -99)
{
    int32_t out = 12345;
    EXPECT_TRUE(profile.GetInt(section, key, defaultValue, index, &out));
    return out;
}

// CProFile has no copy; build in place.
#define PROFILE(name, text)                                        \
    CProFile name;                                                 \
    ASSERT_TRUE(name.SetText((text).data(), uint32_t((text).size())))

const std::string kFixture =
    "; header comment\r\n"
    "[CELL]\r\n"
    "a = 1, 2 ;x\r\n"
    "b\t=\tplain\r\n"
    "empty=\r\n"
    "comment=;only a comment\r\n"
    "  indented = 5\r\n"
    "NAME = upper\r\n"
    "NAME2 = longer key\r\n"
    "kanji = 表示\r\n"
    "[NEXT] trailing text\r\n"
    "only_next = 7\r\n"
    "a = 99\r\n"
    "[LAST]\r\n"
    "tail = end without line end";

TEST(ProFileTest, StringLookupsFollowTheLineAndValueRules)
{
    PROFILE(profile, kFixture);
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"CELL", "a", "1, 2 "},               // blanks before ';' belong to the value
        {"CELL", "b", "plain"},               // tabs around '=' are skipped
        {"CELL", "empty", ""},                // present but empty: not the default
        {"CELL", "comment", ""},
        {"CELL", "indented", "<default>"},    // a key line with leading blanks is never found
        {"CELL", "NAME", "upper"},
        {"CELL", "name", "<default>"},        // keys are case-sensitive
        {"CELL", "NAME2", "longer key"},
        {"CELL", "NAM", "<default>"},         // a key is not a prefix of a longer one
        {"CELL", "kanji", "表示"},
        {"cell", "a", "<default>"},           // sections are case-sensitive
        {"NEXT", "only_next", "7"},           // text after "]" is ignored
        {"NEXT", "a", "99"},                  // each section sees its own key
        {"CELL", "only_next", "<default>"},   // the search stops at the next section
        {"LAST", "tail", "end without line end"},
        {"MISSING", "a", "<default>"},
        {"CELL", "", "<default>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringOf(profile, c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
}

TEST(ProFileTest, GetIntReadsElementsOfTheValueOnly)
{
    const std::string text =
        "[CELL]\r\n"
        "a = 1, 2 ;x,3\r\n"
        "trail = 4,\r\n"
        "55\r\n"
        "big = 99999999999, -99999999999, +17, -0\r\n"
        "odd = x1, ,  -3abc,7\r\n"
        "kanji = 表,8\r\n"
        "[NEXT]\r\n"
        "b = 6\r\n";
    PROFILE(profile, text);
    struct Case {
        const char* key;
        int32_t index;
        int32_t expected;
    } cases[] = {
        {"a", 0, 1},
        {"a", 1, 2},
        {"a", 2, -99},          // the comma after ';' is a comment, not an element
        {"a", -1, -99},
        {"trail", 0, 4},
        {"trail", 1, -99},      // a blank element at the line end: not the next line's 55
        {"trail", 2, -99},
        {"trail", 1000, -99},
        {"big", 0, INT32_MAX},  // saturated, not undefined
        {"big", 1, INT32_MIN},
        {"big", 2, 17},
        {"big", 3, 0},
        {"odd", 0, 0},          // present but not a number
        {"odd", 1, 0},          // an empty element before a comma converts to 0
        {"odd", 2, -3},
        {"odd", 3, 7},
        {"kanji", 1, 8},
        {"b", 0, -99},          // key of a later section
        {"missing", 0, -99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntOf(profile, "CELL", c.key, c.index), c.expected) << c.key << "[" << c.index << "]";
    }
    EXPECT_EQ(IntOf(profile, "NOPE", "a", 0), -99);
}

TEST(ProFileTest, SectionsNeedAHeaderLineFollowedByALineEnd)
{
    struct Case {
        std::string text;
        const char* name;
        bool expected;
    } cases[] = {
        {"[A]\r\n", "A", true},
        {"[A]", "A", false},                   // last line without CR LF
        {"x\r\n[A]", "A", false},
        {"[A] comment\r\n", "A", true},
        {" [A]\r\n", "A", false},              // must begin the line
        {"[AB]\r\n", "A", false},
        {"[A\r\n", "A", false},
        {"[a]\r\n", "A", false},
        {"[]\r\n", "", true},
        {"x[A]\r\n[A]\r\n", "A", true},
        {"[A]\n[B]\r\n", "A", true},           // LF alone does not end the line: "\n[B]"
        {"[A]\n[B]\r\n", "B", false},          // is ignored text after A's "]"
        {"[キャラ]\r\n", "キャラ", true},
    };
    for (const Case& c : cases) {
        PROFILE(profile, c.text);
        EXPECT_EQ(profile.IsSection(c.name), c.expected) << c.text;
    }
}

TEST(ProFileTest, LfOnlyTextIsOneLine)
{
    // Saved with LF line ends, a profile is one line: its header has no line after it, so nothing
    // is found and every lookup gives its default.
    PROFILE(lfOnly, std::string("[A]\nkey = 1\n[B]\nkey = 2\n"));
    EXPECT_FALSE(lfOnly.IsSection("A"));
    EXPECT_FALSE(lfOnly.IsSection("B"));
    EXPECT_EQ(StringOf(lfOnly, "A", "key"), "<default>");
    EXPECT_EQ(IntOf(lfOnly, "A", "key", 0), -99);

    // After a CR LF header, LF-ended lines are one value up to the first ';' or the end.
    PROFILE(mixed, std::string("[A]\r\nkey = 1\nother = 2\n"));
    EXPECT_EQ(StringOf(mixed, "A", "key"), "1\nother = 2\n");
    EXPECT_EQ(StringOf(mixed, "A", "other"), "<default>");
    EXPECT_EQ(IntOf(mixed, "A", "key", 0), 1);
    EXPECT_EQ(IntOf(mixed, "A", "key", 1), -99);
    PROFILE(withComment, std::string("[A]\r\nkey = 1\n2;x\n3\n"));
    EXPECT_EQ(StringOf(withComment, "A", "key"), "1\n2");
}

TEST(ProFileTest, LeadByteAtTheEndOfTheTextStaysInside)
{
    // Each text ends in a lead byte without its trail byte; the block is exact, so a step past
    // the terminator would be seen by the address checker.
    struct Case {
        std::string text;
        const char* key;
        std::string expected;
        int32_t element1;
    } cases[] = {
        {"[A]\r\nk = \x82", "k", "\x82", -99},
        {"[A]\r\nk = 1,\x82", "k", "1,\x82", 0},
        {"[A]\r\nk \x82", "k", "<default>", -99},
        {"[A]\r\n\x82", "k", "<default>", -99},
        {"[\x82", "k", "<default>", -99},
    };
    for (const Case& c : cases) {
        PROFILE(profile, c.text);
        EXPECT_EQ(StringOf(profile, "A", c.key), c.expected);
        EXPECT_EQ(IntOf(profile, "A", c.key, 1), c.element1);
        EXPECT_EQ(IntOf(profile, "A", c.key, 3), -99);
        EXPECT_FALSE(profile.IsSection("\x82"));
    }
}

TEST(ProFileTest, GetStringNeedsRoomForTheTerminator)
{
    PROFILE(profile, std::string("[CELL]\r\na = 1, 2 ;x\r\n"));
    char destination[16];
    std::memset(destination, '#', sizeof destination);
    EXPECT_FALSE(profile.GetString("CELL", "a", "", destination, 5));
    EXPECT_EQ(destination[0], '#');  // untouched on failure
    ASSERT_TRUE(profile.GetString("CELL", "a", "", destination, 6));
    EXPECT_STREQ(destination, "1, 2 ");

    // The default follows the same rule.
    EXPECT_FALSE(profile.GetString("CELL", "zz", "abc", destination, 3));
    ASSERT_TRUE(profile.GetString("CELL", "zz", "abc", destination, 4));
    EXPECT_STREQ(destination, "abc");
    EXPECT_FALSE(profile.GetString("CELL", "zz", "", destination, 0));
}

TEST(ProFileTest, NullArgumentsFailAndTheRestFallsBackToDefaults)
{
    PROFILE(profile, std::string("[S]\r\nk = 3\r\n"));
    org::CString text;
    org::CBuffer bytes;
    int32_t number = 7;
    char destination[8];
    EXPECT_FALSE(profile.GetValue(nullptr, "k", "d", &text, &bytes));
    EXPECT_FALSE(profile.GetValue("S", nullptr, "d", &text, &bytes));
    EXPECT_FALSE(profile.GetValue("S", "k", nullptr, &text, &bytes));
    EXPECT_TRUE(bytes.IsNull());
    EXPECT_FALSE(profile.GetString("S", "k", "d", nullptr, 8));
    EXPECT_FALSE(profile.GetString("S", "k", nullptr, destination, 8));
    EXPECT_FALSE(profile.GetInt(nullptr, "k", 1, 0, &number));
    EXPECT_FALSE(profile.GetInt("S", nullptr, 1, 0, &number));
    EXPECT_FALSE(profile.GetInt("S", "k", 1, 0, nullptr));
    EXPECT_EQ(number, 7);
    EXPECT_FALSE(profile.IsSection(nullptr));
    EXPECT_EQ(profile.FindSection("S", nullptr), nullptr);
    EXPECT_EQ(profile.FindKey("k", nullptr), nullptr);

    // Both outputs receive the value; with no text, both receive the default.
    EXPECT_TRUE(profile.GetValue("S", "k", "d", &text, &bytes));
    EXPECT_EQ(Bytes(text), "3");
    EXPECT_EQ(Bytes(bytes), "3");
    CProFile empty;
    EXPECT_FALSE(empty.HasText());
    EXPECT_TRUE(empty.GetValue("S", "k", "d", &text, &bytes));
    EXPECT_EQ(Bytes(text), "d");
    EXPECT_EQ(Bytes(bytes), "d");
    EXPECT_TRUE(empty.GetBuffer("S", "k", "dd", &bytes));
    EXPECT_EQ(Bytes(bytes), "dd");
    EXPECT_EQ(IntOf(empty, "S", "k", 0, 41), 41);
    EXPECT_FALSE(empty.IsSection("S"));
}

TEST(ProFileTest, FindKeyStartsAtTheGivenLine)
{
    const std::string text = "[S]\r\nk = 1\r\nk = 2\r\n";
    PROFILE(profile, text);
    const char* body = profile.FindSection("S", text.c_str());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body, text.c_str() + 5);
    const char* first = profile.FindKey("k", body);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, '1');
    const char* second = profile.FindKey("k", first + 3);  // the next line
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second, '2');
    EXPECT_EQ(profile.FindKey("k", text.c_str()), nullptr);  // the header line ends the search
}

TEST(ProFileTest, SetTextCopiesAndAZeroByteEndsTheText)
{
    std::string text("[S]\r\nk = 1\r\n\0[T]\r\nk = 2\r\n", 25);
    CProFile profile;
    ASSERT_TRUE(profile.SetText(text.data(), uint32_t(text.size())));
    text.assign(text.size(), 'x');  // the profile keeps its own copy
    EXPECT_EQ(IntOf(profile, "S", "k", 0), 1);
    EXPECT_FALSE(profile.IsSection("T"));
    EXPECT_FALSE(profile.SetText(nullptr, 3));
    EXPECT_EQ(IntOf(profile, "S", "k", 0), 1);
    EXPECT_TRUE(profile.SetText(nullptr, 0));
    EXPECT_TRUE(profile.HasText());
    EXPECT_FALSE(profile.IsSection("S"));
}

TEST(ProFileTest, LoadReadsTheWholeFileFromTheHandle)
{
    MemoryFile file("[S]\r\nk = 5\r\n");
    file.maxChunk = 3;  // handles may hand the bytes out in pieces
    CProFile profile(&file);
    EXPECT_TRUE(profile.HasText());
    EXPECT_EQ(IntOf(profile, "S", "k", 0), 5);

    // A null handle or an empty file leaves the text as it was.
    EXPECT_FALSE(profile.Load(nullptr));
    MemoryFile empty("");
    EXPECT_FALSE(profile.Load(&empty));
    EXPECT_EQ(IntOf(profile, "S", "k", 0), 5);

    // Fewer bytes than the length: false, and the text holds what arrived.
    MemoryFile shortFile("[T]\r\nk = 6\r\n");
    shortFile.lengthClaim = 40;
    EXPECT_FALSE(profile.Load(&shortFile));
    EXPECT_EQ(IntOf(profile, "T", "k", 0), 6);
    EXPECT_FALSE(profile.IsSection("S"));

    kuv::IFile* none = nullptr;
    CProFile fromNull(none);
    EXPECT_FALSE(fromNull.HasText());
}

TEST(ProFileTest, OpensFilesByName)
{
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inDir(dir.HostPath());
    kuv::CFileCtrl::ResetForTesting();  // relative names start from this folder
    dir.WriteHostFile("data/strings.txt", "[MSG]\r\nhello = こんにちは\r\n");
    dir.WriteHostFile("empty.txt", "");

    CProFile profile("data\\strings.txt");
    EXPECT_TRUE(profile.HasText());
    EXPECT_EQ(StringOf(profile, "MSG", "hello"), "こんにちは");

    const char* missingNames[] = {"data\\missing.txt", "empty.txt"};
    for (const char* name : missingNames) {
        CProFile missing(name);
        EXPECT_FALSE(missing.HasText()) << name;
        EXPECT_EQ(StringOf(missing, "MSG", "hello"), "<default>");
    }
    const char* noName = nullptr;
    CProFile unnamed(noName);
    EXPECT_FALSE(unnamed.HasText());
    kuv::CFileCtrl::ResetForTesting();
}

}  // namespace
