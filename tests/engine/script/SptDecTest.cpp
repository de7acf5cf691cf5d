/*
 * Runs the script decoder over small in-memory scripts and checks how it blanks comments, finds
 * commands and labels, reads arguments, assigns variables and calls into another script. A fixture
 * joins a decoder subclass holding the command table, a recording host and a variable store.
 * NextCmd takes one line and hands it either to CMD_Proc in the subclass or to a host callback,
 * and both append to the host's event list, so that list shows the order of effects. The text is
 * blanked before it is set, and the decoder must be initialized and given text before it decodes.
 */
#include "engine/script/SptDec.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/script/Variables.h"
#include "tests/engine/LogCapture.h"

namespace {

// Records every call from the decoder as one text, in order.
class RecordingHost : public kuv::ISptDecHost {
public:
    // Counted apart from the events, so that the event lists hold only what a line did. A call to
    // NextCmd that ends in -1 is counted too.
    void OnCountStep() override { ++steps; }
    void OnLabel(const char* name) override { events.push_back(std::string("label:") + name); }
    bool OnCallGlobal(const char* name) override
    {
        // Recorded before the result is returned, so a refused call still leaves its event.
        events.push_back(std::string("call:") + name);
        return callResult;
    }
    void OnMessage(const char* text, int length) override
    {
        // The length bounds the copy, not a NUL in the text.
        events.push_back("mes:" + std::string(text, static_cast<size_t>(length)));
    }
    // The event lets the assignment test tell a global write from a local one, which leaves the
    // list empty.
    void OnGlobalAssigned() override { events.push_back("save"); }

    std::vector<std::string> events;
    int steps = 0;
    // False makes NextCmd return -1 for a "#" line.
    bool callResult = true;
};

struct TestCmd {
    const char* name;
    // Comes back as the result of NextCmd when the command succeeds: 1 for BG, 0 for Wait.
    uint8_t flag;
};

// A decoder with a small command table. Every command reads its arguments as `readers` says
// ('n' number, 's' string, 'v' variable reference) until a read fails, and records what it read:
// "n5 sabc v3 x" (x = the failed read).
class TestDec : public kuv::CSptDec {
public:
    explicit TestDec(std::vector<TestCmd> table) : m_table(std::move(table)) {}

    bool CMD_Proc(int index) override
    {
        std::string record = m_table[static_cast<size_t>(index)].name;
        for (const char kind : readers) {
            int number = 0;
            org::CString text;
            // Stays false for a letter that matches none of the three kinds, so such a letter is
            // recorded as a failed read.
            bool ok = false;
            if (kind == 'n' && (ok = GetNum(number))) record += " n" + std::to_string(number);
            if (kind == 's' && (ok = GetString(text))) record += std::string(" s") + text.GetBuf();
            if (kind == 'v' && (ok = GetVarNo(number))) record += " v" + std::to_string(number);
            if (!ok) {
                record += " x";
                break;
            }
        }
        runs.push_back(record);
        if (sharedLog != nullptr) sharedLog->push_back(record);
        // A failed read does not change this result. "Wait 5" read as a string records "Wait x"
        // and NextCmd still returns 0.
        return procResult;
    }
    const char* GetCmdName(int index) const override
    {
        return index < GetCmdCount() ? m_table[static_cast<size_t>(index)].name : nullptr;
    }
    uint8_t GetCmdFlag(int index) const override { return m_table[static_cast<size_t>(index)].flag; }
    int GetCmdCount() const override { return static_cast<int>(m_table.size()); }

