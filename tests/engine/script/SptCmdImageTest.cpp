// The image and effect commands, from script lines to what the slots and the application see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/data/FileCtrl.h"
#include "engine/script/SptCtrl.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/script/RecordingSptHost.h"
#include "tests/engine/script/SlotFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using Events = std::vector<std::string>;
using slottest::kBlue;
using slottest::kGreen;
using slottest::kRed;

// An 8-bit rule image file of width x height grey levels (level = 10 x column + row + 1),
// rows stored bottom-up with their padding.
std::string RuleBmp(int32_t width, int32_t height)
{
    // A BMP row takes a multiple of four bytes, so width 6 gives a stride of 8 and width 3 gives
    // 4.
    const int32_t stride = (width + 3) / 4 * 4;
    // The pixels follow the file header, the info header and a palette of 256 four-byte entries,
    // so they start at 1078.
    const uint32_t offset = 14 + 40 + 256 * 4;
    // The zero fill also supplies the palette, the row padding and every header field that is not
    // set below. A 6 x 4 image takes 1078 + 8 * 4 = 1110 bytes.
    std::string bytes(offset + static_cast<size_t>(stride) * static_cast<size_t>(height), '\0');
    // BMP fields are little-endian, so the lowest byte goes first whatever the host's byte order:
    // 1078 (0x436) is stored as 36 04 00 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, offset);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    // A positive height marks the rows as bottom-up, which the row arithmetic in the pixel loop
    // relies on.
    put32(22, static_cast<uint32_t>(height));
    // This field and the next are 16 bits wide; their high bytes stay zero from the fill.
    bytes[26] = 1;   // planes
    bytes[28] = 8;   // bits per pixel
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Row 0 is the top of the picture and goes into the last stored row: at 6 x 4 it
            // starts 3 * 8 = 24 bytes into the pixels. The largest level used here is 10 * 5 + 3 +
            // 1 = 54, so no level overflows its byte.
            bytes[offset + size_t(height - 1 - y) * size_t(stride) + size_t(x)] = char(10 * x + y + 1);
        }
    }
    return bytes;
}

// Runs real script files through the interpreter with a recording host in place of the
// application. Run gives the events the host saw, and Shown then reads the slots that the same
// script left behind, so it has to be called before the next Run.
class SptCmdImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kuv::CFileCtrl::ResetForTesting();
        // The pool gets its library before the graphics get the pool. The assertions are fatal, so
        // a failed step here keeps the test body from running.
        ASSERT_TRUE(pool.Initialize(slottest::GraphicLibrary().c_str()));
        ASSERT_TRUE(ctrl.GetGraphics().SetPool(&pool));
        ctrl.SetAppHost(&host);
        ASSERT_TRUE(ctrl.AddFolder("scr"));
        // The host finds pictures by these names. The scripts use "zz", which is not among them,
        // to make a load fail.
        host.pictures["a"] = testsupport::FakePicture{2, 2, kRed};
        host.pictures["b"] = testsupport::FakePicture{2, 2, kBlue};
        host.pictures["ev_h03"] = testsupport::FakePicture{2, 2, kGreen};
    }
    void TearDown() override { kuv::CFileCtrl::ResetForTesting(); }

    // Starts the script text afresh (all slots empty) and runs ticks until a message line or a
    // failing line; returns what the host saw.
    Events Run(const std::string& text)
    {
        dir.WriteHostFile("scr/main.txt", text);
        // Sixteen slots make 15 the last valid number, which is why the table below expects
        // GrpLoad 16 to fail.
        EXPECT_TRUE(ctrl.Initialize(16));
        EXPECT_TRUE(ctrl.LoadScript("main", nullptr, 0));
        ctrl.Run();
        // Drops whatever was recorded while loading and starting, so the result holds only what
        // the ticks caused.
        host.events.clear();
        // Some commands end their tick, so one script can need several; the events add up across
        // them. The limit of 20 ends the loop for a script that neither shows a message nor stops.
        for (int tick = 0; tick < 20 && ctrl.IsRunning(); ++tick) {
            ctrl.TimerProc();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The colon matters: a "meswnd:" event must not end the run.
            if (!host.events.empty() && host.events.back().rfind("mes:", 0) == 0) break;
        }
        return host.events;
    }
    // Lists, in ascending order, the slots that hold an image whose flag is not zero. A slot that
    // is loaded but not yet drawn is left out.
    std::vector<int> Shown()
    {
        std::vector<int> shown;
        kuv::CSptGraphics& graphics = ctrl.GetGraphics();
        for (int slot = 0; slot < graphics.GetSlotCount(); ++slot) {
            const kuv::IGraphic* image = graphics.GetGraphic(slot);
            if (image != nullptr && image->GetFlag() != 0) shown.push_back(slot);
        }
        return shown;
    }

    // The order of these members matters. cwd is built from dir and host from ctrl, and since
    // destruction runs in reverse, the pool outlives the controller that was given its address.
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir cwd{dir.HostPath()};
    imgtest::MessageCapture messages;
    testsupport::LogCapture log;
    // No test in this file sets failAllocations, so the pool allocates just as CGrpCtrl does.
    slottest::FailingPool pool;
    kuv::CSptCtrl ctrl;
    testsupport::RecordingSptHost host{&ctrl};
};

