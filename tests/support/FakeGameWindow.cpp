/*
 * Plays the window in memory: calls append to public logs or change small state, and the surface
 * is a plain array of 32-bit pixels. Present copies the clipped rectangle out of the caller's
 * buffer into a snapshot and into that surface, so later reads do not depend on the caller's
 * memory. Timers are map entries without a clock, and OnTimer comes from FireTimer alone. Sheets
 * and message boxes finish inside the call, so a test sets its answers and player callbacks
 * beforehand.
 */
#include "tests/support/FakeGameWindow.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

// Negative sizes become 0, which gives an empty surface where SurfacePixel answers 0 for every
// coordinate.
FakeGameWindow::FakeGameWindow(int32_t width, int32_t height, plat::IWindowEvents* events)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_events(events),
      m_surface(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0xFF000000u)
{
}

uint32_t FakeGameWindow::TimerInterval(uint32_t id) const
{
    auto it = m_timers.find(id);
    return it == m_timers.end() ? 0 : it->second;
}

uint32_t FakeGameWindow::Presented::Pixel(int32_t x, int32_t y) const
{
    const int32_t w = rect.right - rect.left;
    // Rows start at the clipped corner: with rect {10, 20, 14, 22}, w is 4 and Pixel(12, 21) reads
    // index 1 * 4 + 2 = 6. at() throws for any pixel of an empty shot.
    return pixels.at(static_cast<size_t>(y - rect.top) * static_cast<size_t>(w) + static_cast<size_t>(x - rect.left));
}

uint32_t FakeGameWindow::SurfacePixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_surface[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

bool FakeGameWindow::SetTimer(uint32_t id, uint32_t ms)
{
    // Logged before the failure check, so a refused call shows up too; an earlier timer with the
    // same id then keeps its interval.
    timerCalls.push_back({true, id, ms});
    if (setTimerFails) return false;
    m_timers[id] = ms;
    return true;
}

void FakeGameWindow::KillTimer(uint32_t id)
{
    timerCalls.push_back({false, id, 0});
    m_timers.erase(id);
}

bool FakeGameWindow::FireTimer(uint32_t id)
{
    if (!IsTimerRunning(id)) return false;
    if (m_events != nullptr) m_events->OnTimer(id);
    return true;
}

void FakeGameWindow::Present(const RECT& rect, const uint8_t* bits, int32_t width, int32_t height, int32_t pitch)
{
    Presented shot{rect, RECT{0, 0, 0, 0}, {}};
    // The 64-bit product cannot overflow for a large width. A negative pitch fails this test, and
    // the shot then stays empty.
    const bool usable = bits != nullptr && width > 0 && height > 0 && int64_t{pitch} >= int64_t{width} * 4;
    const int32_t left = std::max(rect.left, 0);
    const int32_t top = std::max(rect.top, 0);
    // The right and bottom edges stop at the smaller of buffer and surface: a rect from -5 to 700
    // over a 640 wide buffer and an 800 wide surface is copied from 0 to 640.
    const int32_t right = std::min({rect.right, width, m_width});
    const int32_t bottom = std::min({rect.bottom, height, m_height});
    if (usable && left < right && top < bottom) {
        shot.rect = RECT{left, top, right, bottom};
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x) {
                uint32_t pixel;
                // memcpy because bits is a byte pointer that need not be aligned for uint32_t.
                std::memcpy(&pixel, bits + int64_t{y} * pitch + int64_t{x} * 4, 4);
                shot.pixels.push_back(pixel);
                // The shot keeps the fourth byte as passed while the surface forces it: 0x00123456
                // is stored here as 0xFF123456.
                m_surface[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] =
                    pixel | 0xFF000000u;
            }
        }
    }
    if (onPresent) {
        onPresent(shot);
    } else {
        presented.push_back(std::move(shot));
    }
}

void FakeGameWindow::SetFullScreen(bool on)
{
    fullScreenCalls.push_back(on);
    // Only the change into full screen hides the bar; a repeated true leaves a bar that
    // ShowMenuBar brought back.
    if (on && !m_fullScreen) menuBarShown = false;
    if (!on) menuBarShown = true;
    m_fullScreen = on;
}

void FakeGameWindow::ShowMenuBar(bool show)
{
    if (m_fullScreen) menuBarShown = show;
}

void FakeGameWindow::Minimize()
{
    ++minimizeCount;
    minimized = true;
}

void FakeGameWindow::Restore()
{
    ++restoreCount;
    minimized = false;
}

int FakeGameWindow::MessageBox(const char* text, int type)
{
    messageBoxes.push_back({text != nullptr ? text : "", type});
    if (answers.empty()) return defaultAnswer;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

void FakeGameWindow::RunDataSheet(plat::IDataSheet& sheet)
{
    ++dataSheetRuns;
    if (dataSheetPlayer) {
        dataSheetPlayer(sheet);
    } else {
        sheet.OnClosed(sheet.FirstPage());
    }
}

bool FakeGameWindow::RunPropSheet(plat::IPropSheet& sheet)
{
    ++propSheetRuns;
    propSheetCaption = sheet.Caption();
    FakePropSheetRun run(sheet);
    if (sheet.PageCount() > 0) run.Show(0);
    const bool ok = propSheetPlayer ? propSheetPlayer(run) : false;
    run.Close(ok);
    return ok;
}

void FakeGameWindow::Close()
{
    ++closeCount;
    if (m_destroyed || m_events == nullptr) return;
    if (!m_events->OnCloseRequest()) return;
    // Set before OnDestroy, so a Close called from inside that handler only counts and returns.
    m_destroyed = true;
    m_events->OnDestroy();
}

}  // namespace testsupport
