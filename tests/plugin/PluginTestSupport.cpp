/*
 * Loads the plug-in library once, on first use, and keeps it with its three entry points in one
 * static object that the helpers share. Players are made and released through that library, while
 * the surface helpers put up a known picture and read it back as pixels. Waiting runs Qt's event
 * loop in short steps, so queued events and timers are handled meanwhile.
 */
#include "tests/plugin/PluginTestSupport.h"

#include <cstring>

#include <gtest/gtest.h>

#include <QPixmap>
#include <QTest>
#include <QWidget>

#include "platform/DynLib.h"

namespace plugintest {

namespace {

struct Plugin {
    plat::CDynLib library;
    MovieCreateInstanceProc create = nullptr;
    MovieReleaseInstanceProc release = nullptr;
    MovieWaitForReleasesProc waitForReleases = nullptr;
};

// Loaded once for the program, by the engine's configured name: "X.dll" finds "X.so".
Plugin& LoadedPlugin()
{
    static Plugin plugin;
    static bool tried = false;
    if (!tried) {
        // Set before the load, so a failed load is not repeated and later calls see the same null
        // pointers.
        tried = true;
        std::string name = KUV_VIDPLAY_PATH;
        name.replace(name.size() - 3, 3, ".dll");
        if (plugin.library.Load(name.c_str())) {
            plugin.create = reinterpret_cast<MovieCreateInstanceProc>(plugin.library.Symbol(kMovieCreateInstanceName));
            plugin.release = reinterpret_cast<MovieReleaseInstanceProc>(plugin.library.Symbol(kMovieReleaseInstanceName));
            plugin.waitForReleases =
                reinterpret_cast<MovieWaitForReleasesProc>(plugin.library.Symbol(kMovieWaitForReleasesName));
        }
    }
    return plugin;
}

const char* ButtonName(plat::MouseButton button)
{
    switch (button) {
    case plat::MouseButton::Left: return "L";
    case plat::MouseButton::Right: return "R";
    default: return "M";
    }
}

}  // namespace

// std::unique_ptr calls this only for a non-null player, and NewPlayer makes one only after
// finding release, so the pointer is not tested here.
void PlayerDeleter::operator()(IMovieCtrl* player) const { LoadedPlugin().release(player); }

MovieCreateInstanceProc CreateInstanceExport() { return LoadedPlugin().create; }
MovieReleaseInstanceProc ReleaseInstanceExport() { return LoadedPlugin().release; }

bool WaitForReleases(uint32_t withinMs)
{
    const Plugin& plugin = LoadedPlugin();
    return plugin.waitForReleases != nullptr && plugin.waitForReleases(withinMs) != 0;
}

PlayerPtr NewPlayer()
{
    Plugin& plugin = LoadedPlugin();
    EXPECT_TRUE(plugin.library.IsLoaded()) << plugin.library.Error();
    if (plugin.create == nullptr || plugin.release == nullptr) {
        ADD_FAILURE() << "the plug-in's exports are missing";
        return nullptr;
    }
    PlayerPtr player(plugin.create());
    EXPECT_NE(player, nullptr);
    return player;
}

void RecordingEvents::OnMouseMove(int32_t x, int32_t y)
{
    lines.push_back("move " + std::to_string(x) + "," + std::to_string(y));
}

void RecordingEvents::OnMouseButton(plat::MouseButton button, bool down, int32_t x, int32_t y)
{
    lines.push_back(std::string(down ? "down " : "up ") + ButtonName(button) + " " + std::to_string(x) + "," +
                    std::to_string(y));
}

std::unique_ptr<plat::CGameSurface> MakeSurface(RecordingEvents& events)
{
    // The surface reports to events through this pointer, so events must outlive it; the fixtures
    // declare events first and thus destroy it last.
    auto surface = std::make_unique<plat::CGameSurface>(kGameW, kGameH, &events);
    std::vector<uint32_t> picture(static_cast<size_t>(kGameW) * kGameH, kBackground);
    surface->Present(RECT{0, 0, kGameW, kGameH}, reinterpret_cast<const uint8_t*>(picture.data()), kGameW, kGameH,
                     kGameW * 4);
    surface->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(surface.get()));
    return surface;
}

// RGB32 pixels read back with alpha 0xFF, so they compare equal to kBackground by plain value.
QImage Grab(plat::CGameSurface& surface) { return surface.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The margins allow for colour conversion in the movie; kBackground (32, 64, 160) is neither red
// nor green.
bool IsRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool IsGreen(QRgb p) { return qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60; }

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        // Asks once more, since the condition may have come true during the last wait.
        if (deadline.hasExpired()) return done();
        QTest::qWait(5);
    }
    return true;
}

void Spin(int ms) { QTest::qWait(ms); }

std::string MovieFolder::Write(const std::string& name, const std::string& bytes)
{
    m_dir.WriteHostFile(name, bytes);
    return m_dir.LogicalOf(name);
}

MOVIE_PLAY_INFO PlayInfo(const std::string& file, plat::CGameSurface& surface, int32_t x, int32_t y, int32_t w,
                         int32_t h, int32_t volume)
{
    // Holds a pointer into file, so the caller's string must stay alive and unchanged while the
    // info is in use.
    return MOVIE_PLAY_INFO{file.c_str(), static_cast<QWidget*>(&surface), x, y, w, h, volume};
}

int VisibleMovieWidgets(plat::CGameSurface& surface)
{
    int visible = 0;
    // Direct children only, so a widget nested inside a movie widget is not counted as another
    // movie.
    for (QWidget* child : surface.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible()) ++visible;
    }
    return visible;
}

}  // namespace plugintest