    std::string readers;
    std::vector<std::string> runs;
    std::vector<std::string>* sharedLog = nullptr;   // also receives the records when set
    // False makes NextCmd return -1 and log the index of the command.
    bool procResult = true;

private:
    std::vector<TestCmd> m_table;
};

// One decoder over one in-memory script, blanked as at load.
struct Fixture {
    // The order of the table matters: Cmd has index 4, which a log message is checked for, and the
    // empty name holds index 1. Pass false for strip to give the decoder the text with its
    // comments still in it.
    explicit Fixture(const std::string& script, bool strip = true)
        : text(script), dec({{"BG", 1}, {"", 1}, {"BG2", 1}, {"Wait", 0}, {"Cmd", 1}})
    {
        if (strip) kuv::CSptDec::StripComment(&text[0], static_cast<uint32_t>(text.size() + 1));
        // EXPECT is used because gtest's ASSERT macros return from the function and do not compile
        // in a constructor.
        EXPECT_TRUE(dec.Initialize());
        // The size counts the terminating NUL, since SetText refuses a buffer without one.
        EXPECT_TRUE(dec.SetText(&text[0], static_cast<uint32_t>(text.size() + 1)));
        dec.SetHost(&host);
        dec.SetVariables(&vars);
        // Puts command records into the same list as the host events, so a test can read the last
        // effect of a line from one place.
        dec.sharedLog = &host.events;
    }
    std::string text;
    TestDec dec;
    RecordingHost host;
    kuv::CSptVariables vars;
};

// Takes the text by value so the caller's input stays unchanged for the comparison. The length is
// separate so that a test can include the NUL or stop short of the end.
std::string Blanked(std::string text, size_t length)
{
    kuv::CSptDec::StripComment(&text[0], static_cast<uint32_t>(length));
    return text;
}

TEST(SptDecTest, StripCommentBlanksCommentsInPlace)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"BG \"a;b\" ; c\r\nX", "BG \"a;b\"    \r\nX"},
        {"// x\r\nA//b", "    \r\nA   "},
        {"@1 = 2 * 3\r\n", "@1 = 2    \r\n"},
        {"Wait 1 / 2\r\n", "Wait 1 / 2\r\n"},
        // A block takes its line ends and the rest of its closing line.
        {"A /* x\r\ny */ z\r\nB", "A " + std::string(12, ' ') + "\r\nB"},
        {"A /*/ x\r\nB", "A " + std::string(8, ' ')},
        {"A /* x\r\nB", "A " + std::string(7, ' ')},
        // Quotes protect comment characters, also across lines and when never closed.
        {"\"a\r\n;b\" ;c", "\"a\r\n;b\"   "},
        {"\"a;b\r\n;c", "\"a;b\r\n;c"},
        {"S \"/*\" x */\r\n", "S \"/*\" x   \r\n"},
        // A lead byte takes a trail byte with it, so that byte cannot open a quote ...
        {"\x81\x7B\";x", "\x81\x7B\";x"},
        {"\x81\x40;x", "\x81\x40  "},
        // ... but a quote is never a trail byte: after a lone lead byte it opens a string.
        {"\x81\";x", "\x81\";x"},
        {"ソ;x\r\n", "ソ  \r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string once = Blanked(c.in, c.in.size() + 1);
        EXPECT_EQ(once, c.out) << c.in;
        // Blanking writes spaces and removes nothing, so offsets into the text stay valid.
        EXPECT_EQ(once.size(), c.in.size()) << c.in;
        EXPECT_EQ(Blanked(once, once.size() + 1), once) << "twice: " << c.in;
    }
}

TEST(SptDecTest, StripCommentStaysInsideItsBounds)
{
    // Neither past the given length nor past a NUL.
    EXPECT_EQ(Blanked(std::string("A;b;c"), 3), "A  ;c");
    // The explicit size 6 keeps the NUL and the ";c" behind it in the string; a plain literal
    // would stop after "A;b".
    std::string withNul("A;b\0;c", 6);
    EXPECT_EQ(Blanked(withNul, withNul.size()), std::string("A  \0;c", 6));
    EXPECT_FALSE(kuv::CSptDec::StripComment(nullptr, 4));
}

TEST(SptDecTest, FindCmdNeedsWholeNameAndSomethingAfterIt)
{
    std::vector<kuv::CMD_LIST> list(4);
    list[0].name = "BG";
    // An empty name must match nothing. If it counted as a prefix, it would catch lines before BG2
    // is reached.
    list[1].name = "";
    list[2].name = "BG2";
    list[3].name = "Wait";
    struct Case {
        const char* text;
        int index;
        int argsAt;   // offset of the argument position
    };
    // Names match without regard to case, and BG does not win over the longer BG2 although it
    // stands first. The argument position is past the blanks: tab and space after "bg2" give 5. At
    // a line end it stays there, so "BG\r\n" gives 2. Blanks with nothing behind them do not
    // match, nor does a bare "\n" after the name.
    const std::vector<Case> cases = {
        {"BG2 \"a\"\r\n", 2, 4}, {"bg2\t \"a\"", 2, 5}, {"BG \"a\"", 0, 3}, {"BG\r\n", 0, 2},
        {"BGX \"a\"\r\n", -1, 0}, {"BG   ", -1, 0}, {"BG", -1, 0}, {"B", -1, 0},
        {"", -1, 0}, {"WAIT 5", 3, 5}, {"Wait\n5\r\n", -1, 0},
    };
    for (const Case& c : cases) {
        const char* args = nullptr;
        EXPECT_EQ(kuv::CSptDec::FindCmd(c.text, list.data(), 4, &args), c.index) << c.text;
        if (c.index >= 0) {
            EXPECT_EQ(args - c.text, c.argsAt) << c.text;
        }
    }
    EXPECT_EQ(kuv::CSptDec::FindCmd(nullptr, list.data(), 4, nullptr), -1);
}