// Each script runs from empty slots up to its "ok" line (or the line that fails, which shows
// ERR_RUN_SPT_CMD and stops the interpreter).
TEST_F(SptCmdImageTest, CommandLinesBecomeSlotOperationsAndPresentations)
{
    struct Case {
        std::string script;
        Events events;
        bool running;
        std::vector<int> shown;
    };
    const std::string ab = "GrpLoad 1, 0, 0, \"a\"\r\nGrpLoad 3, 4, 0, \"b\"\r\n";
    const Events loadedAb = {"variant:a:0", "variant:b:0"};
    // Takes the list by value, so loadedAb stays unchanged for the next row.
    auto then = [](Events events, std::initializer_list<std::string> more) {
        events.insert(events.end(), more);
        return events;
    };
    // The events before an error key tell how far a line got: an unknown picture is still asked of
    // the host ("variant:zz:0"), while slot 16 is refused before that. A draw shows the slots it
    // names, -3 shows slot 0, and a draw without slots hides the scene. SetRate and GR pass over
    // an empty or out-of-range slot quietly, but SetGrpPos on an empty slot fails.
    const std::vector<Case> cases = {
        // Loading does not change the screen.
        {"GrpLoad 1, 0, 0, \"a\", 5\r\nok\r\n", {"variant:a:5", "mes:ok"}, true, {}},
        {ab + "GrpDraw 500, 1, 3\r\nok\r\n", then(loadedAb, {"grpdraw:500", "mes:ok"}), true, {1, 3}},
        {ab + "Overlap 500, 1, 3\r\nok\r\n", then(loadedAb, {"grpdraw:500", "mes:ok"}), true, {1, 3}},
        {ab + "GrpRevDraw 20, 3\r\nok\r\n", then(loadedAb, {"grpdraw:20", "mes:ok"}), true, {3}},
        {"GrpLoad 0, 0, 0, \"a\"\r\nGrpDraw 0, -3\r\nok\r\n", {"variant:a:0", "grpdraw:0", "mes:ok"}, true, {0}},
        {"GrpLoad 1, 0, 0, \"a\"\r\nGrpDraw 0, 1\r\nGrpDraw 0\r\nok\r\n",
         {"variant:a:0", "grpdraw:0", "grpdraw:0", "mes:ok"}, true, {}},
        {"GrpDraw 100, 1, 2\r\nok\r\n", {"mes:ok"}, true, {}},   // only empty slots: nothing to present
        {"BG \"a\", 3\r\nok\r\n", {"variant:a:3", "mes:ok"}, true, {}},
        {"BG \"ev_h03\"\r\nok\r\n", {"save", "variant:ev_h03:0", "mes:ok"}, true, {}},
        {"BG2 \"ev_h03\"\r\nok\r\n", {"variant:ev_h03:0", "mes:ok"}, true, {}},
        {"BG\r\nok\r\n", {"key:ERR_RUN_SPT_CMD"}, false, {}},
        {"GrpLoad 1, 0, 0, \"zz\"\r\nok\r\n", {"variant:zz:0", "key:ERR_RUN_SPT_CMD"}, false, {}},
        {"GrpLoad 16, 0, 0, \"a\"\r\nok\r\n", {"key:ERR_RUN_SPT_CMD"}, false, {}},
        {"GrpLoad 1, 0, 0\r\nok\r\n", {"key:ERR_RUN_SPT_CMD"}, false, {}},
        {"SetGrpPos 5, 1, 1\r\nok\r\n", {"key:ERR_RUN_SPT_CMD"}, false, {}},   // an empty slot
        {"SetRate 5, 10\r\nGR 99\r\nGR -1\r\nok\r\n", {"mes:ok"}, true, {}},
        {"Vibration 800, 3, 1, 2, 3, 4\r\nok\r\n", {"effect:5", "mes:ok"}, true, {}},
        {"GrpLoad 1, 0, 0, \"a\"\r\nVibration 800, 3, 1, 2, 3, 4, -2, 1\r\nok\r\n",
         {"variant:a:0", "grpdraw:0", "effect:5", "mes:ok"}, true, {1}},
        {"Vibration 800, 3, 1, 2, 3\r\nok\r\n", {"key:ERR_RUN_SPT_CMD"}, false, {}},
        {"MosaicIn 600\r\nok\r\n", {"effect:10", "mes:ok"}, true, {}},
        {"MosaicOut 600\r\nok\r\n", {"effect:11", "mes:ok"}, true, {}},
        {"SetMesWnd 10, 20, \"win\", \"btn\"\r\nok\r\n", {"meswnd:10:20:win:btn", "mes:ok"}, true, {}},
        {"SetMesWnd 10, 20, \"win\"\r\nok\r\n", {"key:ERR_RUN_SPT_CMD"}, false, {}},
        {"WO\r\nok\r\n", {"wo", "mes:ok"}, true, {}},
        {"WC\r\nok\r\n", {"wc", "mes:ok"}, true, {}},
        {"EnableZoom 3\r\nok\r\n", {"endstretch:0:3", "mes:ok"}, true, {}},
        {"Cutin 7, 0, 0, \"a\"\r\nok\r\n", {"variant:a:0", "mes:ok"}, true, {}},
        {"Cutin 2, 0, 0, \"a\"\r\nok\r\n", {"variant:a:0", "effect:3", "grpdraw:0", "mes:ok"}, true, {10}},
        {"Cutin 2, 0, 0\r\nok\r\n", {"key:ERR_RUN_SPT_CMD"}, false, {}},
        // Without slot numbers the rule effects do nothing, even when the rule file is missing.
        {"GrayScaleWipe 500, \"none\", 0\r\nok\r\n", {"mes:ok"}, true, {}},
        {"GrayScaleDelayFade \"none\", 0, 2, 100\r\nok\r\n", {"mes:ok"}, true, {}},
        {"GrayScaleFade 500, \"none\"\r\nok\r\n", {"key:ERR_RUN_SPT_CMD"}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Run comes first because the two checks after it read the state that this script leaves.
        EXPECT_EQ(Run(c.script), c.events);
        EXPECT_EQ(ctrl.IsRunning(), c.running);
        EXPECT_EQ(Shown(), c.shown);
    }
    // The value was set by the EnableZoom row, so it has survived the Initialize call that Run
    // makes for each later row.
    EXPECT_EQ(ctrl.GetZoomEnable(), 3);
}

TEST_F(SptCmdImageTest, PlacingCommandsChangeTheSlotsAndTheirRecords)
{
    Run("GrpLoad 2, 1, 1, \"a\", 4\r\nSetGrpPos 2, 30, 40\r\nSetRate 2, 300\r\nok\r\n");
    kuv::CSptGraphics& graphics = ctrl.GetGraphics();
    // Fetched after Run, which initializes the slots again; the later checks ask for the record
    // anew instead of keeping this pointer.
    const kuv::GRP_INFO* record = graphics.GetGrpInfo(2);
    EXPECT_EQ((std::vector<int32_t>{record->x, record->y, record->rate, record->value}),
              (std::vector<int32_t>{30, 40, 255, 4}));   // a rate above 255 is held to 255
    // The move has to reach the image itself as well as its record.
    EXPECT_EQ(graphics.GetGraphic(2)->GetX(), 30);

    Run("GrpLoad 2, 1, 1, \"a\"\r\nSetRate 2, 64\r\nok\r\n");
    EXPECT_EQ(graphics.GetGrpInfo(2)->rate, 64);
    EXPECT_EQ(graphics.GetGraphic(2)->GetAlpha(), 64);

    Run("GrpLoad 2, 1, 1, \"a\"\r\nGR 2\r\nok\r\n");
    // GR removes the image, but the slot's record can still be read and has an empty file name.
    EXPECT_EQ(graphics.GetGraphic(2), nullptr);
    EXPECT_EQ(org::ToStdString(graphics.GetGrpInfo(2)->fileName), "");
}

// Compares whole events, so "effect:1" is not satisfied by "effect:10" or "effect:11". It serves
// where loads and draws surround the event of interest.
bool Has(const Events& events, const std::string& event)
{
    return std::find(events.begin(), events.end(), event) != events.end();
}

TEST_F(SptCmdImageTest, EffectCommandsFillTheirBlocks)
{
    // Slot 1 is shown first, so that even the commands without slots have a scene to change.
    const std::string scene = "GrpLoad 1, 0, 0, \"a\"\r\nGrpDraw 0, 1\r\n";

    EXPECT_TRUE(Has(Run(scene + "Braind 300, 20, 8, 5, 3\r\nok\r\n"), "effect:4"));
    // This refers into the host's last effect, which the next effect replaces, so the values are
    // compared before another script runs. The fifth number of the command, 3, is a slot and not
    // part of the block.
    const kuv::BLIND_PARAM& blind = host.lastEffect.blind;
    EXPECT_EQ((std::vector<int32_t>{blind.stripeTime, blind.stripeDelay, blind.stripeSize, blind.direction}),
              (std::vector<int32_t>{300, 20, 8, 5}));
    EXPECT_EQ(host.effectImages, (Events{"blind.to"}));   // the from picture is the application's screen

    // Four numbers and no slot: the blind still runs over the scene, which is now hidden.
    EXPECT_TRUE(Has(Run(scene + "Braind 300, 20, 8, 1\r\nok\r\n"), "effect:4"));
    EXPECT_TRUE(Shown().empty());

    EXPECT_TRUE(Has(Run(scene + "FadeOut 500, 255, 256, 16\r\nok\r\n"), "effect:1"));
    const kuv::FADE_PARAM& out = host.lastEffect.fade;
    // Colours are cut to a byte and not held to its top: 256 becomes 0, while 255 stays. SetRate
    // differs, turning 300 into 255.
    EXPECT_EQ((std::vector<int>{out.time, out.r, out.g, out.b}), (std::vector<int>{500, 255, 0, 16}));
    EXPECT_TRUE(host.effectImages.empty());
    EXPECT_TRUE(Shown().empty());
    // Nothing shown: nothing to fade.
    EXPECT_EQ(Run("FadeOut 500, 0, 0, 0\r\nok\r\n"), (Events{"mes:ok"}));

    EXPECT_TRUE(Has(Run(scene + "FadeIn 400, 1, 2, 3, -1\r\nok\r\n"), "effect:0"));
    // The same block that FadeOut filled above, now holding the values of FadeIn.
    const kuv::FADE_PARAM& in = host.lastEffect.fade;
    EXPECT_EQ((std::vector<int>{in.time, in.r, in.g, in.b}), (std::vector<int>{400, 1, 2, 3}));
    EXPECT_EQ(host.effectImages, (Events{"fade.image"}));

    Run("Vibration 800, 3, 1, 2, -3, 4\r\nok\r\n");
    const kuv::VIBRATION_PARAM& shake = host.lastEffect.vibration;
    EXPECT_EQ((std::vector<int32_t>{shake.time, shake.count, shake.x1, shake.x2, shake.y1, shake.y2}),
              (std::vector<int32_t>{800, 3, 1, 2, -3, 4}));

    Run("MosaicIn 700\r\nok\r\n");
    EXPECT_EQ(host.lastEffect.mosaic.time, 700);
}

TEST_F(SptCmdImageTest, EffectFailuresStopTheScript)
{
    const std::string scene = "GrpLoad 1, 0, 0, \"a\"\r\nGrpDraw 0, 1\r\n";
    // Only effects are refused; drawing still works, so the scene lines pass and the failure comes
    // from the effect line.
    host.effectSucceeds = false;
    struct Case {
        std::string script;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {scene + "Braind 300, 20, 8, 1, 1\r\n", "CSptCmd::CMD_Braind()"},
        {scene + "FadeIn 400, 0, 0, 0, 1\r\n", "CSptCmd::CMD_FadeIn()"},
        {"Vibration 800, 3, 1, 2, 3, 4\r\n", "CSptCmd::CMD_Vibration()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Cleared for each case so that a line logged by an earlier one cannot satisfy the check.
        log.lines.clear();
        EXPECT_EQ(Run(c.script).back(), "key:ERR_RUN_SPT_CMD");
        EXPECT_TRUE(log.Has(c.logged));
    }
    // Restored so that the next part fails through the refused draw alone.
    host.effectSucceeds = true;

    host.grpDrawSucceeds = false;
    EXPECT_EQ(Run("GrpLoad 1, 0, 0, \"a\"\r\nGrpDraw 0, 1\r\n").back(), "key:ERR_RUN_SPT_CMD");
    EXPECT_TRUE(log.Has("CMD_GrpDraw(){ g_Kuv.GetSptCtrl()->GrpDraw( iTime, pNum, nCnt ) == false }"));
    host.grpDrawSucceeds = true;

    host.openMesWndSucceeds = false;
    // The host records "wo" before refusing, and the missing "mes:ok" shows that the following
    // line did not run.
    EXPECT_EQ(Run("WO\r\nok\r\n"), (Events{"wo", "key:ERR_RUN_SPT_CMD"}));
    EXPECT_TRUE(log.Has("CSptCmd::CMD_WO(){ g_Kuv.OpenMesWnd() == false }"));
}

TEST_F(SptCmdImageTest, ScrollMovesTheSlotAndShowsTheScene)
{
    const std::string scene = "GrpLoad 1, 0, 0, \"a\"\r\nGrpDraw 0, 1\r\n";
    // The first "grpdraw:0" comes from the scene and the second from Scroll itself, which presents
    // once the scroll is over.
    EXPECT_EQ(Run(scene + "Scroll 1, 300, 0, 0, 10, 20\r\nok\r\n"),
              (Events{"variant:a:0", "grpdraw:0", "scroll:1:300:0:0:10:20", "grpdraw:0", "mes:ok"}));
    EXPECT_EQ(ctrl.GetGraphics().GetGrpInfo(1)->x, 10);
    EXPECT_EQ(ctrl.GetGraphics().GetGrpInfo(1)->y, 20);
    // The last presentation used the end position, 10, and not the start, 0.
    EXPECT_EQ(host.drawn.back().x, 10);

    // A slot without an image cannot take the new place: the line fails after the scroll.
    EXPECT_EQ(Run("Scroll 4, 300, 0, 0, 10, 20\r\nok\r\n"), (Events{"scroll:4:300:0:0:10:20", "key:ERR_RUN_SPT_CMD"}));
    // With one number missing the line is refused before the host is asked to scroll, so there is
    // no scroll event.
    EXPECT_EQ(Run("Scroll 4, 300, 0, 0, 10\r\nok\r\n"), (Events{"key:ERR_RUN_SPT_CMD"}));
}

TEST_F(SptCmdImageTest, RuleEffectsReadTheRuleFileOrTheOneUnderGrp1)
{
    // The two rules differ in size, so the width and height that reach the effect tell which file
    // was read. Both widths need row padding.
    dir.WriteHostFile("wipe.bmp", RuleBmp(6, 4));
    dir.WriteHostFile("grp1/fade.bmp", RuleBmp(3, 2));
    // The slot is loaded but not drawn here, so finding it shown later is the work of the rule
    // effect.
    const std::string scene = "GrpLoad 1, 0, 0, \"a\"\r\n";

    EXPECT_TRUE(Has(Run(scene + "GrayScaleWipe 500, \"wipe.bmp\", 1, 1\r\nok\r\n"), "effect:7"));
    const kuv::RULE_PARAM& wipe = host.lastEffect.rule;
    EXPECT_EQ((std::vector<int32_t>{wipe.time, wipe.reverse, wipe.rule.width, wipe.rule.height}),
              (std::vector<int32_t>{500, 1, 6, 4}));
    // Top row first: levels 1, 11, 21, ... then the second row 2, 12, ...
    ASSERT_EQ(host.ruleBytes.size(), 24u);
    // Index 6 begins the second row because the padding is dropped: 6 * 4 = 24 bytes arrive, not
    // the 32 stored in the file.
    EXPECT_EQ((std::vector<int>{host.ruleBytes[0], host.ruleBytes[1], host.ruleBytes[6]}), (std::vector<int>{1, 11, 2}));
    EXPECT_EQ(host.effectImages, (Events{"rule.to"}));
    EXPECT_EQ(Shown(), (std::vector<int>{1}));

    // Found only under grp1; the fade keeps its flag in a byte.
    EXPECT_TRUE(Has(Run(scene + "GrayScaleFade 250, \"fade.bmp\", 300, 1\r\nok\r\n"), "effect:8"));
    const kuv::RULE_PARAM& fade = host.lastEffect.rule;
    // The flag 300 is held to 255; cutting it to a byte would have given 44.
    EXPECT_EQ((std::vector<int32_t>{fade.time, fade.reverse, fade.rule.width, fade.rule.height}),
              (std::vector<int32_t>{250, 255, 3, 2}));
    EXPECT_EQ(host.ruleBytes.size(), 6u);

    EXPECT_TRUE(Has(Run(scene + "GrayScaleDelayFade \"wipe.bmp\", 0, 3, 90, 1\r\nok\r\n"), "effect:9"));
    const kuv::DELAYFADE_PARAM& delay = host.lastEffect.delayFade;
    // The numbers after the file name are the reverse flag, the time per level, the fade time and
    // then the slots.
    EXPECT_EQ((std::vector<int32_t>{delay.reverse, delay.timePerLevel, delay.fadeTime, delay.rule.width}),
              (std::vector<int32_t>{0, 3, 90, 6}));
    EXPECT_EQ(host.ruleBytes.size(), 24u);
    EXPECT_EQ(host.effectImages, (Events{"delayFade.to"}));

    // A missing rule: the effect runs with no rule (and decides what to show); a negative slot
    // number selects no slot.
    EXPECT_TRUE(Has(Run(scene + "GrayScaleWipe 500, \"none.bmp\", 0, 1, -1\r\nok\r\n"), "effect:7"));
    // A width of zero with no bytes stands for "no rule"; the 24 bytes of the previous effect must
    // not linger.
    EXPECT_EQ(host.lastEffect.rule.rule.width, 0);
    EXPECT_TRUE(host.ruleBytes.empty());
    // The missing file is logged by name, yet the line does not fail.
    EXPECT_TRUE(log.Has("none.bmp"));
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
}

}  // namespace
