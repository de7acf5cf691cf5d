// CMovCtrl: binds a movie plug-in library and makes and releases its players through the
// library's exports. The library stays loaded while any player it made is alive, and while a
// released player still lets go of what it held: a player's code lives in it.
#pragma once

#include <string>

#include "engine/LibBase.h"
#include "plugin/MoviePlayer.h"

namespace kuv {

class CMovCtrl : public CLibBase {
public:
    CMovCtrl() = default;
    ~CMovCtrl() override;

    // Binds the library (a logical name; "X.dll" is also tried as "X.so") and its exports; false,
    // with a log line, when it cannot be loaded or lacks an export. While players of the bound
    // library are alive or being released the same name keeps it as it is and another name is
    // refused.
    bool Initialize(const char* path) override;
    // Forgets the exports and unloads the library; refused while players are alive (logged) or
    // still being released.
    void Free();
    // A new player; null (logged) when no library is bound or it made none.
    IMovieCtrl* New();
    // Releases a player made by New; null is ignored.
    void Delete(IMovieCtrl* player);

    int GetPlayerCount() const { return m_players; }
    // Waits up to withinMs until released players have let go of everything; true when they
    // have (at once for a library that releases before ReleaseInstance returns).
    bool WaitForReleases(uint32_t withinMs) const;

private:
    MovieCreateInstanceProc m_pCreateInstance = nullptr;
    MovieReleaseInstanceProc m_pReleaseInstance = nullptr;
    MovieWaitForReleasesProc m_pWaitForReleases = nullptr;
    std::string m_boundPath;
    int m_players = 0;
};

}  // namespace kuv
