/*
 * Keeps a count of live players next to the exports of the bound library, and lets that count
 * decide when the library may be replaced or unloaded. Initialize must succeed before New can give
 * a player; New raises the count and Delete lowers it. Since a release can outlast Delete,
 * Initialize and Free also poll WaitForReleases before letting the library go.
 */
#include "engine/app/MovCtrl.h"

#include "engine/ErrLog.h"

namespace kuv {

CMovCtrl::~CMovCtrl()
{
    // Players still alive here were leaked by their owner; Free also leaves the exports to releases
    // still running. (The plug-in is linked never to unload, so their code stays either way.)
    if (m_players == 0) Free();
}

bool CMovCtrl::Initialize(const char* path)
{
    if (path == nullptr) {
        WriteErrLog("CMovCtrl::Initialize(){ pDLLFName == NULL }\n");
        return false;
    }
    // Zero makes this a poll, not a wait. The name is compared as exact text, so the same library
    // under another spelling is refused as a different one.
    if (m_players > 0 || !WaitForReleases(0)) {
        if (m_boundPath == path && m_pCreateInstance != nullptr) return true;
        WriteErrLog("CMovCtrl::Initialize(){ %s: players of %s still alive or being released }\n", path,
                    m_boundPath.c_str());
        return false;
    }
    // No player is in use at this point, so the old library goes first, even for the same name; if
    // a later step fails, no library is bound.
    Free();
    if (!CLibBase::Initialize(path)) {
        WriteErrLog("CMovCtrl::Initialize(){ CLibBase::Initialize( %s ) == false }\n", path);
        return false;
    }
    void* create = GetProcAdd(kMovieCreateInstanceName);
    if (create == nullptr) {
        WriteErrLog("CMovCtrl::Initialize(){ CLibBase::GetProcAdd( %s ) == NULL }\n", kMovieCreateInstanceName);
        Free();
        return false;
    }
    void* release = GetProcAdd(kMovieReleaseInstanceName);
    if (release == nullptr) {
        WriteErrLog("CMovCtrl::Initialize(){ CLibBase::GetProcAdd( %s ) == NULL }\n", kMovieReleaseInstanceName);
        Free();
        return false;
    }
    // Stored after both required exports are found, so a non-null m_pCreateInstance means its
    // release partner is there too.
    m_pCreateInstance = reinterpret_cast<MovieCreateInstanceProc>(create);
    m_pReleaseInstance = reinterpret_cast<MovieReleaseInstanceProc>(release);
    // This export is optional: when it is null, WaitForReleases reports true at once.
    m_pWaitForReleases = reinterpret_cast<MovieWaitForReleasesProc>(GetProcAdd(kMovieWaitForReleasesName));
    m_boundPath = path;
    return true;
}

void CMovCtrl::Free()
{
    if (m_players > 0) {
        WriteErrLog("CMovCtrl::Free(){ %d players still alive }\n", m_players);
        return;
    }
    // Not an error: a release may take a moment after the last player went.
    if (!WaitForReleases(0)) return;
    m_pCreateInstance = nullptr;
    m_pReleaseInstance = nullptr;
    m_pWaitForReleases = nullptr;
    m_boundPath.clear();
    CLibBase::Release();
}

IMovieCtrl* CMovCtrl::New()
{
    if (m_pCreateInstance == nullptr) {
        WriteErrLog("CMovCtrl::New(){ m_pCreateInstance == NULL }\n");
        return nullptr;
    }
    IMovieCtrl* player = m_pCreateInstance();
    if (player == nullptr) {
        WriteErrLog("CMovCtrl::New(){ ( *m_pCreateInstance )() == NULL }\n");
        return nullptr;
    }
    ++m_players;
    return player;
}

void CMovCtrl::Delete(IMovieCtrl* player)
{
    if (player == nullptr || m_pReleaseInstance == nullptr) return;
    m_pReleaseInstance(player);
    --m_players;
}

bool CMovCtrl::WaitForReleases(uint32_t withinMs) const
{
    return m_pWaitForReleases == nullptr || m_pWaitForReleases(withinMs) != 0;
}

}  // namespace kuv
