/*
 * Tests the script variables, the event flag bytes and the table of read labels, each through its
 * setters, its getters and its saved byte block. Expected blocks are built by hand from the U32,
 * Item and Label helpers and compared with what a save leaves in MemoryArchive; loads take a plain
 * pointer and size, so damaged input is just a string. LogCapture receives the error log while it
 * lives, which lets a test count the messages a refusal leaves. Most refusal tests first store a
 * known value and then check that the failed call left it alone.
 */
#include "engine/script/Variables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/ErrLog.h"

namespace {

// A growing in-memory stream; writes beyond `limit` bytes are cut short, as a full disk would.
class MemoryArchive : public org::IArchive {
public:
    // The default limit never cuts a write short; a small one makes a save fail partway.
    explicit MemoryArchive(size_t limit = SIZE_MAX) : m_limit(limit) {}

    // Seek and Read do nothing because loads in these tests work on the bytes in memory and never
    // read from an archive.
    uint32_t Seek(int32_t, int) override { return 0; }
    uint32_t GetPosition() const override { return static_cast<uint32_t>(bytes.size()); }
    uint32_t Read(void*, uint32_t) override { return 0; }
    uint32_t Write(const void* source, uint32_t count) override
    {
        // Cannot wrap below zero, since no write lets bytes grow past the limit. With a limit of
        // 10 and 4 bytes held, a write of 16 stores 6 and returns 6, and the caller has to notice
        // the short count.
        const size_t room = m_limit - bytes.size();
        const size_t n = count < room ? count : room;
        bytes.append(static_cast<const char*>(source), n);
        return static_cast<uint32_t>(n);
    }
    bool IsEOF() const override { return true; }
    uint32_t GetLength() const override { return static_cast<uint32_t>(bytes.size()); }

