#include "foundation/Binary.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Offset of a result pointer within its text; -1 for null.
ptrdiff_t OffsetIn(const char* text, const char* result)
{
    return result == nullptr ? -1 : result - text;
}

// A heap copy of exactly the text and its terminator, so that any read past the terminator is
// caught by the address sanitizer.
std::unique_ptr<char[]> ExactCopy(const std::string& text)
{
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

TEST(BinaryTest, NextCharStepsOverWholeCharacters)
{
    struct Case {
        const char* text;
        ptrdiff_t step;
    };
    const std::vector<Case> cases = {
        {"a", 1},
        {"\r\n", 1},
        {"ソ", 2},         // trail byte 0x5C
        {"表x", 2},
        {"ｱ", 1},          // half-width katakana is a single byte
        {"\x83", 1},       // lead byte right before the terminator
        {"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto text = ExactCopy(c.text);
        EXPECT_EQ(OffsetIn(text.get(), CBinary::NextChar(text.get())), c.step);
    }
    EXPECT_EQ(CBinary::NextChar(static_cast<const char*>(nullptr)), nullptr);
}

TEST(BinaryTest, NextLineStopsOnlyAfterCrLf)
{
    struct Case {
        const char* text;
        ptrdiff_t expected;  // offset after the CR LF, -1 for null
    };
    const std::vector<Case> cases = {
        {"abc\r\ndef", 5},
        {"\r\n", 2},
        {"ab\r\r\ncd", 5},
        {"abc\ndef\n", -1},      // LF line ends: all one line
        {"abc\rdef\r", -1},      // a lone CR neither
        {"ソ\r\nx", 4},          // 0x5C trail byte before the line end
        {"\x83\r\nx", 3},        // CR is never a trail byte: the lone lead byte leaves the line end
        {"ab\x83", -1},          // dangling lead byte at the end
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto text = ExactCopy(c.text);
        EXPECT_EQ(OffsetIn(text.get(), CBinary::NextLine(text.get())), c.expected);
    }
    EXPECT_EQ(CBinary::NextLine(static_cast<const char*>(nullptr)), nullptr);
}

TEST(BinaryTest, NextLineWalksEveryLineOfAText)
{
    const auto text = ExactCopy("first\r\nソ二\r\n\r\nlast");
    std::vector<std::string> lines;
    const char* line = text.get();
    while (line != nullptr) {
        const char* next = CBinary::NextLine(line);
        lines.emplace_back(line, next == nullptr ? line + std::strlen(line) : next - 2);
        line = next;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "ソ二", "", "last"}));
}

TEST(BinaryTest, SkipBlankFindsTheFirstOtherByteWithinCount)
{
    struct Case {
        const char* text;
        int count;
        ptrdiff_t expected;  // -1 for null
    };
    const std::vector<Case> cases = {
        {"  \tab", -1, 3},
        {"ab", -1, 0},
        {"   \t", -1, -1},      // blanks only
        {"", -1, -1},
        {"  ab", 2, -1},        // the other byte lies beyond count
        {"  ab", 3, 2},
        {"ab", 0, -1},
        {"  ", 100, -1},        // count beyond the text: the terminator ends the scan
        {"\r\n", -1, 0},        // line ends are not blanks
        {"  x", -2, -1},        // other negative counts scan nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.count));
        const auto text = ExactCopy(c.text);
        EXPECT_EQ(OffsetIn(text.get(), CBinary::SkipBlank(text.get(), c.count)), c.expected);
    }
    EXPECT_EQ(CBinary::SkipBlank(static_cast<const char*>(nullptr), -1), nullptr);
}

TEST(BinaryTest, NonConstOverloadsPointIntoTheSameText)
{
    char text[] = " a\r\nb";
    char* blank = CBinary::SkipBlank(text, -1);
    ASSERT_EQ(blank, text + 1);
    EXPECT_EQ(CBinary::NextChar(blank), text + 2);
    EXPECT_EQ(CBinary::NextLine(text), text + 4);
}

TEST(BinaryTest, IsCrLfAndIsBlankClassify)
{
    EXPECT_TRUE(CBinary::IsCRLF("\r\nx"));
    EXPECT_FALSE(CBinary::IsCRLF("\n\r"));
    EXPECT_FALSE(CBinary::IsCRLF("\r"));
    EXPECT_FALSE(CBinary::IsCRLF(""));
    EXPECT_FALSE(CBinary::IsCRLF(nullptr));

    EXPECT_TRUE(CBinary::IsBlank(" "));
    EXPECT_TRUE(CBinary::IsBlank("\t"));
    EXPECT_FALSE(CBinary::IsBlank("\r"));
    EXPECT_FALSE(CBinary::IsBlank("　"));  // the full-width space is text, not a blank
    EXPECT_FALSE(CBinary::IsBlank(""));
    EXPECT_FALSE(CBinary::IsBlank(nullptr));
}

}  // namespace