TEST(SptDecTest, NextCmdDecodesEachKindOfLine)
{
    Fixture f("BG \"a\"\r\n"
              "Wait 5\r\n"
              "  [start] rest\r\n"
              "@3 = 2 + 5\r\n"
              "#sub more\r\n"
              "Hello, world\r\n"
              "   ; only a comment\r\n"
              "BG2x\r\n"
              "[no close\r\n"
              "End");
    // BG has a string to read, but Wait has a number, so its record ends in "x".
    f.dec.readers = "s";
    std::string trace;
    f.dec.SetTraceSinkForTesting(&trace);
    struct Step {
        int result;
        std::string event;   // the host event or command run this line gave, "" for none
    };
    const std::vector<Step> steps = {
        {1, "BG sa"}, {0, "Wait x"}, {0, "label:start"}, {0, ""}, {0, "call:sub"},
        {0, "mes:Hello, world"}, {0, ""}, {0, "mes:BG2x"}, {0, ""}, {-1, ""},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const size_t before = f.host.events.size();
        EXPECT_EQ(f.dec.NextCmd(), steps[i].result) << "line " << i;
        // At most one new event per line, which makes back() below the event of this line and not
        // a leftover from an earlier one.
        ASSERT_LE(f.host.events.size(), before + 1) << "line " << i;
        const std::string event = f.host.events.size() > before ? f.host.events.back() : "";
        EXPECT_EQ(event, steps[i].event) << "line " << i;
    }
    // The assignment line gives no event, so its effect is checked here.
    EXPECT_EQ(f.vars.GetLocal(3), 7);
    EXPECT_EQ(f.host.steps, static_cast<int>(steps.size()));
    // The two trace lines take 16 and 14 characters, 30 together. The argument that Wait failed to
    // read is not in its trace.
    EXPECT_EQ(trace.substr(0, 30), "run : BG( \"a\" )\nrun : Wait( )\n");
    EXPECT_NE(trace.find("@3 = 7(2 + 5)\r\n"), std::string::npos);
    EXPECT_NE(trace.find(" mes = Hello, world\n"), std::string::npos);
}

TEST(SptDecTest, RunningPastTheLastLineFails)
{
    testsupport::LogCapture log;
    Fixture f("Hi\r\n");
    EXPECT_EQ(f.dec.NextCmd(), 0);
    EXPECT_EQ(f.dec.NextCmd(), -1);
    EXPECT_TRUE(log.Has("CSptDec::NextCmd(){ IsEffective( m_pNowBuff ) == false }"));

    Fixture failing("Cmd 1\r\nX\r\n");
    failing.dec.procResult = false;
    EXPECT_EQ(failing.dec.NextCmd(), -1);
    EXPECT_TRUE(log.Has("CSptDec::NextCmd(){ CMD_Proc( 4 ) == false }"));

    // Without a line end there is no following line to move to, so NextCmd fails even though Wait
    // is a known command.
    Fixture lastCommand("Wait 1");
    EXPECT_EQ(lastCommand.dec.NextCmd(), -1);
    EXPECT_TRUE(log.Has("CSptDec::NextCmd(){ m_pNowBuff == NULL }"));
}

