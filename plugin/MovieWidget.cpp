#include "plugin/MovieWidget.h"

#include <cstdlib>
#include <cstring>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtEndian>

#include <mpv/render.h>

namespace vidplay {

namespace {

constexpr size_t kAlign = 64;

// QImage::Format_RGB32 holds 0xffRRGGBB words: blue, green, red, padding in memory order on a
// little-endian machine, which libmpv calls "bgr0".
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the frame format assumes a little-endian machine");
constexpr char kFrameFormat[] = "bgr0";

// Left-button input belongs to the game: ignored here, Qt hands it on to the surface.
bool ForGame(const QMouseEvent* event)
{
    return event->button() == Qt::LeftButton ||
           (event->button() == Qt::NoButton && !(event->buttons() & ~Qt::LeftButton));
}

}  // namespace

CMovieWidget::CMovieWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    Reallocate();
}

CMovieWidget::~CMovieWidget() { FreePixels(); }

void CMovieWidget::FreePixels()
{
    m_frame = QImage();
    std::free(m_pixels);
    m_pixels = nullptr;
    m_stride = 0;
}

void CMovieWidget::Reallocate()
{
    FreePixels();
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    m_stride = (static_cast<size_t>(w) * 4 + kAlign - 1) / kAlign * kAlign;
    m_pixels = static_cast<uint8_t*>(std::aligned_alloc(kAlign, m_stride * static_cast<size_t>(h)));
    if (m_pixels == nullptr) {
        m_stride = 0;
        return;
    }
    m_frame = QImage(m_pixels, w, h, static_cast<qsizetype>(m_stride), QImage::Format_RGB32);
    m_frame.fill(Qt::black);   // until the first frame arrives
}

void CMovieWidget::RenderFrame(mpv_render_context* render)
{
    if (render == nullptr || m_pixels == nullptr) return;
    int size[2] = {m_frame.width(), m_frame.height()};
    size_t stride = m_stride;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(kFrameFormat)},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, m_pixels},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(render, params) < 0) return;
    // The padding byte is left undefined by the renderer; Format_RGB32 wants it 0xFF.
    for (int y = 0; y < size[1]; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(m_pixels + m_stride * static_cast<size_t>(y));
        for (int x = 0; x < size[0]; ++x) row[x] |= 0xFF000000u;
    }
    ++m_renderCount;
    update();
}

void CMovieWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_frame.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    painter.drawImage(event->rect().topLeft(), m_frame, event->rect());
}

void CMovieWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Reallocate();
}

void CMovieWidget::mousePressEvent(QMouseEvent* event) { event->setAccepted(!ForGame(event)); }
void CMovieWidget::mouseReleaseEvent(QMouseEvent* event) { event->setAccepted(!ForGame(event)); }
void CMovieWidget::mouseDoubleClickEvent(QMouseEvent* event) { event->setAccepted(!ForGame(event)); }
// Moves go on to the game unless another button than the left one is held.
void CMovieWidget::mouseMoveEvent(QMouseEvent* event) { event->setAccepted(!ForGame(event)); }
void CMovieWidget::wheelEvent(QWheelEvent* event) { event->accept(); }

}  // namespace vidplay