    std::string bytes;

private:
    size_t m_limit;
};

// Collects error log texts while it lives. The destructor sets the sink to null instead of
// restoring an earlier one, so two captures must not overlap: the end of the inner one would
// silence the outer.
class LogCapture : public kuv::IErrLogSink {
public:
    LogCapture() { kuv::SetErrLogSink(this); }
    ~LogCapture() override { kuv::SetErrLogSink(nullptr); }
    void OnErrLog(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// Four bytes, lowest first, whatever the byte order of the host: 0x01020304 gives 04 03 02 01.
std::string U32(uint32_t value)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(value >> (8 * i));
    return s;
}

// One type byte, the text's length as four bytes, then the text without a terminator. Item(1, "s")
// is the six bytes 01 01 00 00 00 73.
std::string Item(char type, const std::string& text)
{
    return std::string(1, type) + U32(static_cast<uint32_t>(text.size())) + text;
}

// A label item has its maximum after the text, outside the item's length field, so a reader has to
// take four more bytes once the text ends.
std::string Label(const std::string& text, uint32_t maximum)
{
    return Item(2, text) + U32(maximum);
}

std::string Str(const org::CString& text)
{
    // A std::string must not be built from a null pointer, so a null buffer is replaced by an
    // empty literal.
    return std::string(text.GetBuffer() == nullptr ? "" : text.GetBuffer(), text.GetLength());
}

// "name:label=max,label=max;" per script record.
std::string Dump(const kuv::CReadTracker& tracker)
{
    std::string out;
    for (const kuv::READ_SCRIPT& script : tracker.GetScripts()) {
        out += Str(script.name) + ":";
        // An empty label prints nothing before the equals sign, so a script whose one record has
        // no label shows as "s2:=0,;".
        for (const kuv::READ_LABEL& record : script.labels) {
            out += Str(record.label) + "=" + std::to_string(record.maximum) + ",";
        }
        out += ";";
    }
    return out;
}

// Passes the size explicitly because the blocks contain zero bytes, which would end a C string
// early.
bool LoadTable(kuv::CReadTracker& tracker, const std::string& block)
{
    return tracker.LoadReadTable(block.data(), static_cast<int32_t>(block.size()));
}

// The sizes fit ((index + 1) / 8 + 1) * 8 in whole numbers, which leaves a spare entry after the
// index: 6 gives 8, but 7 already gives 16. Index 32767 would give 32776 and is held at 32768.
TEST(VariablesTest, GrowthRuleAndCap)
{
    const struct {
        int32_t index;
        int32_t size;
    } cases[] = {
        {0, 8}, {6, 8}, {7, 16}, {8, 16}, {15, 24}, {100, 104}, {32759, 32768},
        {32760, 32768}, {32767, 32768},                        // capped: never past kMaxVariables
        {-1, 0}, {32768, 0}, {INT_MAX, 0}, {INT_MIN, 0},       // no such variable
    };
    for (const auto& c : cases) EXPECT_EQ(kuv::VariableArraySize(c.index), c.size) << c.index;

    // Writes grow by the rule, keep old entries, and never shrink.
    kuv::CSptVariables vars;
    // The order matters: 2 and 0 come after larger indices, so a size computed from the index
    // alone would show up as a shrunken array.
    const struct {
        int32_t index;
        int32_t count;
    } writes[] = {{3, 8}, {7, 8}, {8, 16}, {2, 16}, {100, 104}, {0, 104}};
    for (const auto& w : writes) {
        ASSERT_TRUE(vars.SetLocal(w.index, w.index + 1000));
        EXPECT_EQ(vars.GetLocalCount(), w.count) << w.index;
    }
    // Read back only after the last growth. Each value is its index plus 1000, so an entry lost or
    // moved while growing cannot pass for another.
    for (const auto& w : writes) EXPECT_EQ(vars.GetLocal(w.index), w.index + 1000);
    // Inside the 104 entries but never written: growth fills new entries with zero.
    EXPECT_EQ(vars.GetLocal(50), 0);
    EXPECT_EQ(vars.GetGlobalCount(), 0);   // the two arrays are separate

    ASSERT_TRUE(vars.SetGlobal(3, 9));     // global 3 on an empty array: 8 entries
    EXPECT_EQ(vars.GetGlobalCount(), 8);
}

TEST(VariablesTest, ValuesAreSixteenBitAndOutOfRangeReadsZero)
{
    // Only the low 16 bits are kept and read back as signed: 40000 becomes 40000 - 65536 = -25536,
    // and INT_MAX ends in FFFF, which is -1.
    const struct {
        int32_t written;
        int32_t read;
    } cases[] = {
        {0, 0}, {1234, 1234}, {-1, -1}, {32767, 32767}, {-32768, -32768},
        {32768, -32768}, {40000, -25536}, {65535, -1}, {65536, 0}, {-32769, 32767},
        {INT_MAX, -1}, {INT_MIN, 0},
    };
    kuv::CSptVariables vars;
    for (const auto& c : cases) {
        // A value that does not fit is still accepted; only a bad index makes the setter fail.
        ASSERT_TRUE(vars.SetGlobal(5, c.written));
        EXPECT_EQ(vars.GetGlobal(5), c.read) << c.written;
        ASSERT_TRUE(vars.SetLocal(5, c.written));
        EXPECT_EQ(vars.GetLocal(5), c.read) << c.written;
    }

    // The evaluator's view: existence is reported, a missing variable reads 0.
    const kuv::IScriptVariables& view = vars;
    ASSERT_TRUE(vars.SetLocal(2, -7));
    // A value no lookup here should give, so the checks for 0 prove that the output is written
    // even when the variable is missing.
    int32_t value = 99;
    EXPECT_TRUE(view.GetLocal(2, value));
    EXPECT_EQ(value, -7);
    EXPECT_TRUE(view.GetLocal(7, value));   // inside the grown array
    EXPECT_EQ(value, 0);
    // The writes to 5 and 2 left 8 entries, so 8 is the first index that does not exist, while 7
    // above does.
    for (int32_t index : {8, -1, INT_MIN, 32767}) {
        value = 99;
        EXPECT_FALSE(view.GetLocal(index, value)) << index;
        EXPECT_EQ(value, 0);
        EXPECT_EQ(vars.GetLocal(index), 0);
    }
    value = 99;
    EXPECT_FALSE(view.GetGlobal(100, value));
    EXPECT_EQ(value, 0);
}

TEST(VariablesTest, WritesOutsideTheCapAreRefused)
{
    LogCapture log;
    kuv::CSptVariables vars;
    ASSERT_TRUE(vars.SetLocal(1, 5));
    // Four indices, each tried on both arrays, give the eight log lines counted below, local
    // before global.
    for (int32_t index : {-1, INT_MIN, kuv::kMaxVariables, INT_MAX}) {
        EXPECT_FALSE(vars.SetLocal(index, 1)) << index;
        EXPECT_FALSE(vars.SetGlobal(index, 1)) << index;
    }
    EXPECT_EQ(vars.GetLocalCount(), 8);
    EXPECT_EQ(vars.GetGlobalCount(), 0);
    EXPECT_EQ(vars.GetLocal(1), 5);
    ASSERT_EQ(log.lines.size(), 8u);
    EXPECT_EQ(log.lines[0], "CSptVariables::SetLocal(){ index -1 out of range }\n");
    EXPECT_EQ(log.lines[1], "CSptVariables::SetGlobal(){ index -1 out of range }\n");

    ASSERT_TRUE(vars.SetGlobal(kuv::kMaxVariables - 1, 3));   // the highest variable works
    EXPECT_EQ(vars.GetGlobalCount(), kuv::kMaxVariables);
    EXPECT_EQ(vars.GetGlobal(kuv::kMaxVariables - 1), 3);
}

TEST(VariablesTest, VariableBlocksRoundTrip)
{
    kuv::CSptVariables vars;
    ASSERT_TRUE(vars.SetGlobal(0, 0x1234));
    ASSERT_TRUE(vars.SetGlobal(1, -2));
    MemoryArchive file;
    ASSERT_TRUE(vars.SaveGlobals(&file));
    // The whole grown array is saved, not just the entries written: 8 values of 2 bytes make 16.
    // 0x1234 is stored as 34 12 and -2 as FE FF, followed by zeros for the six unset entries.
    std::string expected = U32(16) + std::string("\x34\x12\xFE\xFF", 4) + std::string(12, '\0');
    EXPECT_EQ(file.bytes, expected);

    MemoryArchive empty;
    ASSERT_TRUE(vars.SaveLocals(&empty));
    EXPECT_EQ(empty.bytes, U32(0));

    // Loading sets values by index into the other array, leaving other values as they were.
    kuv::CSptVariables loaded;
    ASSERT_TRUE(loaded.SetLocal(20, 77));
    // Bytes after the block must be left alone. The used count, here 4 + 16 = 20, tells the caller
    // where the next block starts.
    const std::string block = file.bytes + "trailing";
    uint32_t used = 0;
    ASSERT_TRUE(loaded.LoadLocals(block.data(), static_cast<uint32_t>(block.size()), &used));
    EXPECT_EQ(used, file.bytes.size());
    EXPECT_EQ(loaded.GetLocal(0), 0x1234);
    EXPECT_EQ(loaded.GetLocal(1), -2);
    EXPECT_EQ(loaded.GetLocal(20), 77);
    // Entry 20 had already grown the array to 24, and loading 8 values does not cut it back.
    EXPECT_EQ(loaded.GetLocalCount(), 24);

    // An odd final byte is skipped, but counted in the block's size.
    const std::string odd = U32(3) + std::string("\x05\x00\x09", 3);
    kuv::CSptVariables oddVars;
    ASSERT_TRUE(oddVars.LoadGlobals(odd.data(), static_cast<uint32_t>(odd.size()), &used));
    // 4 bytes of length plus all 3 data bytes, so a following block is still found at the right
    // place.
    EXPECT_EQ(used, 7u);
    EXPECT_EQ(oddVars.GetGlobal(0), 5);
    EXPECT_EQ(oddVars.GetGlobalCount(), 8);

    EXPECT_FALSE(vars.SaveGlobals(nullptr));
    MemoryArchive full(10);   // the disk fills up inside the values
    EXPECT_FALSE(vars.SaveGlobals(&full));
}

TEST(VariablesTest, CorruptVariableBlocksChangeNothing)
{
    // One value more than the cap, with all its bytes present, so that only the check against the
    // cap can refuse it.
    const std::string tooMany = U32(2 * (kuv::kMaxVariables + 1)) +
                                std::string(2 * (kuv::kMaxVariables + 1), '\x01');
    const struct {
        const char* name;
        std::string block;
    } cases[] = {
        {"empty", ""},
        {"short length field", std::string("\x02\x00", 2)},
        {"length past data", U32(4) + std::string("\x01\x00\x02", 3)},
        {"huge length", U32(0xFFFFFFFFu) + std::string(8, '\x01')},
        {"too many values", tooMany},
    };
    for (const auto& c : cases) {
        LogCapture log;
        kuv::CSptVariables vars;
        ASSERT_TRUE(vars.SetGlobal(0, 42));
        // A marker: a failed load must leave the caller's count untouched as well as the
        // variables.
        uint32_t used = 1234;
        EXPECT_FALSE(vars.LoadGlobals(c.block.data(), static_cast<uint32_t>(c.block.size()), &used))
            << c.name;
        EXPECT_EQ(used, 1234u) << c.name;
        EXPECT_EQ(vars.GetGlobal(0), 42) << c.name;
        EXPECT_EQ(vars.GetGlobalCount(), 8) << c.name;
        EXPECT_EQ(log.lines.size(), 1u) << c.name;
    }
    LogCapture log;
    kuv::CSptVariables vars;
    EXPECT_FALSE(vars.LoadLocals(nullptr, 10, nullptr));
}

TEST(VariablesTest, EventFlags)
{
    kuv::CEventFlags flags;
    ASSERT_TRUE(flags.SetEventFlag(3, 0));
    EXPECT_EQ(flags.GetCount(), 5);   // index + 2
    ASSERT_TRUE(flags.SetEventFlag(3, 7));
    ASSERT_TRUE(flags.SetEventFlag(1, 2));
    EXPECT_EQ(flags.GetCount(), 5);   // below the count: no growth
    // Bit 0 is the lowest, so bits 0 and 7 together give 0x01 + 0x80 = 0x81.
    EXPECT_EQ(flags.GetByte(3), 0x81);
    EXPECT_EQ(flags.GetByte(1), 0x04);
    EXPECT_TRUE(flags.IsEventFlag(3, 7));
    EXPECT_FALSE(flags.IsEventFlag(3, 6));
    EXPECT_FALSE(flags.IsEventFlag(40, 0));
    EXPECT_EQ(flags.GetByte(-1), 0);

    LogCapture log;
    // The pairs with index 10 lie beyond the 5 bytes held, so growing before checking the bit
    // would change the count. Bit 32 matters too: shifting a 32-bit int that far is undefined, so
    // the range has to be checked before the shift.
    const struct {
        int32_t index;
        int32_t bit;
    } refused[] = {{0, -1}, {0, 8}, {10, 31}, {10, 32}, {-1, 0}, {kuv::kMaxEventBytes, 0}, {INT_MAX, 1}};
    for (const auto& r : refused) {
        EXPECT_FALSE(flags.SetEventFlag(r.index, r.bit)) << r.index << "/" << r.bit;
    }
    EXPECT_EQ(log.lines.size(), std::size(refused));
    EXPECT_EQ(log.lines[1], "CEventFlags::SetEventFlag(){ bit 8 out of range }\n");
    EXPECT_EQ(flags.GetCount(), 5);   // a refused bit does not grow the array
    EXPECT_EQ(flags.GetByte(0), 0);

    // Index + 2 would be one more than the cap here, so the count is held at the cap.
    ASSERT_TRUE(flags.SetEventFlag(kuv::kMaxEventBytes - 1, 1));   // growth stops at the cap
    EXPECT_EQ(flags.GetCount(), kuv::kMaxEventBytes);
}

TEST(VariablesTest, EventFlagBlocks)
{
    kuv::CEventFlags flags;
    ASSERT_TRUE(flags.SetEventFlag(1, 0));
    ASSERT_TRUE(flags.SetEventFlag(0, 6));
    MemoryArchive file;
    ASSERT_TRUE(flags.SaveBlock(&file));
    // Setting a flag in byte 1 made 3 bytes. Bit 6 of byte 0 is 0x40, bit 0 of byte 1 is 0x01, and
    // the spare last byte is saved too.
    EXPECT_EQ(file.bytes, U32(3) + std::string("\x40\x01\x00", 3));

    kuv::CEventFlags loaded;
    ASSERT_TRUE(loaded.SetEventFlag(5, 3));   // replaced only where the block has bytes
    const std::string block = U32(2) + "\x11\x22" + "rest";
    uint32_t used = 0;
    ASSERT_TRUE(loaded.LoadBlock(block.data(), static_cast<uint32_t>(block.size()), &used));
    EXPECT_EQ(used, 6u);
    EXPECT_EQ(loaded.GetByte(0), 0x11);
    EXPECT_EQ(loaded.GetByte(1), 0x22);
    EXPECT_EQ(loaded.GetByte(5), 0x08);
    // Still the 5 + 2 bytes from the flag set before loading; a shorter block does not shrink the
    // array.
    EXPECT_EQ(loaded.GetCount(), 7);

    kuv::CEventFlags roundTrip;
    ASSERT_TRUE(roundTrip.LoadBlock(file.bytes.data(), static_cast<uint32_t>(file.bytes.size()), nullptr));
    EXPECT_EQ(roundTrip.GetByte(0), 0x40);
    EXPECT_EQ(roundTrip.GetByte(1), 0x01);
    EXPECT_EQ(roundTrip.GetCount(), 4);   // the last byte read grows the array to its index + 2

    // In order: no data, a cut length field, one byte too few, a length that would wrap to 3 if 4
    // were added in 32 bits, and a complete block one byte over the cap.
    const std::string corrupt[] = {
        "",
        std::string("\x01\x00\x00", 3),
        U32(5) + "abcd",
        U32(0xFFFFFFFFu) + "abcd",
        U32(kuv::kMaxEventBytes + 1) + std::string(kuv::kMaxEventBytes + 1, '\x01'),
    };
    LogCapture log;
    for (const std::string& c : corrupt) {
        EXPECT_FALSE(loaded.LoadBlock(c.data(), static_cast<uint32_t>(c.size()), &used)) << c.size();
    }
    EXPECT_EQ(log.lines.size(), std::size(corrupt));
    EXPECT_EQ(loaded.GetByte(0), 0x11);
    EXPECT_EQ(loaded.GetCount(), 7);
    EXPECT_FALSE(flags.SaveBlock(nullptr));
    // The block needs 7 bytes, so the length fits but only one of the three flag bytes does.
    MemoryArchive full(5);
    EXPECT_FALSE(flags.SaveBlock(&full));
}

TEST(VariablesTest, FindReadLabel)
{
    kuv::CReadTracker tracker;
    // A lookup adds the script and label it does not find, with a maximum of 0. The pointer is
    // compared again after "a" joins the same script, so records must keep their address when
    // others are added.
    kuv::READ_LABEL* a = tracker.FindReadLabel("s1", "A");
    EXPECT_EQ(tracker.FindReadLabel("s1", "A"), a);
    EXPECT_NE(tracker.FindReadLabel("s1", "a"), a);      // exact bytes, case counts
    EXPECT_EQ(tracker.FindReadLabel("s1", nullptr), a);  // null: the script's first record
    kuv::READ_LABEL* empty = tracker.FindReadLabel("s2", nullptr);   // none yet: empty label
    EXPECT_EQ(tracker.FindReadLabel("s2", ""), empty);
    tracker.FindReadLabel("S1", "A");
    EXPECT_EQ(Dump(tracker), "s1:A=0,a=0,;s2:=0,;S1:A=0,;");
}

// The results fit a maximum that holds the highest finished step, with a line counting as read
// when its step is not above it. A step finishes when the next one is counted or another label is
// set. Visit 1 therefore saves 0, visit 2 saves 1, and in visit 3 step 1 is read while step 2 is
// not.
TEST(VariablesTest, ReadTrackingAcrossVisits)
{
    // Visit 1: a message right after the label, then the player quits (no label closes it).
    kuv::CReadTracker first;
    EXPECT_FALSE(first.IsRead());   // no current record
    first.SetLabel("main", "A");
    first.CountStep();
    EXPECT_FALSE(first.IsRead());
    MemoryArchive save1;
    ASSERT_TRUE(first.SaveReadTable(&save1));

    // Visit 2: still unread; this time the next line starts decoding before the quit.
    kuv::CReadTracker second;
    ASSERT_TRUE(LoadTable(second, save1.bytes));
    second.SetLabel("main", "A");
    second.CountStep();
    EXPECT_FALSE(second.IsRead());
    second.CountStep();
    EXPECT_FALSE(second.IsRead());
    MemoryArchive save2;
    ASSERT_TRUE(second.SaveReadTable(&save2));

    // Visit 3: line 1 is read, line 2 (on screen when the player left) is not.
    kuv::CReadTracker third;
    ASSERT_TRUE(LoadTable(third, save2.bytes));
    third.SetLabel("main", "A");
    third.CountStep();
    EXPECT_TRUE(third.IsRead());
    third.CountStep();
    EXPECT_FALSE(third.IsRead());

    // A restored save (from the table of visit 2): label made current, then the stored step
    // counter, the one at save time minus one; the restored line, decoded again, counts as before.
    const struct {
        // With the saved maximum of 1, a stored 0 counts up to step 1, which is read, and a stored
        // 1 counts up to step 2, which is not.
        int stored;
        bool read;
    } restores[] = {{0, true}, {1, false}};   // line 1 / line 2 on screen at save time
    for (const auto& r : restores) {
        kuv::CReadTracker restored;
        ASSERT_TRUE(LoadTable(restored, save2.bytes));
        restored.SetLabel("main", "A");
        restored.SetStepCounter(r.stored);
        restored.CountStep();
        EXPECT_EQ(restored.GetStepCounter(), r.stored + 1);
        EXPECT_EQ(restored.IsRead(), r.read) << r.stored;
    }

    // A call into the common script: null label, one line, then the called label.
    kuv::CReadTracker call;
    call.SetLabel("main", "A");
    call.SetLabel("glo", nullptr);
    call.CountStep();
    call.SetLabel("glo", "SUB");
    // Setting SUB closed the unnamed record with its one line, hence the 1. A and SUB had no step
    // counted, so they stay at 0.
    EXPECT_EQ(Dump(call), "main:A=0,;glo:=1,SUB=0,;");
    EXPECT_EQ(call.GetCurrentRecord(), call.FindReadLabel("glo", "SUB"));
}

TEST(VariablesTest, ReadTableBlockRoundTrip)
{
    kuv::CReadTracker tracker;
    MemoryArchive nothing;
    ASSERT_TRUE(tracker.SaveReadTable(&nothing));
    EXPECT_EQ(nothing.bytes, "");   // no records: not even the end byte

    tracker.FindReadLabel("s", "L1")->maximum = 3;
    tracker.FindReadLabel("s", "L2")->maximum = 0x01020304;
    tracker.FindReadLabel("t", "");
    MemoryArchive file;
    ASSERT_TRUE(tracker.SaveReadTable(&file));
    // No counts are stored: labels belong to the script item before them, and the FF byte alone
    // marks the end. The empty label of "t" still takes a full item and its maximum.
    const std::string expected = Item(1, "s") + Label("L1", 3) + Label("L2", 0x01020304) +
                                 Item(1, "t") + Label("", 0) + "\xFF";
    EXPECT_EQ(file.bytes, expected);

    // Records are appended to those that exist; two scripts of one name both stay, lookups find
    // the first, and both are written back.
    kuv::CReadTracker loaded;
    loaded.FindReadLabel("s", "X");
    ASSERT_TRUE(LoadTable(loaded, file.bytes));
    EXPECT_EQ(Dump(loaded), "s:X=0,;s:L1=3,L2=16909060,;t:=0,;");
    // The second "s" holds L1 with 3, but the lookup stops at the first "s" and adds a new L1
    // there with 0.
    EXPECT_EQ(loaded.FindReadLabel("s", "L1")->maximum, 0);   // the first "s" gains a record
    MemoryArchive again;
    ASSERT_TRUE(loaded.SaveReadTable(&again));
    // The first "s" now has X and L1; the appended scripts follow unchanged, and expected already
    // ends with the end byte.
    EXPECT_EQ(again.bytes, Item(1, "s") + Label("X", 0) + Label("L1", 0) + expected);

    EXPECT_FALSE(tracker.SaveReadTable(nullptr));
    MemoryArchive full(expected.size() - 1);   // no room for the end byte
    EXPECT_FALSE(tracker.SaveReadTable(&full));
}

TEST(VariablesTest, CorruptReadTablesAppendNothing)
{
    // A valid start without an end item. Cases built on it fail only after good records have been
    // parsed, so a loader that appended as it went would leave "s" behind.
    const std::string good = Item(1, "s") + Label("L", 2);
    const struct {
        const char* name;
        std::string block;
    } cases[] = {
        {"unknown item", good + "\x03"},
        {"label before any script", Label("L", 1) + "\xFF"},
        {"script name past the end", Item(1, "abc").substr(0, 7)},
        {"huge script length", std::string(1, 1) + U32(0xFFFFFFF0u) + "ab\xFF"},
        {"label without its maximum", good + Item(2, "M") + "\xFF"},
        {"short length field", good + std::string("\x02\x01\x00", 3)},
        {"no end item", good},
        {"end item missing after a valid prefix", good + Item(1, "t")},
    };
    for (const auto& c : cases) {
        LogCapture log;
        kuv::CReadTracker tracker;
        // An existing record, so the dump shows that a failed load neither adds to the table nor
        // clears it.
        tracker.SetLabel("keep", "K");
        EXPECT_FALSE(LoadTable(tracker, c.block)) << c.name;
        EXPECT_EQ(Dump(tracker), "keep:K=0,;") << c.name;
        EXPECT_EQ(log.lines.size(), 1u) << c.name;
    }
    kuv::CReadTracker tracker;
    EXPECT_FALSE(tracker.LoadReadTable(nullptr, 5));
    // The size decides, not the pointer: a valid end byte is there, but a size of 0 or below means
    // no data. The size is signed, so -1 must be caught before it is used as an unsigned length.
    EXPECT_FALSE(tracker.LoadReadTable("\xFF", 0));
    EXPECT_FALSE(tracker.LoadReadTable("\xFF", -1));
    EXPECT_TRUE(tracker.LoadReadTable("\xFF", 1));   // an end item alone: nothing to add
    EXPECT_TRUE(tracker.GetScripts().empty());
}

}  // namespace
