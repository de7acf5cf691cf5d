// The application's movies: choosing the file, starting a player in the main window, the poll
// that releases players whose movie has ended, the click that stops one, and their volume.
#include <algorithm>
#include <chrono>

#include "engine/ErrLog.h"
#include "engine/FileNameText.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainMenu.h"
#include "engine/app/MainWnd.h"
#include "engine/app/MovCtrl.h"
#include "foundation/PathUtil.h"
#include "platform/HostPath.h"
#include "plugin/MoviePlayer.h"

namespace kuv {

namespace {

// The menu items a movie greys, in the order of the menu-enabled flags (IsMenuEnabled).
constexpr uint32_t kMovieMenuItems[4] = {CMD_RETURN_TITLE, CMD_SAVE, CMD_LOAD, CMD_CONFIG};

// The part of the script's rectangle (edges, any values) that lies in the picture, the whole
// picture without one: only that part can show a movie, and its width and height cannot
// overflow however far outside the edges lie.
RECT MovieRectInPicture(const RECT* area, int32_t width, int32_t height)
{
    const int64_t w = std::max<int64_t>(width, 0);
    const int64_t h = std::max<int64_t>(height, 0);
    if (area == nullptr) return RECT{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)};
    const int64_t left = std::clamp<int64_t>(area->left, 0, w);
    const int64_t top = std::clamp<int64_t>(area->top, 0, h);
    const int64_t right = std::clamp<int64_t>(area->right, left, w);
    const int64_t bottom = std::clamp<int64_t>(area->bottom, top, h);
    return RECT{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                static_cast<int32_t>(bottom)};
}

}  // namespace

bool CKuvApp::ChooseMovieFile(const char* name, std::string& path) const
{
    if (name == nullptr || !StaysInsideFolder(name)) {
        WriteErrLog("CKuvApp::PlayMovie(){ %s: not a file of the game folder }\n", name != nullptr ? name : "");
        return false;
    }
    const std::string folder = org::ToStdString(m_strings[STR_EXEC_DIR]) + "\\";
    // The quality variant sits in the game folder itself, whatever folder the name holds.
    static const char* const kQualityMarks[] = {"_L", "_M", "_H"};
    std::string title;
    std::string extension;
    if (m_config.movieQuality >= 0 && m_config.movieQuality <= 2 && SetFileTitleOf(title, name)) {
        SetExtensionOf(extension, name);
        const std::string variant = folder + title + kQualityMarks[m_config.movieQuality] + extension;
        if (plat::FileExists(variant.c_str())) {
            path = variant;
            return true;
        }
    }
    const std::string plain = folder + name;
    if (!plat::FileExists(plain.c_str())) return false;
    path = plain;
    return true;
}

bool CKuvApp::PlayMovie(const RECT* area, const char* file)
{
    if (file == nullptr) return false;
    // Editions without movies, and players who turned them off, go on at once.
    if (!m_movCtrl || m_config.movieNoPlay != 0) return true;
    const char* library = nullptr;
    switch (m_config.movieProc) {
    case 0: library = "System\\VIDPLAY.dll"; break;
    case 1: library = "System\\DirectShow.dll"; break;
    default:
        WriteErrLog("CKuvApp::PlayMovie(){ movie_proc %d names no library }\n", m_config.movieProc);
        return false;
    }
    const std::string libraryPath = org::ToStdString(m_strings[STR_EXEC_DIR]) + "\\" + library;
    if (!m_movCtrl->Initialize(libraryPath.c_str())) {
        WriteErrLog("CKuvApp::Initialize(){ m_pMovCtrl->Initialize( GetString( STR_DLL_MOV )) == false }\n");
        // The library that was tried, not the one Kuv.inf names: the setting chooses between two.
        MessageBox(TextNamingFile("%sのロードに失敗しました。", libraryPath.c_str()).c_str(), plat::MB_OK_ONLY);
        return false;
    }
    std::string path;
    if (!ChooseMovieFile(file, path)) return false;

    // A movie is watched, not skipped through. Input is delivered as it happens here, so no
    // button message waits in a queue to be removed.
    SetMode(0, false);
    SetMode(1, false);
    const RECT rect = MovieRectInPicture(area, m_size[SIZE_WINDOW_W], m_size[SIZE_WINDOW_H]);

    IMovieCtrl* movie = m_movCtrl->New();
    if (movie == nullptr) {
        WriteErrLog("CKuvApp::PlayMovie(){ m_pMovCtrl->New() == NULL }\n");
        return false;
    }
    if (!movie->Initialize()) {
        WriteErrLog("CKuvApp::PlayMovie(){ pMovie->Initialize() == false }\n");
        m_movCtrl->Delete(movie);
        return false;
    }
    plat::IGameWindow* window = GetGameWindow();
    const MOVIE_PLAY_INFO info{path.c_str(), window != nullptr ? window->MovieParent() : nullptr,
                               rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                               FocusedMovieVolume()};
    BeginMovieState(rect);
    if (!movie->Play(&info)) {
        WriteErrLog("CKuvApp::PlayMovie(){ pMovie->Play( info ) == false }\n");
        m_movCtrl->Delete(movie);
        if (m_movies.empty()) EndMovieState();
        return false;
    }
    m_movies.push_back(movie);
    SetWait(WAIT_MOVIE, true);
    return true;
}

