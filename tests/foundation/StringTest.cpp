/*
 * Pins down the string class where it differs from plain C strings: a string without text is
 * distinct from an empty one, lengths may count embedded zeros, and searches respect double-byte
 * characters. Comparisons follow different rules for raw text and for another string object, so
 * both forms are tested. The last test replaces one virtual operation to show that an operator
 * goes through it.
 */
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using org::CString;

TEST(StringTest, SetStringRefusesNullAndKeepsTheOldText)
{
    CString text("old");
    EXPECT_FALSE(text.SetString(nullptr));
    EXPECT_STREQ(text.GetBuf(), "old");
    text = "new";
    EXPECT_STREQ(text.GetBuf(), "new");
    EXPECT_EQ(CString().GetStrLength(), 0);
}

TEST(StringTest, StrLengthStopsAtAnEmbeddedZero)
{
    CString text;
    // The explicit size stores all five bytes. GetStrLength counts up to the first zero, GetLength
    // counts what is stored.
    ASSERT_TRUE(text.Set("ab\0cd", 5));
    EXPECT_EQ(text.GetStrLength(), 2);
    EXPECT_EQ(text.GetLength(), 5u);
}

TEST(StringTest, FindStringNeverMatchesInsideADoubleByteCharacter)
{
    // "ソ" is 0x83 0x5C: its trail byte equals the backslash.
    CString text("ソ\\");
    // The bytes are 83 5C 5C. A bytewise search would stop at offset 1, inside the first
    // character; the real backslash is at offset 2.
    EXPECT_EQ(text.FindString("\\", 0), 2);
    // "ア" is 0x83 0x41, so "A" appears as a trail byte first.
    CString kana("アA");
    EXPECT_EQ(kana.FindString("A", 0), 2);
    EXPECT_EQ(kana.FindString("ア", 0), 0);

    // Starting past the only match, and empty, null or overlong search text, all give -1.
    struct Case {
        const char* text;
        uint32_t start;
        int expected;
    } cases[] = {{"bc", 0, 1}, {"bc", 2, -1}, {"", 0, -1}, {nullptr, 0, -1}, {"abcd", 0, -1}};
    CString abc("abc");
    for (const auto& c : cases) EXPECT_EQ(abc.FindString(c.text, c.start), c.expected);
    EXPECT_EQ(CString().FindString("a", 0), -1);
}

TEST(StringTest, EqualityWithText)
{
    CString text("abc");
    EXPECT_TRUE(text == "abc");
    EXPECT_TRUE(text.IsEqual(text.GetBuf()));
    EXPECT_FALSE(text == "ab");
    EXPECT_FALSE(text == static_cast<const char*>(nullptr));
    EXPECT_TRUE(text != "abd");
    // Equality keeps a string without text apart from "", unlike the ordering operators below,
    // which take null as empty.
    EXPECT_FALSE(CString() == "");
    EXPECT_TRUE(text == CString("abc"));
    EXPECT_TRUE(text != CString("abd"));
}

TEST(StringTest, TextComparisonsAreUnsignedAndTreatNullAsEmpty)
{
    struct Case {
        const char* left;
        const char* right;
        int sign;
    } cases[] = {
        {"abc", "abd", -1},
        {"abc", "abc", 0},
        {"b", "ab", 1},
        {"ア", "a", 1},   // 0x83 sorts after ASCII
        {nullptr, "a", -1},
        {"a", nullptr, 1},
        {nullptr, nullptr, 0},
    };
    // The one sign per row decides all four operators, so they cannot contradict each other for
    // raw text.
    for (const auto& c : cases) {
        CString left;
        if (c.left != nullptr) left = c.left;
        EXPECT_EQ(left < c.right, c.sign < 0) << (c.left ? c.left : "null");
        EXPECT_EQ(left > c.right, c.sign > 0);
        EXPECT_EQ(left <= c.right, c.sign <= 0);
        EXPECT_EQ(left >= c.right, c.sign >= 0);
    }
    // Against another string the buffer ordering holds: a longer other is neither.
    EXPECT_TRUE(CString("b") <= CString("ab"));
    // Both this and the line above hold for the same unequal pair, so <= and >= together do not
    // prove equality between two strings. Given as raw text, "b" is simply greater than "ab".
    EXPECT_TRUE(CString("b") >= CString("ab"));
    EXPECT_TRUE(CString("b").IsGreater(CString("a")));
    EXPECT_TRUE(CString("a").IsLess(CString("b")));
}

TEST(StringTest, AppendReplaceAndSlices)
{
    CString text("ab");
    text += "cd";
    text += static_cast<const char*>(nullptr);
    text += CString("ef");
    EXPECT_STREQ(text.GetBuf(), "abcdef");
    // The argument points into the string's own buffer, so appending must still read "ef"
    // correctly if that buffer is reallocated.
    text.Append(text.GetBuf() + 4);   // a piece of itself
    EXPECT_STREQ(text.GetBuf(), "abcdefef");

    // Both occurrences are replaced, so the returned 4 is not the number of replacements.
    EXPECT_EQ(text.ReplaceString("ef", "X"), 4);
    EXPECT_STREQ(text.GetBuf(), "abcdXX");
    EXPECT_EQ(text.ReplaceString(nullptr, "X"), 0);

    CString right = text.Right(2);
    CString left = text.Left(2);
    EXPECT_STREQ(right.GetBuf(), "XX");
    EXPECT_STREQ(left.GetBuf(), "ab");
    // Asking for seven of six characters gives a null string, not the whole text.
    EXPECT_TRUE(text.Right(7).IsNull());
}

// The forwarding operators reach the named operation through the virtual table.
class UpperCaseEquality : public CString {
public:
    using CString::CString;
    bool Equal(const char* text) const override { return text != nullptr && std::string(text) == "ANY"; }
};

TEST(StringTest, OperatorsForwardToReplaceableOperations)
{
    UpperCaseEquality text("abc");
    // Comparing through the base type picks the base operator, so only a virtual call can reach
    // the replacement.
    const CString& base = text;
    EXPECT_TRUE(base == "ANY");
    EXPECT_FALSE(base == "abc");
}

}  // namespace
