#include "plugin/VideoWndPlayer.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include <QCoreApplication>
#include <QEvent>
#include <QSize>
#include <QThread>
#include <QVariant>

#include <mpv/client.h>
#include <mpv/render.h>

#include "platform/HostPath.h"
#include "plugin/MovieArea.h"
#include "plugin/MovieVolume.h"
#include "plugin/MovieWidget.h"
#include "plugin/MpvRelease.h"
#include "plugin/MpvSetup.h"

namespace vidplay {

// Lives on the GUI thread: the target of the calls that libmpv's threads post, and the filter
// that sees the surface change size (full screen on and off).
class CPlayerBridge : public QObject {
public:
    explicit CPlayerBridge(std::function<void()> parentResized) : m_parentResized(std::move(parentResized)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) m_parentResized();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_parentResized;
};

namespace {

// Where nothing of the movie is on the surface, frames are still taken (libmpv's video output
// waits for each frame to be rendered) into this small buffer.
struct ScratchFrame {
    static constexpr int kSide = 16;
    alignas(64) uint32_t pixels[kSide * kSide];
};

void RenderScratch(mpv_render_context* render)
{
    static ScratchFrame scratch;
    int size[2] = {ScratchFrame::kSide, ScratchFrame::kSide};
    size_t stride = ScratchFrame::kSide * 4;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, scratch.pixels},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(render, params);
}

bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace

CVideoWndPlayer::CVideoWndPlayer() = default;

CVideoWndPlayer::~CVideoWndPlayer() { Close(); }

bool CVideoWndPlayer::Initialize()
{
    Close();
    return true;
}

bool CVideoWndPlayer::Play(const MOVIE_PLAY_INFO* info)
{
    // A second Play replaces the first movie instead of stacking a second one over it.
    Close();
    if (info == nullptr || info->file == nullptr || info->parent == nullptr || !OnGuiThread()) return false;
    if (!Open(*info)) {
        Close();
        return false;
    }
    return true;
}

bool CVideoWndPlayer::Open(const MOVIE_PLAY_INFO& info)
{
    std::string hostPath;
    if (!plat::ResolvePath(info.file, hostPath)) return false;

    QWidget* parent = static_cast<QWidget*>(info.parent);
    m_parent = parent;
    const QVariant picture = parent->property(kMovieParentPictureSize);
    const QSize pictureSize = picture.canConvert<QSize>() && picture.toSize().isValid() ? picture.toSize() : parent->size();
    m_pictureW = pictureSize.width();
    m_pictureH = pictureSize.height();
    m_x = info.x;
    m_y = info.y;
    m_width = info.width;
    m_height = info.height;

    m_mpv = CreateIsolatedMpv();
    if (m_mpv == nullptr) return false;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_render, m_mpv, params) < 0) {
        m_render = nullptr;
        return false;
    }
    m_bridge = std::make_unique<CPlayerBridge>([this] { FollowParent(); });
    parent->installEventFilter(m_bridge.get());
    m_widget = new CMovieWidget(parent);
    m_widget->hide();
    mpv_render_context_set_update_callback(m_render, &CVideoWndPlayer::OnRenderUpdate, this);

    if (SetVolume(info.volume) != 0) return false;
    const char* command[] = {"loadfile", hostPath.c_str(), nullptr};
    if (mpv_command(m_mpv, command) < 0 || !WaitForLoad()) return false;

    m_playing = true;
    mpv_set_wakeup_callback(m_mpv, &CVideoWndPlayer::OnWakeup, this);
    FollowParent();
    DrainEvents();   // what arrived after the load (a movie without frames ends at once)
    return true;
}

// Waits on libmpv's event queue only: the Qt event loop is not entered, so no timer or input of
// the game runs inside Play. Frames that arrive meanwhile are rendered once Play has returned.
bool CVideoWndPlayer::WaitForLoad()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kLoadTimeoutMs);
    for (;;) {
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        const mpv_event* event = mpv_wait_event(m_mpv, left);
        switch (event->event_id) {
        case MPV_EVENT_FILE_LOADED: return true;
        case MPV_EVENT_END_FILE:
        case MPV_EVENT_SHUTDOWN: return false;
        default: break;
        }
    }
}

