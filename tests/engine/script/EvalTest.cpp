/*
 * Checks the script expression evaluator against a fixed set of variables. Most of the work is one
 * table of texts, each with the value or the error message that CEval2 must give, run through a
 * fresh evaluator and a fresh log capture. The remaining tests look at blank input and, one level
 * lower, at the tokens and character classes used while reading a text. An error has to show in
 * three places: the result code, the text from GetError and one log line.
 */
#include "engine/script/Eval.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/LogCapture.h"

namespace {

// Locals 0..3 and globals 0..3; every other number is not stored and reads as 0.
class FakeVariables : public kuv::IScriptVariables {
public:
    bool GetLocal(int32_t index, int32_t& value) const override { return Get(m_local, index, value); }
    bool GetGlobal(int32_t index, int32_t& value) const override { return Get(m_global, index, value); }

private:
    // Sets value to 0 before the range check, so a caller that ignores the false result still
    // reads 0, as the "@99" case expects.
    static bool Get(const std::vector<int32_t>& values, int32_t index, int32_t& value)
    {
        value = 0;
        if (index < 0 || index >= static_cast<int32_t>(values.size())) return false;
        value = values[index];
        return true;
    }
    std::vector<int32_t> m_local{10, -20, 30, 7};
    std::vector<int32_t> m_global{100, 200, 300, -300};
};

const char kDivZero[] = "0では割れない";
const char kNoParen[] = ")がない";
const char kKanji[] = "漢字コードが不正である";
const char kTooLong[] = "式が長すぎる";
const char kTooLarge[] = "数値が大きすぎる";
const char kRange[] = "値が範囲外である";
const char kBadVar[] = "変数番号が不正である";

struct Case {
    std::string text;
    int32_t value;           // when error is null
    const char* error;       // expected error text, or null
};

// Builds the texts around the length limit: 127 times "1+" is 254 bytes, one more digit makes 255
// and passes with the sum 128, two digits make 256 and fail.
std::string Repeat(const std::string& part, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i) s += part;
    return s;
}

