// A screen for the transition tests: it records every picture shown (a copy of the whole picture,
// the rectangles, the offset and the clock reading), keeps what the window would show, answers
// the Ctrl and left-button polls from a script, and drives the process clock that the effect
// clock reads: every clock read moves it on by `step` ms and every Sleep by its length.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/effect/EffectHost.h"
#include "engine/effect/EffectScreen.h"
#include "platform/Clock.h"

namespace fxtest {

class FakeEffectScreen : public kuv::IEffectScreen, public plat::IClock {
public:
    FakeEffectScreen(int32_t width, int32_t height) : m_width(width), m_height(height), window(size_t(width) * height)
    {
        plat::SetClockForTesting(this);
    }
    ~FakeEffectScreen() override { plat::SetClockForTesting(nullptr); }
    FakeEffectScreen(const FakeEffectScreen&) = delete;
    FakeEffectScreen& operator=(const FakeEffectScreen&) = delete;

    struct Frame {
        std::vector<RECT> rects;
        int32_t dx = 0, dy = 0;
        uint32_t clock = 0;                // the clock reading last handed out before the call
        int32_t width = 0, height = 0;
        std::vector<uint32_t> picture;     // the whole picture as passed, row by row
        uint32_t At(int32_t x, int32_t y) const { return picture[size_t(y) * width + x]; }
    };

    // --- IEffectScreen ---
    void Present(const uint8_t* bits, int32_t width, int32_t height, int32_t pitch, const RECT* rects, int32_t count,
                 int32_t dx, int32_t dy) override
    {
        Frame f;
        f.rects.assign(rects, rects + count);
        f.dx = dx;
        f.dy = dy;
        f.clock = m_lastRead;
        f.width = width;
        f.height = height;
        f.picture.resize(size_t(width) * height);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) f.picture[size_t(y) * width + x] = Pixel(bits + y * pitch + x * 4);
        }
        for (const RECT& r : f.rects) {
            for (int32_t y = r.top; y < r.bottom; ++y) {
                for (int32_t x = r.left; x < r.right; ++x) {
                    const int32_t wx = x + dx, wy = y + dy;
                    if (wx >= 0 && wy >= 0 && wx < m_width && wy < m_height) window[size_t(wy) * m_width + wx] = f.At(x, y);
                }
            }
        }
        frames.push_back(std::move(f));
    }
    bool IsCtrlDown() override
    {
        ++polls;   // the skip test reads Ctrl first, once per poll
        return ctrl && ctrl(polls);
    }
    bool IsLeftButtonDown() override { return left && left(polls); }
    void DiscardPendingClicks() override { ++discards; }
    void Sleep(uint32_t ms) override
    {
        sleeps.push_back(ms);
        now += ms;
    }

    // --- plat::IClock ---
    uint32_t NowMs() override
    {
        m_lastRead = now;
        if (!m_anyRead) firstRead = now;
        m_anyRead = true;
        now += step;
        return m_lastRead;
    }

    // The host an effect gets: this screen, the rule given, the pool given.
    kuv::EFFECT_HOST Host(kuv::CGrpCtrl* pool, kuv::EFFECT_TIME_RULE rule = {})
    {
        kuv::EFFECT_HOST host;
        host.screen = this;
        host.timeRule = rule;
        host.pool = pool;
        return host;
    }

    uint32_t WindowAt(int32_t x, int32_t y) const { return window[size_t(y) * m_width + x]; }
    static uint32_t Pixel(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

    // Milliseconds from the first clock read (the effect's start) to the frame, and to the last
    // read.
    uint32_t Elapsed(const Frame& f) const { return f.clock - firstRead; }
    uint32_t LastElapsed() const { return m_lastRead - firstRead; }

    // Forgets the previous effect: its frames, polls, sleeps, start and what the window shows.
    void NewEffect()
    {
        frames.clear();
        sleeps.clear();
        polls = 0;
        m_anyRead = false;
        std::fill(window.begin(), window.end(), 0);
    }

    uint32_t now = 1000;
    uint32_t firstRead = 0;
    uint32_t step = 10;
    // Poll scripts: called with the poll number (1 for the first poll of the effect).
    std::function<bool(int)> ctrl, left;
    int polls = 0;
    int discards = 0;
    std::vector<uint32_t> sleeps;
    std::vector<Frame> frames;

private:
    int32_t m_width, m_height;
    uint32_t m_lastRead = 0;
    bool m_anyRead = false;

public:
    std::vector<uint32_t> window;   // what the window shows, 0 where nothing was shown
};

}  // namespace fxtest
