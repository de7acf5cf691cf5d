/*
 * Keeps a private copy of the game picture and maps between its pixels and the widget's through
 * m_fit. Present copies changed rows into m_image and repaints the matching widget area;
 * paintEvent then draws from m_image alone, so later repaints do not need the engine's buffer.
 * Mouse and wheel handlers send positions through ToGame before they reach m_events. resizeEvent
 * must renew m_fit, because both painting and pointer mapping depend on it.
 */
#include "platform/qt/GameSurface.h"

#include <algorithm>
#include <cstring>

#include <QCursor>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>

#include "platform/qt/KeyMap.h"

namespace plat {

namespace {

// Scaled drawing reads a little beyond each game pixel; repaints reach this far around a change.
constexpr int32_t kSmoothMargin = 2;

// RECT's right and bottom lie just outside the area, while QRect::right() and bottom() name the
// last pixel inside. Building from a size avoids being one off here; going the other way needs +
// 1.
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

}  // namespace

// Sizes below 1 are raised to 1 so that the image is never created empty. m_fit reads m_image, so
// m_image must stay declared before it in the class.
CGameSurface::CGameSurface(int32_t width, int32_t height, IWindowEvents* events, QWidget* parent)
    : QWidget(parent),
      m_events(events),
      m_image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32),
      m_fit(m_image.width(), m_image.height(), m_image.width(), m_image.height())
{
    m_image.fill(Qt::black);
    // Qt no longer clears the background, so paintEvent has to cover all of the dirty area itself,
    // bars included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
    // Movie plug-ins place their pictures in game coordinates; this tells them the game's size.
    setProperty("kuvPictureSize", m_image.size());
    SetFixedToPicture(true);
}

void CGameSurface::SetFixedToPicture(bool fixed)
{
    if (fixed) {
        setFixedSize(m_image.size());
    } else {
        // setFixedSize set both the minimum and the maximum, so both have to be released before
        // the widget can be resized.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void CGameSurface::Present(const RECT& rect, const uint8_t* bits, int32_t width, int32_t height, int32_t pitch)
{
    if (bits == nullptr || width <= 0 || height <= 0 || int64_t{pitch} < int64_t{width} * 4) return;
    // Clips to the buffer and the picture at once. With both 640x480, the rectangle {600, -10,
    // 700, 20} becomes {600, 0, 640, 20}, so 20 rows of 40 pixels (160 bytes) are copied.
    const int32_t left = std::max(rect.left, 0);
    const int32_t top = std::max(rect.top, 0);
    const int32_t right = std::min({rect.right, width, m_image.width()});
    const int32_t bottom = std::min({rect.bottom, height, m_image.height()});
    if (left >= right || top >= bottom) return;

    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* src = bits + int64_t{y} * pitch + int64_t{left} * 4;
        // scanLine() detaches the image if someone still holds a copy of Picture(); that copy
        // keeps the old pixels.
        auto* dst = reinterpret_cast<uint32_t*>(m_image.scanLine(y)) + left;
        std::memcpy(dst, src, static_cast<size_t>(right - left) * 4);
        // The back buffer's fourth byte is unused (often 0); Format_RGB32 wants it 0xFF.
        for (int32_t x = 0; x < right - left; ++x) dst[x] |= 0xFF000000u;
    }

    const RECT changed{left, top, right, bottom};
    const RECT onSurface = m_fit.ToSurface(changed, m_fit.IsUnscaled() ? 0 : kSmoothMargin);
    // repaint() paints before it returns, whereas update() would wait for the event loop and might
    // merge several frames into one.
    repaint(ToQRect(onSurface));
}

POINT CGameSurface::ToGame(const QPointF& position) const
{
    const bool insideWidget =
        position.x() >= 0 && position.y() >= 0 && position.x() < width() && position.y() < height();
    return m_fit.ToGame(position.x(), position.y(), insideWidget);
}

void CGameSurface::DetachInputContext()
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The input method object is shared by the whole application, so it is reset only while this
    // widget has the focus.
    if (hasFocus()) QGuiApplication::inputMethod()->reset();
}

