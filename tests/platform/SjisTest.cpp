#include "platform/Sjis.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(SjisTest, LeadBytesAreTheTwoCp932Ranges)
{
    struct Case {
        unsigned char byte;
        bool lead;
    };
    const std::vector<Case> cases = {
        {0x00, false}, {0x41, false}, {0x5C, false}, {0x7F, false}, {0x80, false},
        {0x81, true},  {0x9F, true},  {0xA0, false}, {0xA6, false}, {0xDF, false},
        {0xE0, true},  {0xFC, true},  {0xFD, false}, {0xFF, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::IsLeadByte(c.byte), c.lead) << "byte 0x" << std::hex << int(c.byte);
    }
}

TEST(SjisTest, SourceLiteralsAreCp932)
{
    // Every test below relies on the build turning literals into CP932.
    EXPECT_STREQ("ソ", "\x83\x5C");
    EXPECT_STREQ("表", "\x95\x5C");
}

TEST(SjisTest, NextCharStepsOverWholeCharacters)
{
    struct Case {
        const char* text;
        ptrdiff_t step;
    };
    const std::vector<Case> cases = {
        {"A", 1},
        {"ソ", 2},          // trail byte 0x5C is not a character of its own
        {"\x83" "A", 2},   // nor is an ASCII letter as trail byte
        {"\x83", 1},       // lone lead byte before the terminator
        {"\x83\r\n", 1},   // ... or before a line end: CR and LF are never trail bytes
        {"\x83\n", 1},
        {"\x83\t", 1},     // nor is any control byte
        {"\x83\x7F", 1},   // nor DEL
        {"\x83\x80", 2},   // the trail ranges are 0x40-0x7E and 0x80-0xFC
        {"\x83\xFD", 1},
        {"ｱ", 1},          // half-width katakana is one byte
        {"", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::NextChar(c.text) - c.text, c.step) << c.text;
    }
    EXPECT_EQ(plat::NextChar(nullptr), nullptr);
}

TEST(SjisTest, LastCharOffsetScansFromTheStart)
{
    struct Case {
        std::string bytes;
        ptrdiff_t offset;
    };
    const std::vector<Case> cases = {
        {"abc", 2},
        {"aソ", 1},                       // ends in 0x5C, which belongs to "ソ"
        {"ソソ", 2},
        {"ソ\\", 2},                      // a real backslash after a trail-byte 0x5C
        {"\x83\x83\x5C", 2},              // 0x83 0x83 is one character; 0x5C stands alone
        {"a\x83", 1},                     // lone lead byte at the end
        {std::string("\x83\0a", 3), 2},   // lead byte before a zero stands alone
        {"", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::LastCharOffset(c.bytes.data(), c.bytes.size()), c.offset) << c.bytes;
    }
    EXPECT_EQ(plat::LastCharOffset("ソ", 1), 0) << "length limit cuts the character";
    EXPECT_EQ(plat::LastCharOffset(nullptr, 0), -1);
}

TEST(SjisTest, CompareNoCaseFoldsOnlySingleByteLetters)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const std::vector<Case> cases = {
        {"abc", "ABC", 0},
        {"Data\\BG01.png", "data\\bg01.PNG", 0},
        {"abc", "abd", -1},
        {"a", "B", -1},                          // folded before comparing
        {"_", "a", -1},                          // letters fold to lower case
        {"_", "A", -1},
        {"abc", "ab", 1},
        {"", "", 0},
        {"\x83" "A", "\x83" "a", -1},            // trail bytes compare exactly: "ア" vs "ヂ"
        {"ソA", "ソa", 0},                       // the letter after a character folds again
        {"\x83\x83" "A", "\x83\x83" "a", 0},     // 0x83 as trail byte does not start a character
        {"\x83" "A", "A", 1},                    // unsigned bytes
        {"ア", "ｱ", -1},
        {"\x81", "\x82", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(plat::CompareNoCase(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(plat::CompareNoCase(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
        // The folded forms that kept folder listings are looked up by agree with the comparison.
        EXPECT_EQ(plat::FoldNoCase(c.a) == plat::FoldNoCase(c.b), c.sign == 0) << c.a << " vs " << c.b;
    }
}

TEST(SjisTest, CompareNoCaseOrdersNullFirst)
{
    EXPECT_LT(plat::CompareNoCase(nullptr, ""), 0);
    EXPECT_GT(plat::CompareNoCase("", nullptr), 0);
    EXPECT_EQ(plat::CompareNoCase(nullptr, nullptr), 0);
    EXPECT_LT(plat::CompareNoCaseN(nullptr, "a", 1), 0);
}

TEST(SjisTest, CompareNoCaseNStopsAfterNBytesOrTheEnd)
{
    struct Case {
        const char* a;
        const char* b;
        size_t n;
        int sign;
    };
    const std::vector<Case> cases = {
        {"abcX", "ABCy", 3, 0},
        {"abcX", "ABCy", 4, -1},
        {"abc", "xyz", 0, 0},
        {"ab", "AB", 100, 0},                    // stops at the terminator
        {"ab", "ABC", 100, -1},
        {"\x83" "A", "\x83" "a", 1, 0},
        {"\x83" "A", "\x83" "a", 2, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(plat::CompareNoCaseN(c.a, c.b, c.n)), c.sign)
            << c.a << " vs " << c.b << " n=" << c.n;
    }
}

}  // namespace
