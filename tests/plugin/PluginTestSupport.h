// Shared pieces of the plug-in tests: the real VIDPLAY.so loaded as the engine loads it, players
// released through its export, a game surface with a known picture, and waits that run the Qt
// event loop with a deadline (so a hang fails the test instead of blocking it).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QRgb>

#include "platform/GameWindow.h"
#include "platform/qt/GameSurface.h"
#include "plugin/MoviePlayer.h"
#include "tests/support/TempDir.h"

namespace plugintest {

struct PlayerDeleter {
    void operator()(IMovieCtrl* player) const;
};
using PlayerPtr = std::unique_ptr<IMovieCtrl, PlayerDeleter>;

// A new player from the plug-in's CreateInstance (the library is loaded on first use, by the
// name "VIDPLAY.dll" the engine is configured with); the test fails when it cannot be made.
PlayerPtr NewPlayer();
// The plug-in's exports, for the tests of the exports themselves.
MovieCreateInstanceProc CreateInstanceExport();
MovieReleaseInstanceProc ReleaseInstanceExport();
// The plug-in's WaitForReleases: true when the releases of closed players are over within
// withinMs (false without the export).
bool WaitForReleases(uint32_t withinMs);

// Game input as lines: "move x,y", "down L x,y", "up R x,y", "wheel".
class RecordingEvents : public plat::IWindowEvents {
public:
    void OnMouseMove(int32_t x, int32_t y) override;
    void OnMouseButton(plat::MouseButton button, bool down, int32_t x, int32_t y) override;
    void OnMouseWheel(int32_t, int32_t, int32_t, uint32_t) override { lines.push_back("wheel"); }
    void OnKey(uint8_t, bool, bool) override {}
    void OnTimer(uint32_t) override {}
    void OnCommand(uint32_t) override {}
    void OnMenuOpen() override {}
    void OnActivate(bool) override {}
    void OnMinimize(bool) override {}
    bool OnCloseRequest() override { return true; }
    void OnDestroy() override {}

    std::vector<std::string> lines;
};

constexpr int32_t kGameW = 800;
constexpr int32_t kGameH = 600;
constexpr QRgb kBackground = 0xFF2040A0u;   // the game's own picture under and around the movie

// The game surface of kGameW x kGameH showing kBackground everywhere, shown on screen.
std::unique_ptr<plat::CGameSurface> MakeSurface(RecordingEvents& events);
// What the surface shows now, its movie included.
QImage Grab(plat::CGameSurface& surface);

bool IsRed(QRgb pixel);
bool IsGreen(QRgb pixel);

// Runs the event loop until done() or timeoutMs; returns done().
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for about ms milliseconds.
void Spin(int ms);

// A temporary folder with movie files, named by logical CP932 paths.
class MovieFolder {
public:
    // Writes the bytes and returns the file's logical name.
    std::string Write(const std::string& name, const std::string& bytes);
    std::string PathOf(const std::string& name) const { return m_dir.LogicalOf(name); }

private:
    testsupport::TempDir m_dir;
};

MOVIE_PLAY_INFO PlayInfo(const std::string& file, plat::CGameSurface& surface, int32_t x, int32_t y, int32_t w,
                         int32_t h, int32_t volume = 100);

// The visible movie widgets on the surface (the plug-in's children of it).
int VisibleMovieWidgets(plat::CGameSurface& surface);

}  // namespace plugintest