// An entry with an error expects the value 0 as well, so its value field is not used for the
// comparison.
TEST(EvalTest, ExpressionsGiveValuesOrErrors)
{
    // Some results surprise. "5 / 2 * 2" is 5 because 2.5 is kept until the end. "7 % 4 % 2" is 3,
    // as a term takes one remainder and the rest is left unread. "--5" is 0 because the sign takes
    // only one primary and the second minus is no number. "1e+3" is 4, read as 1 + 3.
    // "-2147483648" is accepted since the sign belongs to the number, while "0 - 2147483648" fails
    // on its right operand.
    const std::vector<Case> cases = {
        // precedence and associativity
        {"2 + 3 * 4", 14, nullptr}, {"(2 + 3) * 4", 20, nullptr}, {"2*3+4", 10, nullptr},
        {"10 - 4 - 3", 3, nullptr}, {"100 / 10 / 5", 2, nullptr}, {"((1 + 2) * (3 + 4))", 21, nullptr},
        // double arithmetic, truncated only at the end
        {"5 / 2", 2, nullptr}, {"5 / 2 * 2", 5, nullptr}, {"7 / 2 + 7 / 2", 7, nullptr}, {"-7 / 2", -3, nullptr},
        {"65536 * 65536 / 65536", 65536, nullptr},
        // one remainder per term, on truncated operands, sign of the left one
        {"7 % 3", 1, nullptr}, {"-7 % 3", -1, nullptr}, {"7 % -3", 1, nullptr}, {"7.9 % 3", 1, nullptr},
        {"5 % 2.5", 1, nullptr}, {"3 * 5 % 4", 3, nullptr}, {"1 + 7 % 4", 4, nullptr},
        {"10 % 4 * 2", 2, nullptr}, {"7 % 4 % 2", 3, nullptr}, {"-2147483648 % -1", 0, nullptr},
        // signs apply to one primary only
        {"-5", -5, nullptr}, {"+5", 5, nullptr}, {"- 5 + 2", -3, nullptr}, {"2 * -3", -6, nullptr},
        {"2 - -3", 5, nullptr}, {"--5", 0, nullptr}, {"-(2 + 3)", 0, nullptr},
        // blanks, number forms, trailing text
        {"\t1\t+ 2 ", 3, nullptr}, {"1e3", 1000, nullptr}, {"1e+3", 4, nullptr}, {"1.5 * 4", 6, nullptr},
        {"1.2.3 * 10", 12, nullptr}, {"1e * 3", 3, nullptr}, {"1 + 2 junk", 3, nullptr}, {"5 ) 7", 5, nullptr},
        {"1 +", 1, nullptr}, {"2147483647", 2147483647, nullptr}, {"-2147483648", INT32_MIN, nullptr},
        // tokens that are not numbers count 0
        {"abc + 2", 2, nullptr}, {"inf + 1", 1, nullptr}, {"nan", 0, nullptr}, {"'5' + 1", 1, nullptr},
        {"\"a\\\"b\" + 3", 3, nullptr}, {"ソ + 2", 2, nullptr},
        // variables: "@N" local, "@GN" global, missing ones 0
        {"@3", 7, nullptr}, {"-@3", -7, nullptr}, {"@0 * 2", 20, nullptr}, {"@3.9", 7, nullptr},
        {"@G3", -300, nullptr}, {"@G 3", -300, nullptr}, {"@G3 + @3", -293, nullptr}, {"-@G1", -200, nullptr},
        {"@99", 0, nullptr}, {"@G99", 0, nullptr}, {"@g3", 10, nullptr}, {"@32767", 0, nullptr},
        {"(@1 - @G0) % 7", -1, nullptr},
        // errors
        {"5 / 0", 0, kDivZero}, {"5 / (2 - 2)", 0, kDivZero}, {"5 / 0.0", 0, kDivZero}, {"5 % 0", 0, kDivZero},
        {"5 % 0.5", 0, kDivZero}, {"(1 + 2", 0, kNoParen}, {"(1 + 2 3)", 0, kNoParen}, {"((1)", 0, kNoParen},
        {"\x82 + 1", 0, kKanji}, {"1 + \x82", 0, kKanji}, {"ソ\x82", 0, kKanji},
        {"2147483648", 0, kTooLarge}, {"0 - 2147483648", 0, kTooLarge}, {"1e10", 0, kTooLarge},
        {"1e400", 0, kTooLarge},
        {"-2147483648 / -1", 0, kRange}, {"2147483647 + 1", 0, kRange}, {"65536 * 65536", 0, kRange},
        {"65536 * 65536 % 7", 0, kRange},
        {"@32768", 0, kBadVar}, {"@G32768", 0, kBadVar}, {"@-1", 0, kBadVar}, {"@G-1", 0, kBadVar},
        {"@1e10", 0, kBadVar},
        // the text must fit the 255-byte input; the first error is the one kept
        {Repeat("1+", 127) + "1", 128, nullptr}, {Repeat("1+", 127) + "11", 0, kTooLong},
        {Repeat("(", 127) + "1" + Repeat(")", 127), 1, nullptr}, {"1 / 0 + (2", 0, kDivZero},
    };
    const FakeVariables variables;
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        kuv::CEval2 eval(c.text.c_str(), variables);
        // Starts at -1, a value different from 0, so the checks show that Evaluate writes the
        // result even when it fails.
        int32_t value = -1;
        const kuv::EVAL_RESULT result = eval.Evaluate(value);
        if (c.error == nullptr) {
            EXPECT_EQ(result, kuv::EVAL_OK) << c.text << " error: " << eval.GetError();
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_TRUE(log.lines.empty()) << c.text;
        } else {
            EXPECT_EQ(result, kuv::EVAL_ERROR) << c.text;
            EXPECT_EQ(value, 0) << c.text;
            EXPECT_STREQ(eval.GetError(), c.error) << c.text;
            // Must be an ASSERT, because the next line indexes the first log entry. One line also
            // means that follow-up errors are not logged: "1 / 0 + (2" reports only the division.
            ASSERT_EQ(log.lines.size(), 1u) << c.text;
            // rfind with position 0 can match only at the start, so this tests for the prefix.
            EXPECT_EQ(log.lines[0].rfind("CEval2::", 0), 0u) << log.lines[0];
        }
    }
}