bool CGameSurface::GetCursorClientPos(POINT& point)
{
    if (!isVisible()) return false;
    point = ToGame(QPointF(mapFromGlobal(QCursor::pos())));
    return true;
}

void CGameSurface::paintEvent(QPaintEvent* event)
{
    ++m_paintCount;
    QPainter painter(this);
    const QRect dirty = event->rect();
    const QRect picture(m_fit.Left(), m_fit.Top(), m_fit.Width(), m_fit.Height());

    for (const QRect& bar : QRegion(dirty).subtracted(QRegion(picture))) painter.fillRect(bar, Qt::black);

    const QRect shown = dirty & picture;
    if (shown.isEmpty()) return;
    if (m_fit.IsUnscaled()) {
        // Subtracting the picture's corner turns widget coordinates into image coordinates; at
        // this scale the sizes are equal.
        painter.drawImage(shown.topLeft(), m_image, shown.translated(-picture.topLeft()));
        return;
    }

    // Draw only the part of the picture behind the dirty area, with a margin so that smooth
    // scaling at the cut edges reads real neighbours; the clip keeps the margin off screen.
    RECT source = m_fit.ToGameRect(RECT{shown.left(), shown.top(), shown.right() + 1, shown.bottom() + 1});
    source.left = std::max(source.left - kSmoothMargin, 0);
    source.top = std::max(source.top - kSmoothMargin, 0);
    source.right = std::min(source.right + kSmoothMargin, m_image.width());
    source.bottom = std::min(source.bottom + kSmoothMargin, m_image.height());
    // The target is computed from the whole picture's scale and kept in fractions, so that a
    // partial repaint lines up with what is already on screen. If 640 game pixels are drawn 1440
    // wide from x = 240, sx is 2.25 and source column 100 starts at 465.
    const double sx = double(picture.width()) / m_image.width();
    const double sy = double(picture.height()) / m_image.height();
    const QRectF target(picture.left() + source.left * sx, picture.top() + source.top * sy,
                        (source.right - source.left) * sx, (source.bottom - source.top) * sy);
    painter.setClipRect(shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image, QRectF(ToQRect(source)));
}

void CGameSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_fit = PictureFit(m_image.width(), m_image.height(), width(), height());
}

void CGameSurface::mouseMoveEvent(QMouseEvent* event)
{
    const POINT p = ToGame(event->position());
    m_events->OnMouseMove(p.x, p.y);
}

void CGameSurface::ForwardButton(QMouseEvent* event, bool down)
{
    MouseButton button;
    switch (event->button()) {
    case Qt::LeftButton: button = MouseButton::Left; break;
    case Qt::RightButton: button = MouseButton::Right; break;
    case Qt::MiddleButton: button = MouseButton::Middle; break;
    default: return;
    }
    const POINT p = ToGame(event->position());
    m_events->OnMouseButton(button, down, p.x, p.y);
}

void CGameSurface::mousePressEvent(QMouseEvent* event) { ForwardButton(event, true); }
void CGameSurface::mouseReleaseEvent(QMouseEvent* event) { ForwardButton(event, false); }
// Qt reports the second press of a quick double click as a double click; the game wants a press.
void CGameSurface::mouseDoubleClickEvent(QMouseEvent* event) { ForwardButton(event, true); }

void CGameSurface::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    // A change of direction drops the remainder, so a turn back does not first have to undo the
    // old movement.
    if (m_wheelRest != 0 && (m_wheelRest > 0) != (delta > 0)) m_wheelRest = 0;
    m_wheelRest += delta;
    // Division rounds toward zero, so both directions work alike: three deltas of 50 send one
    // notch of 120 and leave 30, and -250 sends -240 and leaves -10.
    const int notches = m_wheelRest / kWheelNotch;
    if (notches == 0) return;
    m_wheelRest -= notches * kWheelNotch;
    const POINT p = ToGame(event->position());
    m_events->OnMouseWheel(notches * kWheelNotch, p.x, p.y, KeyModifiersFromQt(event->modifiers()));
}

}  // namespace plat
