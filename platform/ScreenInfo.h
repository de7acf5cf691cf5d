// plat::IScreenInfo: the facts about the screen that decide whether the game can start (its
// window must fit, and the desktop must show at least 16-bit colour).
#pragma once

namespace plat {

struct ScreenFacts {
    int width = 0;    // device-independent pixels, the unit window sizes are given in
    int height = 0;
    int depth = 0;    // bits per pixel
};

class IScreenInfo {
public:
    virtual ~IScreenInfo() = default;
    // The primary screen's facts; false (facts untouched) when there is no screen to ask.
    virtual bool GetPrimaryScreen(ScreenFacts& facts) const = 0;
};

// Fixed facts, for tests of the start-up checks and for tools without a display.
class CFixedScreenInfo : public IScreenInfo {
public:
    CFixedScreenInfo() = default;   // no screen
    explicit CFixedScreenInfo(const ScreenFacts& facts) : m_facts(facts), m_present(true) {}
    bool GetPrimaryScreen(ScreenFacts& facts) const override;

private:
    ScreenFacts m_facts;
    bool m_present = false;
};

}  // namespace plat