// Blank and null texts are neither a value nor an error: they have their own result code, so a
// caller can leave its target alone. The output is still set to 0.
TEST(EvalTest, BlankTextAssignsNothing)
{
    const FakeVariables variables;
    for (const char* text : {"", " \t ", static_cast<const char*>(nullptr)}) {
        kuv::CEval2 eval(text, variables);
        int32_t value = -1;
        EXPECT_EQ(eval.Evaluate(value), kuv::EVAL_EMPTY);
        EXPECT_EQ(value, 0);
        EXPECT_FALSE(eval.HasError());
    }
}

// A quoted token keeps its opening quote and loses the closing one, so 'x''y' gives two tokens. A
// line break inside quotes is dropped, an escaped quote does not end the token, and an empty pair
// comes back as both quotes.
TEST(EvalTest, Tokens)
{
    const FakeVariables variables;
    kuv::CEval2 eval("ab1 12.5e3+'x''y'\"a\\\"b\" ( ソ@ 'a\nb' ''", variables);
    std::vector<std::string> tokens;
    // An empty token marks the end of the text. Each token is copied into a string before the next
    // call, so the comparison does not depend on how long the returned pointer stays valid.
    for (const char* t = eval.NextToken(); *t != '\0'; t = eval.NextToken()) tokens.emplace_back(t);
    const std::vector<std::string> expected = {"ab1", "12.5e3", "+", "'x", "'y", "\"a\\\"b", "(", "ソ", "@", "'ab", "''"};
    EXPECT_EQ(tokens, expected);
    EXPECT_FALSE(eval.HasError());
}

// IsKanji returns the byte itself when it belongs to the class and 0 otherwise. The cases sit on
// the edges: A1 to FE for kind 1, 81 to 9F and E0 to FC for kind 2, 40 to 7E and 80 to FC for kind
// 3.
TEST(EvalTest, KanjiClasses)
{
    const FakeVariables variables;
    kuv::CEval2 eval("", variables);
    struct K {
        int kind;
        int byte;
        int result;
    } cases[] = {
        {1, 0xA1, 0xA1}, {1, 0xFE, 0xFE}, {1, 0xA0, 0}, {1, 0xFF, 0},
        {2, 0x81, 0x81}, {2, 0x9F, 0x9F}, {2, 0xA0, 0}, {2, 0xDF, 0}, {2, 0xE0, 0xE0}, {2, 0xFC, 0xFC}, {2, 0xFD, 0},
        {3, 0x40, 0x40}, {3, 0x7E, 0x7E}, {3, 0x7F, 0}, {3, 0x80, 0x80}, {3, 0xFC, 0xFC}, {3, 0x3F, 0},
    };
    for (const K& k : cases) EXPECT_EQ(eval.IsKanji(k.kind, k.byte), k.result) << k.kind << " " << k.byte;
    // A byte outside its class is a normal answer and must not set the error; only the unknown
    // kind below does.
    EXPECT_FALSE(eval.HasError());

    // Created after the loop, so the single line counted here comes from the unknown kind.
    testsupport::LogCapture log;
    EXPECT_EQ(eval.IsKanji(4, 0x81), 0);
    EXPECT_STREQ(eval.GetError(), "iskanji:unknown Kanji code type.");
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_STREQ(eval.NextToken(), "");   // nothing more after an error
}

}  // namespace
