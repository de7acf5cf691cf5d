// The engine's tests use FakeGameWindow in place of the real window; these tests hold the two
// to the same contract where the fake imitates behaviour rather than just recording it.
#include "tests/support/FakeGameWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>

#include "tests/platform/qt/WindowTestSupport.h"

namespace {

using qttest::RecordingEvents;
using testsupport::FakeGameWindow;

TEST(FakeGameWindowTest, PresentClipsAndStoresPixelsLikeTheRealWindow)
{
    // A back buffer of another size than the surface, with a pitch wider than a row.
    const int32_t bw = 150, bh = 130, pitch = bw * 4 + 8;
    // A row takes 150 * 4 + 8 = 608 bytes, the last 8 of them padding. Code that stepped by width
    // * 4 instead of by the pitch would read every row after the first from the wrong place.
    std::vector<uint8_t> bits(static_cast<size_t>(pitch) * bh);
    for (int32_t y = 0; y < bh; ++y)
        for (int32_t x = 0; x < bw; ++x) {
            // x and y stay below 256, so neither wraps, and the bytes differ from pixel to pixel.
            // A shifted or swapped copy therefore shows up in the comparison.
            uint8_t* p = bits.data() + y * pitch + x * 4;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x ^ y);
            p[3] = 0;   // unused
        }

    // In order: wholly inside, over the top left corner, past the bottom right of both buffer and
    // surface, zero width (left and right both 30), and reversed (left 60, right 40).
    const RECT rects[] = {
        {10, 10, 20, 30}, {-20, -5, 5, 8}, {140, 100, 400, 400}, {30, 30, 30, 40}, {60, 50, 40, 70},
    };
    RecordingEvents events;
    auto real = qttest::MakeWindow(events);
    FakeGameWindow fake(qttest::kGameW, qttest::kGameH);
    for (const RECT& r : rects) {
        real->Present(r, bits.data(), bw, bh, pitch);
        fake.Present(r, bits.data(), bw, bh, pitch);
    }
    const QImage& shown = real->Surface()->Picture();
    // Compares the whole surface, not just the presented parts, so pixels that no call touched
    // must match as well.
    for (int32_t y = 0; y < qttest::kGameH; ++y)
        for (int32_t x = 0; x < qttest::kGameW; ++x)
            ASSERT_EQ(fake.SurfacePixel(x, y), shown.pixel(x, y)) << x << "," << y;

    // Each call is recorded with the rectangle as given and as clipped.
    ASSERT_EQ(fake.presented.size(), 5u);
    // requested keeps the caller's numbers, even negative ones or ones past the edge; rect holds
    // what was left after clipping.
    EXPECT_EQ(fake.presented[1].requested.left, -20);
    EXPECT_EQ(fake.presented[2].requested.right, 400);
    EXPECT_EQ(fake.presented[2].requested.bottom, 400);
    EXPECT_EQ(fake.presented[1].rect.left, 0);
    EXPECT_EQ(fake.presented[1].rect.right, 5);
    // Each side is cut by the tighter limit. The right side, 400, stops at the buffer's 150
    // columns; at the bottom the buffer has 130 rows, but the surface ends at 120.
    EXPECT_EQ(fake.presented[2].rect.right, 150);   // the back buffer's edge
    EXPECT_EQ(fake.presented[2].rect.bottom, 120);  // the surface's edge
    EXPECT_TRUE(fake.presented[3].pixels.empty());
    // At (15, 20) the bytes are 15, 20 and 15 ^ 20 = 27, lowest first, which gives 0x1B140F. The
    // mask drops the top byte, which the buffer leaves unused.
    EXPECT_EQ(fake.presented[0].Pixel(15, 20) & 0xFFFFFFu, (uint32_t(15 ^ 20) << 16) | (20u << 8) | 15u);
}

