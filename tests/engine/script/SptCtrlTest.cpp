#include "engine/script/SptCtrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/FileCtrl.h"
#include "engine/script/SptHost.h"
#include "foundation/Archive.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/script/RecordingSptHost.h"
#include "tests/support/TempDir.h"

namespace {

using RecordingHost = testsupport::RecordingSptHost;
using TestCtrl = kuv::CSptCtrl;

// Scripts in a temporary folder, found through the search folder "scr".
class SptCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kuv::CFileCtrl::ResetForTesting();
        ctrl.SetAppHost(&host);
        host.SetCtrl(&ctrl);
        ASSERT_TRUE(ctrl.AddFolder("scr"));
        ASSERT_TRUE(ctrl.Initialize(16));
        Write("glo.txt", "junk [x]\r\n[sub]\r\nin glo\r\nReturn\r\n[other]\r\nother\r\nReturn\r\n");
    }
    void TearDown() override { kuv::CFileCtrl::ResetForTesting(); }

    void Write(const std::string& name, const std::string& text) { dir.WriteHostFile("scr/" + name, text); }
    // Runs n ticks and returns what the host saw.
    std::vector<std::string> Ticks(int n)
    {
        host.events.clear();
        for (int i = 0; i < n; ++i) ctrl.TimerProc();
        return host.events;
    }
    std::string NowName() const { return org::ToStdString(ctrl.GetNowFrame()->name); }
    std::string NowLabel() const { return org::ToStdString(ctrl.GetNowFrame()->label); }

    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir cwd{dir.HostPath()};
    RecordingHost host;
    TestCtrl ctrl;
};

using Events = std::vector<std::string>;

// A stream over a block that remembers the largest read it was asked for.
class ReadSizeRecorder : public org::CArchiveBuffer {
public:
    ReadSizeRecorder(const std::string& block, uint32_t* largest)
        : org::CArchiveBuffer(static_cast<const void*>(block.data()), static_cast<uint32_t>(block.size())),
          m_largest(largest)
    {
    }
    uint32_t Read(void* destination, uint32_t count) override
    {
        if (count > *m_largest) *m_largest = count;
        return org::CArchiveBuffer::Read(destination, count);
    }

private:
    uint32_t* m_largest;
};

TEST_F(SptCtrlTest, CallIntoGloReturnsToTheLineAfterTheCall)
{
    Write("main.txt", "hello\r\n#sub\r\nafter\r\n");
    ASSERT_TRUE(ctrl.LoadScript("main", nullptr, 0));
    ctrl.Run();

    EXPECT_EQ(Ticks(1), Events{"mes:hello"});
    EXPECT_EQ(Ticks(1), Events{});   // the call line pushes glo and jumps to [sub]
    ASSERT_EQ(ctrl.GetFrameCount(), 2);
    EXPECT_EQ(NowName(), "glo");
    EXPECT_EQ(ctrl.GetLineStartOffset(), 10);
    EXPECT_EQ(Ticks(1), Events{});   // the label line ends its tick
    EXPECT_EQ(NowLabel(), "sub");
    EXPECT_EQ(Ticks(1), Events{"mes:in glo"});
    EXPECT_EQ(Ticks(1), Events{"mes:after"});   // Return goes on in the caller in the same tick
    ASSERT_EQ(ctrl.GetFrameCount(), 1);
    EXPECT_EQ(NowName(), "main");
    EXPECT_EQ(ctrl.GetNowFrame()->resumeOffset, 13u);
    EXPECT_TRUE(ctrl.IsRunning());
}