void CKuvApp::BeginMovieState(const RECT& area)
{
    if (m_movies.empty()) {
        // What the script had enabled comes back after the movie, and nothing more.
        for (int item = 0; item < 4; ++item) m_menuBeforeMovie[static_cast<size_t>(item)] = IsMenuEnabled(item) ? 1 : 0;
        m_movieArea = area;
    } else {
        m_movieArea = RECT{std::min(m_movieArea.left, area.left), std::min(m_movieArea.top, area.top),
                           std::max(m_movieArea.right, area.right), std::max(m_movieArea.bottom, area.bottom)};
    }
    if (m_mainWnd != nullptr) m_mainWnd->SetMoviePlaying(true);
    for (uint32_t item : kMovieMenuItems) EnableMenuCommand(item, false);
    if (plat::IGameWindow* window = GetGameWindow()) window->Raise();
}

void CKuvApp::EndMovieState()
{
    if (m_mainWnd != nullptr) m_mainWnd->SetMoviePlaying(false);
    for (int item = 0; item < 4; ++item) {
        EnableMenuCommand(kMovieMenuItems[item], m_menuBeforeMovie[static_cast<size_t>(item)] != 0);
    }
    // The game picture comes back where the movie was.
    AddUpdateRect(&m_movieArea);
}

void CKuvApp::PollMovies()
{
    bool playing = false;
    for (auto it = m_movies.begin(); it != m_movies.end();) {
        IMovieCtrl* movie = *it;
        if (movie != nullptr && movie->IsPlaying() && movie->IsStopped() == 0) {
            playing = true;
            ++it;
            continue;
        }
        if (movie != nullptr) {
            movie->Stop();
            movie->Close();
            m_movCtrl->Delete(movie);
        }
        it = m_movies.erase(it);
    }
    if (playing) return;
    SetWait(WAIT_MOVIE, false);
    EndMovieState();
}

void CKuvApp::ReleaseMovies()
{
    if (!m_movCtrl) return;
    // The players' widgets live in the main window: they go first. The library goes once their
    // releases are over (FinishMovieReleases).
    for (IMovieCtrl* movie : m_movies) {
        if (movie == nullptr) continue;
        movie->Stop();
        m_movCtrl->Delete(movie);
    }
    m_movies.clear();
    SetWait(WAIT_MOVIE, false);
}

void CKuvApp::FinishMovieReleases(std::chrono::steady_clock::time_point releasedAt)
{
    // Long enough for a release that is merely slow. The time since the players went counts: the
    // exit's other waits on a sound server that stopped answering have run meanwhile.
    constexpr std::chrono::milliseconds kReleaseTime{1500};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(releasedAt + kReleaseTime -
                                                                            std::chrono::steady_clock::now());
    const uint32_t waitMs = static_cast<uint32_t>(std::max<int64_t>(left.count(), 0));
    m_moviesStillReleasing = m_movCtrl && !m_movCtrl->WaitForReleases(waitMs);
    if (m_movCtrl && !m_moviesStillReleasing) m_movCtrl->Free();
}

void CKuvApp::StopMovie()
{
    if (!m_movCtrl || m_movies.empty() || m_movies.back() == nullptr) return;
    m_movies.back()->Stop();
}

void CKuvApp::SetMovieVolume(int32_t volume)
{
    if (!m_movCtrl || m_movies.empty() || m_movies.back() == nullptr) return;
    m_movies.back()->SetVolume(GetMovieVolume(volume));
}

int32_t CKuvApp::GetMovieVolume(int32_t volume) const
{
    if (m_config.sound[SND_CH_ALL].mute != 0 || m_config.sound[SND_CH_BGM].mute != 0) return 0;
    const int32_t scaled = std::min(std::max(volume, 0) * m_config.sound[SND_CH_ALL].volume / kVolumeMax, kVolumeMax);
    return std::max(scaled, 0) * 100 / kVolumeMax;
}

void CKuvApp::PresentAroundMovie(const RECT& clip)
{
    const RECT& movie = m_movieArea;
    const int32_t top = std::max(clip.top, movie.top);
    const int32_t bottom = std::min(clip.bottom, movie.bottom);
    const int32_t left = std::max(clip.left, movie.left);
    const int32_t right = std::min(clip.right, movie.right);
    if (top >= bottom || left >= right) {
        PresentToWindow(clip);
        return;
    }
    // Up to four bands: above, below, and left and right of the movie.
    const RECT bands[4] = {{clip.left, clip.top, clip.right, top},
                           {clip.left, bottom, clip.right, clip.bottom},
                           {clip.left, top, left, bottom},
                           {right, top, clip.right, bottom}};
    for (const RECT& band : bands) {
        if (band.right > band.left && band.bottom > band.top) PresentToWindow(band);
    }
}

int32_t CKuvApp::FocusedMovieVolume() const
{
    // A movie started while the window is away is as quiet as the rest of the game then.
    const bool focused = m_config.nonactivePlaySound != 0 || (IsActive() && !IsMinimized());
    return focused ? GetMovieVolume(std::min(m_config.sound[SND_CH_BGM].volume, kVolumeMax)) : 0;
}

}  // namespace kuv
