// A game window without a window system, for engine tests. It keeps what the engine asked of
// it (timers, presented pixels, menu state, full screen, message boxes) for the test to inspect,
// answers message boxes from a script, and can play the window system's part: fire a timer,
// ask to close.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/GameWindow.h"
#include "tests/support/FakePropSheetRun.h"

namespace testsupport {

class FakeGameWindow : public plat::IGameWindow {
public:
    // The surface is width x height pixels, black at first. events may be null (then FireTimer
    // and Close only record).
    FakeGameWindow(int32_t width, int32_t height, plat::IWindowEvents* events = nullptr);

    // --- What the engine did ---

    struct TimerCall {
        bool set;         // SetTimer (true) or KillTimer (false)
        uint32_t id;
        uint32_t ms;      // 0 for KillTimer
    };
    std::vector<TimerCall> timerCalls;
    bool IsTimerRunning(uint32_t id) const { return m_timers.count(id) != 0; }
    // Interval of a running timer, 0 when it is not running.
    uint32_t TimerInterval(uint32_t id) const;

    // One Present call: the rectangle as the caller gave it, and as clipped to the back buffer
    // and the surface (an empty rect when nothing was left).
    struct Presented {
        RECT requested;
        RECT rect;
        std::vector<uint32_t> pixels;   // the rectangle's pixels as passed, row by row
        uint32_t Pixel(int32_t x, int32_t y) const;   // by surface coordinates inside rect
    };
    std::vector<Presented> presented;
    // When set, each Present is handed here (the surface already shows it) instead of being kept
    // in presented: a test that follows a long transition frame by frame need not hold them all.
    std::function<void(const Presented& shot)> onPresent;
    // Everything shown so far, as the real window shows it: 0xFFRRGGBB (the unused fourth byte
    // of the back buffer reads as 0xFF); black where nothing was presented.
    uint32_t SurfacePixel(int32_t x, int32_t y) const;
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    // Last EnableCommand / EnableMenuPosition per command or position.
    std::map<uint32_t, bool> commandEnabled;
    std::map<int, bool> positionEnabled;
    // Last SetCommandText per command (CP932).
    std::map<uint32_t, std::string> commandText;

    std::vector<bool> fullScreenCalls;     // every SetFullScreen argument
    bool menuBarShown = true;              // follows ShowMenuBar while in full screen
    int showCount = 0, minimizeCount = 0, restoreCount = 0, raiseCount = 0, closeCount = 0;

    struct MessageBoxCall {
        std::string text;   // CP932
        int type;
    };
    std::vector<MessageBoxCall> messageBoxes;

    // --- Scripted answers and state the test sets ---

    // Answers for the next message boxes, first in first out; when none is left, defaultAnswer.
    std::deque<int> answers;
    int defaultAnswer = plat::ID_OK;
    // Plays the player's part in the save and load sheet (RunDataSheet); without it the sheet
    // is closed at once on its first page.
    std::function<void(plat::IDataSheet& sheet)> dataSheetPlayer;
    int dataSheetRuns = 0;
    // Plays the player's part in a property sheet (RunPropSheet): the run shows the first page,
    // as the sheet opens on it, and the player shows others and acts on them; its answer is OK
    // (true) or Cancel (false). Without a player the sheet is cancelled at once.
    std::function<bool(FakePropSheetRun& run)> propSheetPlayer;
    int propSheetRuns = 0;
    std::string propSheetCaption;          // the caption of the last sheet run
    bool setTimerFails = false;            // SetTimer returns false (and starts nothing)
    bool active = true;
    bool minimized = false;
    POINT position{0, 0};
    int32_t screenWidth = 1920, screenHeight = 1080;

    // --- The window system's part ---

    // Calls OnTimer(id) when that timer runs; false otherwise.
    bool FireTimer(uint32_t id);
    // Whether Close() led to OnDestroy.
    bool IsDestroyed() const override { return m_destroyed; }

    // --- IGameWindow ---
    bool SetTimer(uint32_t id, uint32_t ms) override;
    void KillTimer(uint32_t id) override;
    void Present(const RECT& rect, const uint8_t* bits, int32_t width, int32_t height, int32_t pitch) override;
    void BeginEffectInput() override { ++effectInputBegun; }
    // Answers from effectInput, one entry per poll (the last one repeats; none: nothing held).
    void PollEffectInput(bool& ctrlDown, bool& leftButtonDown) override
    {
        ++effectPolls;
        ctrlDown = leftButtonDown = false;
        if (effectInput.empty()) return;
        const size_t at = std::min(effectPolls - 1, effectInput.size() - 1);
        ctrlDown = effectInput[at].first;
        leftButtonDown = effectInput[at].second;
    }
    void EndEffectInput() override { ++effectInputEnded; }

    // --- Transitions ---
    std::vector<std::pair<bool, bool>> effectInput;   // {Ctrl, left button} per poll
    size_t effectPolls = 0;
    int effectInputBegun = 0;
    int effectInputEnded = 0;
    void EnableCommand(uint32_t command, bool enabled) override { commandEnabled[command] = enabled; }
    void EnableMenuPosition(int position, bool enabled) override { positionEnabled[position] = enabled; }
    void SetCommandText(uint32_t command, const char* text) override
    {
        if (text != nullptr) commandText[command] = text;
    }
    void SetFullScreen(bool on) override;
    bool IsFullScreen() const override { return m_fullScreen; }
    void ShowMenuBar(bool show) override;
    void Show() override { ++showCount; }
    void Minimize() override;
    void Restore() override;
    void Raise() override { ++raiseCount; }
    bool IsMinimized() const override { return minimized; }
    bool IsActive() const override { return active; }
    POINT GetPosition() const override { return position; }
    void Move(int32_t x, int32_t y) override { position = POINT{x, y}; }
    int32_t ScreenWidth() const override { return screenWidth; }
    int32_t ScreenHeight() const override { return screenHeight; }
    int MessageBox(const char* text, int type) override;
    void RunDataSheet(plat::IDataSheet& sheet) override;
    bool RunPropSheet(plat::IPropSheet& sheet) override;
    // Asks OnCloseRequest; when granted, OnDestroy follows (once).
    void Close() override;
    void* MovieParent() override { return movieParent; }
    void* movieParent = nullptr;           // no widget to show a movie in

private:
    int32_t m_width, m_height;
    plat::IWindowEvents* m_events;
    std::map<uint32_t, uint32_t> m_timers;   // id -> interval
    std::vector<uint32_t> m_surface;
    bool m_fullScreen = false;
    bool m_destroyed = false;
};

}  // namespace testsupport