TEST(FakeGameWindowTest, TimersMessageBoxesAndCloseFollowTheContract)
{
    RecordingEvents events;
    FakeGameWindow fake(800, 600, &events);

    EXPECT_TRUE(fake.SetTimer(3, 500));
    EXPECT_TRUE(fake.SetTimer(3, 200));   // restart with a new interval
    EXPECT_EQ(fake.TimerInterval(3), 200u);
    // FireTimer reports whether the timer was running: true here, false once KillTimer has ended
    // it. Only the first call may reach the events, hence the single "timer 3" in the log below.
    EXPECT_TRUE(fake.FireTimer(3));
    fake.KillTimer(3);
    EXPECT_FALSE(fake.FireTimer(3));
    fake.setTimerFails = true;
    EXPECT_FALSE(fake.SetTimer(1, 10));
    EXPECT_FALSE(fake.IsTimerRunning(1));
    // Three SetTimer calls and one KillTimer add up to the four expected.
    EXPECT_EQ(fake.timerCalls.size(), 4u);

    // Answers are used up in order, one for each box. The third box finds none left and, having
    // only an OK button, still returns ID_OK.
    fake.answers = {plat::ID_NO, plat::ID_YES};
    EXPECT_EQ(fake.MessageBox("a", plat::MB_YESNO_BUTTONS), plat::ID_NO);
    EXPECT_EQ(fake.MessageBox("b", plat::MB_YESNO_BUTTONS), plat::ID_YES);
    EXPECT_EQ(fake.MessageBox("c", plat::MB_OK_ONLY), plat::ID_OK);
    ASSERT_EQ(fake.messageBoxes.size(), 3u);
    EXPECT_EQ(fake.messageBoxes[1].text, "b");

    // Going full screen hides the menu bar. ShowMenuBar can bring it back there, but has no effect
    // in window mode.
    fake.SetFullScreen(true);
    EXPECT_FALSE(fake.menuBarShown);
    fake.ShowMenuBar(true);
    EXPECT_TRUE(fake.menuBarShown);
    fake.SetFullScreen(false);
    fake.ShowMenuBar(false);   // window mode: nothing happens
    EXPECT_TRUE(fake.menuBarShown);

    events.allowClose = false;
    fake.Close();
    EXPECT_FALSE(fake.IsDestroyed());
    events.allowClose = true;
    fake.Close();
    // Closing a window that is already destroyed must neither ask again nor destroy twice. Of the
    // three Close calls, the refused one and the accepted one each log "close?", and this one logs
    // nothing.
    fake.Close();
    EXPECT_TRUE(fake.IsDestroyed());
    EXPECT_EQ(events.lines, (std::vector<std::string>{"timer 3", "close?", "close?", "destroy"}));
}

// A page with no controls that writes its life into a shared log.
class LoggingPage : public plat::IPropPage {
public:
    // The log is held by reference, so the pages of one sheet write to the same list and their
    // order relative to each other can be checked. It must outlive the page.
    LoggingPage(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    std::string Caption() const override { return m_name; }
    std::vector<plat::PageCtlDef> Controls() const override { return {}; }
    void OnInitDialog(plat::IPropPageHost&) override { m_log.push_back(m_name + " init"); }
    std::vector<plat::PageCtlState> State() const override { return {}; }
    void OnOK() override { m_log.push_back(m_name + " ok"); }
    void OnCancel() override { m_log.push_back(m_name + " cancel"); }
    void OnDestroy() override { m_log.push_back(m_name + " destroy"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class LoggingSheet : public plat::IPropSheet {
public:
    std::string Caption() const override { return "sheet"; }
    int PageCount() const override { return 3; }
    // The index is not checked; it must be 0 to 2, in step with PageCount and the three pages
    // below.
    plat::IPropPage& Page(int index) override { return pages[static_cast<size_t>(index)]; }
    // The pages refer to this member, so a copied sheet's pages would go on writing into the
    // original's log.
    std::vector<std::string> log;
    std::vector<LoggingPage> pages{{"a", log}, {"b", log}, {"c", log}};
};

TEST(FakeGameWindowTest, PropertySheetsEndTheirShownPagesLikeTheRealWindow)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        // The player shows the third page and closes the sheet.
        LoggingSheet onReal;
        RecordingEvents events;
        auto real = qttest::MakeWindow(events);
        // RunPropSheet blocks until the sheet closes, so the player's part is queued beforehand
        // and runs from the dialog's own event loop, when the dialog is the active modal widget.
        QTimer::singleShot(0, real.get(), [ok] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QTabWidget*>()->setCurrentIndex(2);
            if (ok)
                dialog->accept();
            else
                dialog->reject();
        });
        EXPECT_EQ(real->RunPropSheet(onReal), ok);

        LoggingSheet onFake;
        FakeGameWindow fake(800, 600);
        fake.propSheetPlayer = [ok](testsupport::FakePropSheetRun& run) {
            run.Show(2);
            return ok;
        };
        EXPECT_EQ(fake.RunPropSheet(onFake), ok);
        EXPECT_EQ(onFake.log, onReal.log);
        const std::string end = ok ? "ok" : "cancel";
        // Page a is shown on opening, page c when selected. Page b is never shown, so it gets no
        // init and no ending either. Every shown page hears ok or cancel before the first one is
        // destroyed.
        EXPECT_EQ(onFake.log, (std::vector<std::string>{"a init", "c init", "a " + end, "c " + end, "a destroy", "c destroy"}));
    }
}

}  // namespace