void CVideoWndPlayer::Close()
{
    m_playing = false;
    // Both callbacks are switched off under libmpv's locks before the objects they reach go.
    // libmpv's own release waits for its audio output, which a sound server that stopped
    // answering holds: it runs elsewhere.
    if (m_render != nullptr) mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    if (m_mpv != nullptr) mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
    ReleaseMpvInBackground(m_mpv, m_render);
    m_render = nullptr;
    m_mpv = nullptr;
    m_bridge.reset();   // drops its posted calls and leaves the surface's filters
    if (m_widget) {
        // Later, not now: Close may run inside an input handler that Qt is still delivering to
        // the widget (a click on the movie that reached the game).
        m_widget->hide();
        m_widget->deleteLater();
        m_widget = nullptr;
    }
    m_parent = nullptr;
    m_renderPosted = false;
    m_drainPosted = false;
}

void CVideoWndPlayer::Stop()
{
    if (!m_playing) return;
    // Not waited for: the core may be busy with an audio output that does not answer.
    const char* command[] = {"stop", nullptr};
    mpv_command_async(m_mpv, 0, command);
    m_playing = false;
}

void CVideoWndPlayer::Pause(bool pause)
{
    if (!m_playing) return;
    int flag = pause ? 1 : 0;
    mpv_set_property_async(m_mpv, 0, "pause", MPV_FORMAT_FLAG, &flag);
}

int32_t CVideoWndPlayer::SetVolume(int32_t percent)
{
    if (m_mpv == nullptr) return 0;
    double volume = MpvVolumeFromPercent(percent);
    // Queued, not waited for: the audio output applies it and waits for the sound server's
    // answer.
    const int result = mpv_set_property_async(m_mpv, 0, "volume", MPV_FORMAT_DOUBLE, &volume);
    return result < 0 ? result : 0;
}

double CVideoWndPlayer::AppliedVolume() const
{
    double volume = -1;
    if (m_mpv == nullptr || mpv_get_property(m_mpv, "volume", MPV_FORMAT_DOUBLE, &volume) < 0) return -1;
    return volume;
}

QWidget* CVideoWndPlayer::MovieWidget() const { return m_widget.data(); }

uint64_t CVideoWndPlayer::RenderCount() const { return m_widget ? m_widget->RenderCount() : 0; }

void CVideoWndPlayer::RenderNow()
{
    if (m_widget && m_render != nullptr) m_widget->RenderFrame(m_render);
}

void CVideoWndPlayer::OnWakeup(void* self)
{
    auto* player = static_cast<CVideoWndPlayer*>(self);
    if (player->m_drainPosted.exchange(true)) return;
    QMetaObject::invokeMethod(player->m_bridge.get(), [player] { player->DrainEvents(); }, Qt::QueuedConnection);
}

void CVideoWndPlayer::OnRenderUpdate(void* self)
{
    auto* player = static_cast<CVideoWndPlayer*>(self);
    if (player->m_renderPosted.exchange(true)) return;
    QMetaObject::invokeMethod(player->m_bridge.get(), [player] { player->RenderIfNewFrame(); }, Qt::QueuedConnection);
}

void CVideoWndPlayer::DrainEvents()
{
    m_drainPosted = false;
    if (m_mpv == nullptr) return;
    for (;;) {
        const mpv_event* event = mpv_wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        // Every end of the file ends playback: its last frame, a read or decode error, a stop.
        if (event->event_id == MPV_EVENT_END_FILE || event->event_id == MPV_EVENT_SHUTDOWN) m_playing = false;
    }
}

void CVideoWndPlayer::RenderIfNewFrame()
{
    m_renderPosted = false;
    if (m_render == nullptr) return;
    if (!(mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME)) return;
    // After the end the last picture stays as it is.
    if (m_widget && m_widget->isVisible() && m_playing) {
        m_widget->RenderFrame(m_render);
    } else {
        RenderScratch(m_render);
    }
}

void CVideoWndPlayer::FollowParent()
{
    if (!m_widget || !m_parent) return;
    RECT area{};
    if (!MovieAreaOnSurface(m_x, m_y, m_width, m_height, m_pictureW, m_pictureH, m_parent->width(),
                            m_parent->height(), area)) {
        m_widget->hide();
        return;
    }
    const QRect geometry(area.left, area.top, area.right - area.left, area.bottom - area.top);
    if (m_widget->geometry() != geometry) {
        m_widget->setGeometry(geometry);
        if (m_playing && m_widget->isVisible()) m_widget->RenderFrame(m_render);
    }
    m_widget->show();
    m_widget->raise();
}

}  // namespace vidplay
