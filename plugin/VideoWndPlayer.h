// The plug-in's movie player: one libmpv instance per movie, its frames drawn through the
// software render API into a CMovieWidget placed on the game surface.
//
// Threads: libmpv calls the wakeup and render-update callbacks on its own threads; they only
// post a call to the GUI thread (through m_bridge), which drains libmpv's events and renders.
// Close stops both callbacks (under libmpv's own locks) before anything they reach goes away,
// and leaves libmpv's release to a thread of its own (MpvRelease.h): nothing on the GUI thread
// waits for it.
//
// Each player keeps its own state (no table shared between players), so two players on one
// surface are independent.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "plugin/MoviePlayer.h"

struct mpv_handle;
struct mpv_render_context;

namespace vidplay {

class CMovieWidget;
class CPlayerBridge;

class CVideoWndPlayer : public IMovieCtrl {
public:
    CVideoWndPlayer();
    ~CVideoWndPlayer() override;
    CVideoWndPlayer(const CVideoWndPlayer&) = delete;
    CVideoWndPlayer& operator=(const CVideoWndPlayer&) = delete;

    bool Initialize() override;
    void Close() override;
    bool Play(const MOVIE_PLAY_INFO* info) override;
    void Stop() override;
    void Pause(bool pause) override;
    bool IsPlaying() override { return m_playing; }
    int32_t IsStopped() override { return IsPlaying() ? 0 : 1; }
    int32_t SetVolume(int32_t percent) override;

    // libmpv's "volume" property as it stands, or -1 without an open movie.
    double AppliedVolume() const;
    // The movie's widget (null without a picture) and the frames rendered into it.
    QWidget* MovieWidget() const;
    uint64_t RenderCount() const;
    // Renders libmpv's current frame again at once (the same work as for each new frame).
    void RenderNow();

    // Longest wait of Play for the file to load.
    static constexpr int kLoadTimeoutMs = 5000;

private:
    static void OnWakeup(void* self);
    static void OnRenderUpdate(void* self);
    bool Open(const MOVIE_PLAY_INFO& info);
    bool WaitForLoad();
    void DrainEvents();
    void RenderIfNewFrame();
    void FollowParent();

    mpv_handle* m_mpv = nullptr;
    mpv_render_context* m_render = nullptr;
    std::unique_ptr<CPlayerBridge> m_bridge;
    QPointer<QWidget> m_parent;
    QPointer<CMovieWidget> m_widget;
    int32_t m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int32_t m_pictureW = 0, m_pictureH = 0;
    bool m_playing = false;
    std::atomic<bool> m_renderPosted{false};
    std::atomic<bool> m_drainPosted{false};
};

}  // namespace vidplay