TEST(SptDecTest, ArgumentReaders)
{
    struct Case {
        std::string line;
        std::string readers;
        std::string record;
    };
    // A number read right after the command name gives 0 if the line ends there, but the next read
    // fails. Junk after a value is skipped up to the comma. A variable reference gives its index
    // to 'v' and its value to 'n', and unset variables read as 0. Numbers too large for an int are
    // clamped to its limits.
    const std::vector<Case> cases = {
        {"Cmd 1, \"a\\\"b\", @2\r\n", "nsvn", "Cmd n1 sa\"b v2 x"},
        {"Cmd @3 , @G1, G4, -7\r\n", "nnnnn", "Cmd n30 n11 n4 n-7 x"},
        {"Cmd @9, @G9, @-1\r\n", "nnn", "Cmd n0 n0 n0"},
        // The next line's digits are not this command's argument.
        {"Cmd\r\n123\r\n", "nn", "Cmd n0 x"},
        {"Cmd 1; 2, 3\r\n", "nn", "Cmd n1 x"},
        {"Cmd 1 junk ソ, 2\r\n", "nn", "Cmd n1 n2"},
        // The second byte of "ソ" is a backslash byte; it does not escape the quote.
        {"Cmd \"ソ\", 5\r\n", "sn", "Cmd sソ n5"},
        {"Cmd abc\r\n", "s", "Cmd x"},
        {"Cmd \"abc\r\n", "s", "Cmd x"},
        {"Cmd 5\r\n", "v", "Cmd x"},
        {"Cmd @G5 junk, 6\r\n", "vn", "Cmd v5 n6"},
        {"Cmd 99999999999, -99999999999, +-3\r\n", "nnn", "Cmd n" + std::to_string(INT_MAX) +
                                                               " n" + std::to_string(INT_MIN) + " n0"},
    };
    for (const Case& c : cases) {
        // Not blanked, so the reader itself has to stop at the ";" in "Cmd 1; 2, 3".
        Fixture f(c.line, false);
        // The values 30 and 11 differ from the indexes 3 and 1, so a reader that returned the
        // index would show up.
        ASSERT_TRUE(f.vars.SetLocal(3, 30));
        ASSERT_TRUE(f.vars.SetGlobal(1, 11));
        f.dec.readers = c.readers;
        EXPECT_EQ(f.dec.NextCmd(), 1) << c.line;
        ASSERT_EQ(f.dec.runs.size(), 1u) << c.line;
        EXPECT_EQ(f.dec.runs[0], c.record) << c.line;
    }
}

TEST(SptDecTest, ReadersFailWithoutALine)
{
    Fixture f("");
    int number = 1;
    org::CString text;
    EXPECT_FALSE(f.dec.GetNum(number));
    EXPECT_FALSE(f.dec.GetString(text));
    EXPECT_FALSE(f.dec.GetVarNo(number));
    // A failed read leaves the caller's variable as it was.
    EXPECT_EQ(number, 1);
    EXPECT_EQ(f.dec.NextCmd(), -1);
}

TEST(SptDecTest, FindLabelMatchesLabelLinesOnly)
{
    // A name of 200 characters shows that long labels are not cut before they are compared.
    const std::string longName(200, 'L');
    Fixture f("Goto \"[a]\"\r\n"
              "say [a] here\r\n"
              "[a\r\n"
              "  [a] tail\r\n"
              "[ab]\r\n"
              "[ソ]\r\n"
              "[" + longName + "]\r\n");
    const std::string& t = f.text;
    // The offset is that of the "[" and not of the line start, hence the 2 for the leading blanks.
    // The three lines before it hold "[a" but are not label lines for it.
    EXPECT_EQ(f.dec.FindLabel("a"), static_cast<int64_t>(t.find("  [a] tail") + 2));
    EXPECT_EQ(f.dec.FindLabel("ab"), static_cast<int64_t>(t.find("[ab]")));
    EXPECT_EQ(f.dec.FindLabel("ソ"), static_cast<int64_t>(t.find("[ソ]")));
    EXPECT_EQ(f.dec.FindLabel(longName.c_str()), static_cast<int64_t>(t.find("[" + longName)));
    // Label names are case-sensitive, unlike command names, and "b" must not match the end of
    // "ab".
    EXPECT_EQ(f.dec.FindLabel("A"), -1);
    EXPECT_EQ(f.dec.FindLabel("b"), -1);
    EXPECT_EQ(f.dec.FindLabel(nullptr), -1);

    // Decoding from the found label line reports the label.
    ASSERT_TRUE(f.dec.SetPosition(static_cast<uint32_t>(f.dec.FindLabel("a"))));
    EXPECT_EQ(f.dec.NextCmd(), 0);
    EXPECT_EQ(f.host.events, std::vector<std::string>{"label:a"});
}