// Each of these lines fails in the interpreter: the message comes first, then it stops.
TEST_F(SptCtrlTest, FailingLinesStopTheInterpreterWithTheMessage)
{
    struct Case {
        const char* script;
        Events events;
        int frames;
    };
    const std::vector<Case> cases = {
        {"#nolabel\r\nx\r\n", {"key:ERR_FIND_LABEL", "key:ERR_RUN_SPT_CMD"}, 2},   // glo stays pushed
        {"Return\r\nx\r\n", {"key:ERR_RUN_SPT_CMD"}, 0},                            // bottom frame
        {"Goto \"nowhere\"\r\nx\r\n", {"key:ERR_FIND_LABEL", "key:ERR_RUN_SPT_CMD"}, 1},
        {"SptLoad \"missing\"\r\nx\r\n", {"load:missing", "key:ERR_RUN_SPT_CMD"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        testsupport::LogCapture log;
        Write("main.txt", c.script);
        ASSERT_TRUE(ctrl.Initialize(16));
        ASSERT_TRUE(ctrl.LoadScript("main", nullptr, 0));
        ctrl.Run();
        EXPECT_EQ(Ticks(1), c.events);
        EXPECT_FALSE(ctrl.IsRunning());
        EXPECT_EQ(ctrl.GetFrameCount(), c.frames);
        EXPECT_TRUE(log.Has("err = CSptCtrl::TimerProc(){ CSptDec::NextCmd() }"));
        EXPECT_EQ(Ticks(3), Events{});   // stopped: ticks do nothing
    }
}

TEST_F(SptCtrlTest, ALabelThatCallsItselfStopsAtTheFrameLimitAsAScriptError)
{
    Write("glo.txt", "[loop]\r\n#loop\r\n");
    Write("main.txt", "#loop\r\nnever\r\n");
    testsupport::LogCapture log;
    ASSERT_TRUE(ctrl.LoadScript("main", nullptr, 0));
    ctrl.Run();
    Events seen;
    for (int i = 0; i < 4 * kuv::CSptCtrl::kMaxFrames && ctrl.IsRunning(); ++i) {
        const Events tick = Ticks(1);
        seen.insert(seen.end(), tick.begin(), tick.end());
    }
    EXPECT_FALSE(ctrl.IsRunning());
    EXPECT_EQ(ctrl.GetFrameCount(), kuv::CSptCtrl::kMaxFrames);
    EXPECT_EQ(seen, Events{"key:ERR_RUN_SPT_CMD"});
    EXPECT_TRUE(log.Has("CSptCtrl::PushScript(){ frames >= 256 }"));
}

// A lone lead byte at the end of a line leaves the line end in place: the next line runs as a
// command instead of being read as more text of the message.
TEST_F(SptCtrlTest, ALoneLeadByteBeforeALineEndKeepsTheNextLine)
{
    Write("main.txt", "say\x81\r\nGoto \"t\"\r\nskipped\r\n[t]\r\nfin\r\n");
    ASSERT_TRUE(ctrl.LoadScript("main", nullptr, 0));
    ctrl.Run();
    EXPECT_EQ(Ticks(1), Events{"mes:say\x81"});
    EXPECT_EQ(Ticks(2), Events{"mes:fin"});
}

TEST_F(SptCtrlTest, GotoRunsOnIntoItsLabelLineAndOnlyLabelLinesAreTargets)
{
    // "[t]" first occurs inside the message line; the jump skips it for the label line.
    Write("main.txt", "Goto \"t\"\r\nskipped\r\nsay [t] now\r\n[t]\r\nfin\r\n");
    ASSERT_TRUE(ctrl.LoadScript("main", nullptr, 0));
    ctrl.Run();
    EXPECT_EQ(Ticks(1), Events{});   // Goto and the "label" in the same tick
    EXPECT_EQ(NowLabel(), "t");
    EXPECT_EQ(ctrl.GetLineStartOffset(), 37);   // the line after the label line
    EXPECT_EQ(Ticks(1), (Events{"mes:fin"}));

    ctrl.SetBreak(true);
    ASSERT_TRUE(ctrl.JumpLabel("t"));
    EXPECT_EQ(Ticks(2), Events{});   // break: nothing runs
    EXPECT_FALSE(ctrl.JumpLabel(nullptr));
}

TEST_F(SptCtrlTest, PushAndPopKeepPositionsLabelsAndStepCounts)
{
    Write("main.txt", "[start]\r\none\r\ntwo\r\nthree\r\n");
    ASSERT_TRUE(ctrl.PushScript("main", nullptr, 0));
    ctrl.Run();
    Ticks(3);   // label, one, two
    const int steps = ctrl.GetReadTracker().GetStepCounter();

    ASSERT_TRUE(ctrl.PushScript("glo", "other", 42));
    EXPECT_EQ(NowLabel(), "other");
    EXPECT_EQ(ctrl.GetReadTracker().GetStepCounter(), 0);
    EXPECT_EQ(Ticks(1), Events{"mes:other"});

    // Refused pushes change nothing.
    EXPECT_FALSE(ctrl.PushScript("missing", nullptr, 0));
    EXPECT_FALSE(ctrl.PushScript("main", nullptr, 100));
    EXPECT_FALSE(ctrl.PushScript(nullptr, nullptr, 0));
    EXPECT_EQ(ctrl.GetFrameCount(), 2);
    EXPECT_EQ(NowName(), "glo");

    ASSERT_TRUE(ctrl.PopScript());
    EXPECT_EQ(NowLabel(), "start");
    EXPECT_EQ(ctrl.GetNowFrame()->stepMaximum, steps);
    EXPECT_EQ(ctrl.GetReadTracker().GetStepCounter(), steps);
    EXPECT_EQ(Ticks(1), Events{"mes:three"});

    EXPECT_FALSE(ctrl.PopScript());   // the last frame goes, none is left
    EXPECT_EQ(ctrl.GetNowFrame(), nullptr);
    EXPECT_EQ(ctrl.GetText(), nullptr);
    EXPECT_FALSE(ctrl.PopScript());
}

TEST_F(SptCtrlTest, LoadScriptReplacesOnlyTheTopAndKeepsItWhenTheNewScriptIsMissing)
{
    Write("main.txt", "a\r\nb\r\n");
    Write("next.txt", "n\r\n");
    ASSERT_TRUE(ctrl.PushScript("main", nullptr, 0));
    ASSERT_TRUE(ctrl.PushScript("glo", "sub", 10));

    EXPECT_FALSE(ctrl.LoadScript("missing", nullptr, 0));
    ASSERT_EQ(ctrl.GetFrameCount(), 2);
    EXPECT_EQ(NowName(), "glo");
    ctrl.Run();
    EXPECT_EQ(Ticks(2), Events{"mes:in glo"});

    ASSERT_TRUE(ctrl.LoadScript("next", nullptr, 0));
    ASSERT_EQ(ctrl.GetFrameCount(), 2);
    EXPECT_EQ(NowName(), "next");
    EXPECT_EQ(Ticks(1), Events{"mes:n"});
}

TEST_F(SptCtrlTest, SavedFramesResumeInGloAndReturnToTheCaller)
{
    Write("main.txt", "hello\r\n#sub\r\nafter\r\n");
    org::CArchive empty(std::make_unique<org::CArchiveBuffer>(static_cast<void*>(nullptr), 0u), "x");
    EXPECT_FALSE(ctrl.SaveState(&empty));   // no frame: refused, no crash
    EXPECT_FALSE(ctrl.SaveState(nullptr));

    ASSERT_TRUE(ctrl.LoadScript("main", nullptr, 0));
    ctrl.Run();
    Ticks(3);   // hello, the call, [sub]
    std::vector<char> block(256, '\x7f');
    org::CArchive out(std::make_unique<org::CArchiveBuffer>(static_cast<void*>(block.data()), 256u), "out");
    ASSERT_TRUE(ctrl.SaveState(&out));
    const std::string expected("\x02\0\0\0\x04\0\0\0main\0\0\0\0\x0d\0\0\0"
                               "\x03\0\0\0glo\x03\0\0\0sub\x11\0\0\0", 38);
    ASSERT_EQ(std::string(block.data(), 38), expected);
    std::vector<char> small(20);
    org::CArchive cut(std::make_unique<org::CArchiveBuffer>(static_cast<void*>(small.data()), 20u), "cut");
    EXPECT_FALSE(ctrl.SaveState(&cut));   // a write that does not fit fails the save

    TestCtrl other;
    RecordingHost otherHost;
    other.SetAppHost(&otherHost);
    ASSERT_TRUE(other.AddFolder("scr"));
    ASSERT_TRUE(other.Initialize(16));
    org::CArchive in(std::make_unique<org::CArchiveBuffer>(static_cast<const void*>(block.data()), 38u), "in");
    ASSERT_TRUE(other.LoadState(&in));
    ASSERT_EQ(other.GetFrameCount(), 2);
    EXPECT_EQ(org::ToStdString(other.GetNowFrame()->label), "sub");
    other.Run();
    for (int i = 0; i < 2; ++i) other.TimerProc();   // in glo; Return and after
    EXPECT_EQ(otherHost.events, (Events{"mes:in glo", "mes:after"}));
}

// A bad block or a missing script leaves the frames as they were.
TEST_F(SptCtrlTest, LoadStateAppliesAllOrNothing)
{
    Write("main.txt", "a\r\nb\r\n");
    const std::string good("\x01\0\0\0\x04\0\0\0main\0\0\0\0\x03\0\0\0", 20);
    const std::vector<std::string> bad = {
        good.substr(0, 19),                                                   // cut short
        std::string("\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16),                // empty name
        std::string("\x01\0\0\0\xff\xff\xff\x7f", 8),                         // name past the end
        std::string("\x02\0\0\0", 4) + good.substr(4) +
            std::string("\x07\0\0\0missing\0\0\0\0\0\0\0\0", 19),             // missing script
        std::string("\x01\0\0\0\x04\0\0\0main\0\0\0\0\x40\0\0\0", 20),        // offset past the text
    };
    ASSERT_TRUE(ctrl.PushScript("glo", "sub", 10));
    for (const std::string& block : bad) {
        org::CArchive in(std::make_unique<org::CArchiveBuffer>(static_cast<const void*>(block.data()),
                                                               static_cast<uint32_t>(block.size())), "in");
        EXPECT_FALSE(ctrl.LoadState(&in));
        ASSERT_EQ(ctrl.GetFrameCount(), 1);
        EXPECT_EQ(NowName(), "glo");
    }
    org::CArchive in(std::make_unique<org::CArchiveBuffer>(static_cast<const void*>(good.data()), 20u), "in");
    ASSERT_TRUE(ctrl.LoadState(&in));
    ASSERT_EQ(ctrl.GetFrameCount(), 1);
    ctrl.Run();
    EXPECT_EQ(Ticks(1), Events{"mes:b"});
}

// A name or label length beyond what the block holds is refused before anything is read for it,
// so a damaged save never asks for a buffer of its stated size.
TEST_F(SptCtrlTest, FrameBlockLengthsAreCheckedBeforeTheFieldIsRead)
{
    Write("main.txt", "a\r\nb\r\n");
    const std::vector<std::string> bad = {
        std::string("\x01\0\0\0\0\0\x10\0main", 12),                          // a name of 1 MiB
        std::string("\x01\0\0\0\x04\0\0\0main\x20\0\0\0sub\0\0\0\0", 23),   // a label of 32 in 7 bytes
    };
    for (const std::string& block : bad) {
        uint32_t largest = 0;
        org::CArchive in(std::make_unique<ReadSizeRecorder>(block, &largest), "in");
        EXPECT_FALSE(ctrl.LoadState(&in));
        EXPECT_EQ(largest, 4u) << block.size();   // the length and count fields only
    }
}

// A save cannot hold a deeper stack than a running game can: such a block is refused on its
// count alone, before a single script is read for it.
TEST_F(SptCtrlTest, AFrameBlockDeeperThanTheStackCanGrowIsRefusedOnItsCount)
{
    auto block = [](uint32_t frames) {
        std::string out(reinterpret_cast<const char*>(&frames), 4);
        for (uint32_t i = 0; i < frames; ++i) out += std::string("\x03\0\0\0glo\0\0\0\0\0\0\0\0", 15);
        return out;
    };
    const std::string deepest = block(kuv::CSptCtrl::kMaxFrames);
    org::CArchive full(std::make_unique<org::CArchiveBuffer>(static_cast<const void*>(deepest.data()),
                                                             static_cast<uint32_t>(deepest.size())), "in");
    ASSERT_TRUE(ctrl.LoadState(&full));
    EXPECT_EQ(ctrl.GetFrameCount(), kuv::CSptCtrl::kMaxFrames);

    ASSERT_TRUE(ctrl.LoadScript("glo", "other", 0));
    for (uint32_t frames : {static_cast<uint32_t>(kuv::CSptCtrl::kMaxFrames) + 1, 300000u}) {
        const std::string deeper = block(frames);
        uint32_t largest = 0;
        auto* stream = new ReadSizeRecorder(deeper, &largest);
        org::CArchive in{std::unique_ptr<org::IArchive>(stream), "in"};
        EXPECT_FALSE(ctrl.LoadState(&in)) << frames;
        // Only the count was read, and the game's stack is as it was.
        EXPECT_EQ(stream->GetPosition(), 4u) << frames;
        EXPECT_EQ(ctrl.GetFrameCount(), kuv::CSptCtrl::kMaxFrames);
        EXPECT_EQ(NowLabel(), "other");
    }
}

}  // namespace