TEST(SptDecTest, PositionsOutsideTheTextAreRefused)
{
    Fixture f("A\r\nB\r\n");
    const uint32_t length = f.dec.GetTextLength();
    // The length leaves out the NUL: 7 bytes were given to SetText, 6 are text. Position 5 is
    // therefore the last one accepted.
    ASSERT_EQ(length, 6u);
    EXPECT_TRUE(f.dec.SetPosition(3));
    EXPECT_EQ(f.dec.GetReadOffset(), 3);
    EXPECT_TRUE(f.dec.IsJumped());
    EXPECT_TRUE(f.dec.SetPosition(length - 1));
    for (const uint32_t bad : {length, length + 1, 0xFFFFFFFFu}) {
        EXPECT_FALSE(f.dec.SetPosition(bad)) << bad;
        // A refused position leaves the read offset where it was.
        EXPECT_EQ(f.dec.GetReadOffset(), length - 1);
    }
    char noTerminator[2] = {'A', 'B'};
    // A refused text also drops the previous one: the offset becomes -1 and even position 0 is
    // refused afterwards.
    EXPECT_FALSE(f.dec.SetText(noTerminator, 2));
    EXPECT_EQ(f.dec.GetReadOffset(), -1);
    EXPECT_FALSE(f.dec.SetPosition(0));
}

TEST(SptDecTest, Assignments)
{
    struct Case {
        std::string line;
        int result;
        int index;          // -1: nothing may change
        bool global;
        // Only the low 16 bits are kept, so 70000 is stored as 4464.
        int value;
        // The local store grows to the next multiple of 8 above index + 1: index 1 gives 8, index
        // 7 gives 16 and index 100 gives 104. It stays 0 when nothing local is written.
        int localCount;
    };
    const std::vector<Case> cases = {
        // Everything from "*" on is blanked at load.
        {"@1 = 3 * 4\r\n", 0, 1, false, 3, 8},
        {"@G2 = 5 + 1\r\n", 0, 2, true, 6, 0},
        {"@G0 = @G0 + 1\r\n", 0, 0, true, 1, 0},
        {"@100=1\r\n", 0, 100, false, 1, 104},
        {"@7 = 1\r\n", 0, 7, false, 1, 16},
        {"@1 = 70000\r\n", 0, 1, false, 70000 - 65536, 8},
        {"@4 = 10 / 0\r\n", -1, -1, false, 0, 0},
        {"@-1 = 5\r\n", -1, -1, false, 0, 0},
        {"@5 3\r\n", 0, -1, false, 0, 0},
        {"@6 = \r\n", 0, -1, false, 0, 0},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        Fixture f(c.line);
        EXPECT_EQ(f.dec.NextCmd(), c.result) << c.line;
        EXPECT_EQ(f.vars.GetLocalCount(), c.localCount) << c.line;
        if (c.index >= 0) {
            EXPECT_EQ(c.global ? f.vars.GetGlobal(c.index) : f.vars.GetLocal(c.index), c.value) << c.line;
        } else {
            EXPECT_EQ(f.vars.GetGlobalCount(), 0) << c.line;
        }
        // Only a global assignment writes the system save.
        EXPECT_EQ(f.host.events, c.global ? std::vector<std::string>{"save"} : std::vector<std::string>{})
            << c.line;
        // Division by zero and a negative index fail and are logged. A line without "=" or without
        // a value is passed over with result 0 and no log entry.
        EXPECT_EQ(log.Has("CSptDec::NextCmd(){ Assign() == false }"), c.result < 0) << c.line;
    }
}

TEST(SptDecTest, CallsIntoTheCommonScript)
{
    // The name ends at the blank, so "more" is ignored. The line is 9 characters plus its line
    // end, which puts the next line at 11.
    Fixture f("#sub more\r\nNext\r\n");
    EXPECT_EQ(f.dec.NextCmd(), 0);
    EXPECT_EQ(f.host.events, std::vector<std::string>{"call:sub"});
    // The caller goes on (returns) at the following line.
    EXPECT_EQ(f.dec.GetReadOffset(), 11);
    EXPECT_EQ(f.dec.GetLineStartOffset(), 11);

    Fixture refused("#sub\r\nNext\r\n");
    refused.host.callResult = false;
    EXPECT_EQ(refused.dec.NextCmd(), -1);
    // A refused call leaves the decoder without a read position.
    EXPECT_EQ(refused.dec.GetReadOffset(), -1);

    Fixture unterminated("#sub");
    EXPECT_EQ(unterminated.dec.NextCmd(), -1);
    // The missing line end is found before the host is asked, so no call is recorded.
    EXPECT_TRUE(unterminated.host.events.empty());
}

TEST(SptDecTest, EmptyTableFailsInitialize)
{
    testsupport::LogCapture log;
    // Built without the fixture, whose constructor expects Initialize to succeed.
    TestDec dec({});
    EXPECT_FALSE(dec.Initialize());
    EXPECT_TRUE(log.Has("CSptDec nCmdCnt = 0"));
}

}  // namespace
